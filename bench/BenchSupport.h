// What every benchmark shares: the one-iteration smoke flag, a fresh home,
// waiting on a condition, timing frames on the wall and in CPU, scrolling a
// table frame by frame, summaries of timings and the peak resident memory.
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
#include <time.h>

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

// This thread's CPU time (ms): what our own code spent, whatever the
// scheduler gave to other processes meanwhile.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1.0e3 + double(now.tv_nsec) / 1.0e6;
}

// Frames timed twice: on the wall (what the eye sees) and in this thread's
// CPU time (what the code spent). A frame slow on the wall and quick in CPU
// was taken by the machine, not spent by the code. The involuntary context
// switches say how often the scheduler put the thread aside within a frame,
// the page faults how much fresh memory it touched (kernel time, in CPU).
// On a virtual machine the host may take time the guest still counts as
// this thread's CPU: such a frame shows no preemption and does not come
// back at the same frame in the next run.
struct Frames
{
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<long> preempted;
    std::vector<long> faults;
    std::vector<int> measured; // rows a table measured in the frame (scrollFrames)

    size_t size() const { return wall.size(); }
    bool empty() const { return wall.empty(); }

    // Times one frame's `work`.
    template <class Work> void time(Work &&work)
    {
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        const double cpuStart = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        work();
        const double wallMs = double(timer.nsecsElapsed()) / 1.0e6;
        const double cpuMs = threadCpuMs() - cpuStart;
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        wall.push_back(wallMs);
        cpu.push_back(cpuMs);
        preempted.push_back(after.ru_nivcsw - before.ru_nivcsw);
        faults.push_back(after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt);
    }
};

// The frames of scrolling `table` from offset `from` to `to` (or its end or
// top, whichever comes first), 12 points a frame, each frame drawn from
// `paint` into an image after one warm-up draw (fonts and glyph caches: the
// screen appearing). Each frame goes on from where the table stands, as a
// finger does from what it sees: a table measuring rows as they come may
// move its offset under them. At most `maxFrames` frames when above 0 (smoke
// runs). `betweenFrames` lets the event loop run between frames, as the run
// loop would (pictures arriving).
inline Frames scrollFrames(ui::TableView *table, QWidget *paint, qreal from, qreal to, int maxFrames = 0,
                           bool betweenFrames = false)
{
    QImage frame(paint->size(), QImage::Format_ARGB32_Premultiplied);
    paint->render(&frame);
    const bool down = to >= from;
    const qreal step = down ? 12 : -12;
    Frames frames;
    qreal y = from;
    for (;;) {
        const int measuredBefore = table->measuredRowCount();
        frames.time([&] {
            table->setContentOffset(QPointF(0, y));
            paint->render(&frame);
        });
        frames.measured.push_back(table->measuredRowCount() - measuredBefore);
        if (maxFrames > 0 && int(frames.size()) >= maxFrames)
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
    return frames;
}

inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * fraction))];
}

inline long countAtLeast(const std::vector<double> &values, double limit)
{
    return long(std::count_if(values.begin(), values.end(), [limit](double t) { return t >= limit; }));
}

// The frames against the 120-frames-a-second budget, on the wall and in
// CPU, each worst frame with the other clock's figure beside it. With
// BENCH_SLOW set, the frames at or over the budget on either clock too.
inline void printFrames(const char *name, const Frames &frames, double budgetMs = 8.3)
{
    if (frames.empty()) {
        std::printf("%s: no frames\n", name);
        return;
    }
    const auto worstWall = size_t(std::max_element(frames.wall.begin(), frames.wall.end()) - frames.wall.begin());
    const auto worstCpu = size_t(std::max_element(frames.cpu.begin(), frames.cpu.end()) - frames.cpu.begin());
    const long overWall = countAtLeast(frames.wall, budgetMs);
    const long overCpu = countAtLeast(frames.cpu, budgetMs);
    std::printf("%s: %zu frames, median %.3f ms, 99th percentile %.3f ms\n", name, frames.size(), median(frames.wall),
                percentile(frames.wall, 0.99));
    std::printf("  wall: worst %.3f ms (frame %zu: CPU %.3f ms, %ld preemptions), frames >= %.1f ms: %ld\n",
                frames.wall[worstWall], worstWall, frames.cpu[worstWall], frames.preempted[worstWall], budgetMs,
                overWall);
    std::printf("  this thread's CPU: worst %.3f ms (frame %zu: wall %.3f ms), frames >= %.1f ms: %ld\n",
                frames.cpu[worstCpu], worstCpu, frames.wall[worstCpu], budgetMs, overCpu);
    std::printf("  every frame under %.1f ms: %s on the wall, %s in CPU%s\n", budgetMs, overWall ? "NOT met" : "met",
                overCpu ? "NOT met" : "met", overWall && !overCpu ? " (the machine took the rest)" : "");
    if (qEnvironmentVariableIsSet("BENCH_SLOW")) {
        // A loaded machine slows hundreds of frames: the first ones tell enough.
        int listed = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames.wall[i] < budgetMs && frames.cpu[i] < budgetMs)
                continue;
            if (++listed > 40) {
                std::printf("  ... and more slow frames\n");
                break;
            }
            std::printf("  slow frame %zu: wall %.3f ms, CPU %.3f ms, %ld preemptions, %ld page faults", i,
                        frames.wall[i], frames.cpu[i], frames.preempted[i], frames.faults[i]);
            if (i < frames.measured.size())
                std::printf(", %d rows measured", frames.measured[i]);
            std::printf("\n");
        }
    }
    std::fflush(stdout);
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
