// What every benchmark shares: the one-iteration smoke flag, a fresh home,
// waiting on a condition, scrolling a table frame by frame, summaries of
// timings and the peak resident memory.
//
// Convention: each bench/<name>.cpp is one executable, bench_<name>, that
// accepts `--smoke` (one iteration, or a handful of frames: it still walks
// every code path) and exits 0 when it worked; ctest runs each that way.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/ui/TableView.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

inline bool isSmoke(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--smoke"))
            return true;
    }
    return false;
}

// Runs offscreen (unless told otherwise) without animations, in a fresh
// temporary home so no run reads or writes the user's own settings. Call
// before the QApplication is made; keep the result alive for the run.
inline std::unique_ptr<QTemporaryDir> prepareProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELVARA_ANIMATIONS", "0");
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zelvara-bench-XXXXXX"));
    if (home->isValid()) {
        qputenv("HOME", home->path().toUtf8());
        qputenv("XDG_DATA_HOME", (home->path() + "/.local/share").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home->path() + "/.config").toUtf8());
        qputenv("XDG_CACHE_HOME", (home->path() + "/.cache").toUtf8());
    }
    QStandardPaths::setTestModeEnabled(true);
    return home;
}

// Runs the event loop until `done` or the time-out; whether it is done. The
// default is the tests' shared deadline (tests/support/Waits.h): the smoke
// runs under the sanitizers on whatever machine runs the suite, and a wait
// given up early fails them, however sound the code.
inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The median time (ms) of `runs` runs of `work`.
inline double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1.0e6);
    }
    return median(ms);
}

// The frame times (ms) of scrolling `table` from offset `from` to `to`
// (or its end or top, whichever comes first), 12 points a frame, each frame
// drawn from `paint` into an image after one warm-up draw (fonts and glyph
// caches: the screen appearing). Each frame goes on from where the table
// stands, as a finger does from what it sees: a table measuring rows as
// they come may move its offset under them. At most `maxFrames` frames when
// above 0 (smoke runs). `betweenFrames` lets the event loop run between
// frames, as the run loop would (pictures arriving).
inline std::vector<double> scrollFrames(ui::TableView *table, QWidget *paint, qreal from, qreal to, int maxFrames = 0,
                                        bool betweenFrames = false)
{
    QImage frame(paint->size(), QImage::Format_ARGB32_Premultiplied);
    paint->render(&frame);
    const bool down = to >= from;
    const qreal step = down ? 12 : -12;
    std::vector<double> times;
    QElapsedTimer timer;
    qreal y = from;
    for (;;) {
        timer.start();
        table->setContentOffset(QPointF(0, y));
        paint->render(&frame);
        times.push_back(timer.nsecsElapsed() / 1.0e6);
        if (maxFrames > 0 && int(times.size()) >= maxFrames)
            break;
        if (betweenFrames)
            QCoreApplication::processEvents();
        const qreal now = table->contentOffset().y();
        const qreal end
            = down ? std::min(to, table->maximumContentOffset().y()) : std::max(to, table->minimumContentOffset().y());
        if (down ? now >= end : now <= end)
            break;
        y = down ? std::min(now + step, end) : std::max(now + step, end);
    }
    return times;
}

// One line of frames against the 120-frames-a-second budget.
inline void printFrames(const char *name, const std::vector<double> &times, double budgetMs = 8.3)
{
    const auto over = std::count_if(times.begin(), times.end(), [budgetMs](double t) { return t >= budgetMs; });
    std::printf(
        "%s: %zu frames, median %.3f ms, worst %.3f ms, frames >= %.1f ms: %ld; every frame under %.1f ms: %s\n", name,
        times.size(), median(times), worst(times), budgetMs, long(over), budgetMs,
        times.empty() || worst(times) < budgetMs ? "met" : "NOT met");
}

// The process's peak resident memory so far, in MB.
inline double peakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // Linux gives kilobytes
}

inline void printPeakMemory(const char *name)
{
    std::printf("%s: peak resident memory %.1f MB\n", name, peakResidentMb());
    std::fflush(stdout);
}

} // namespace bench
