// What a child of bench_web_page measures of its view, the same in the
// app's child (bench/web_page.cpp) and the bare engine's
// (bench/bare/bare_web_page.cpp), how it starts its engine ahead of the
// first view, and how it talks to the bench. Qt alone: the bare program
// links nothing of the app's.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace pagechild {

// This thread's time so far waiting for a CPU, in ms (the second figure of
// /proc/thread-self/schedstat): a turn holds the thread for its wall time
// less that.
class RunQueueWait
{
public:
    RunQueueWait() : m_fd(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) { }
    ~RunQueueWait()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RunQueueWait(const RunQueueWait &) = delete;
    RunQueueWait &operator=(const RunQueueWait &) = delete;

    double ms() const
    {
        char text[128];
        const ssize_t n = m_fd >= 0 ? ::pread(m_fd, text, sizeof text - 1, 0) : -1;
        if (n <= 0)
            return 0;
        text[n] = 0;
        unsigned long long onCpu = 0, waited = 0;
        if (std::sscanf(text, "%llu %llu", &onCpu, &waited) != 2)
            return 0;
        return double(waited) / 1.0e6;
    }

    // How long `work` held the thread: its wall time less what it waited
    // for a CPU meanwhile.
    template <class Work> double heldMs(Work &&work) const
    {
        const double waited = ms();
        QElapsedTimer turn;
        turn.start();
        work();
        return double(turn.nsecsElapsed()) / 1.0e6 - (ms() - waited);
    }

private:
    int m_fd;
};

// The first paint of the page's widget that shows the page's content.
class FirstContent : public QObject
{
public:
    explicit FirstContent(const QElapsedTimer &clock) : m_clock(clock) { }

    void watch(QWidget *widget)
    {
        if (widget == m_widget)
            return;
        if (m_widget)
            m_widget->removeEventFilter(this);
        m_widget = widget;
        if (m_widget)
            m_widget->installEventFilter(this);
    }
    // After a turn: whether what the widget painted in it shows the content.
    bool check()
    {
        if (m_atMs >= 0 || m_paintedAtMs < 0 || !m_widget)
            return m_atMs >= 0;
        m_grabbing = true;
        const QImage frame = m_widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        m_grabbing = false;
        if (showsContent(frame))
            m_atMs = m_paintedAtMs;
        m_paintedAtMs = -1;
        return m_atMs >= 0;
    }
    double atMs() const { return m_atMs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint && !m_grabbing)
            m_paintedAtMs = double(m_clock.nsecsElapsed()) / 1.0e6;
        return false;
    }

private:
    // Not one even colour: a blank page is, whatever its background. The
    // bare view's scroll bars (the right and bottom edges) are left out.
    static bool showsContent(const QImage &frame)
    {
        const int width = frame.width() - 20, height = frame.height() - 20;
        if (width <= 0 || height <= 0)
            return false;
        const QRgb first = frame.pixel(0, 0);
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb p = line[x];
                if (std::abs(qRed(p) - qRed(first)) + std::abs(qGreen(p) - qGreen(first))
                        + std::abs(qBlue(p) - qBlue(first)) + std::abs(qAlpha(p) - qAlpha(first))
                    > 96)
                    ++differing;
            }
        }
        return differing >= 16;
    }

    const QElapsedTimer &m_clock;
    // The engine may replace its widget (a page whose process ended).
    QPointer<QWidget> m_widget;
    bool m_grabbing = false;
    double m_paintedAtMs = -1;
    double m_atMs = -1;
};

// Runs the event loop until the screen has been still for `quietMs`: no
// touch, key or wheel, nothing drawn anew (what ui::IdleMoment calls still).
class Stillness : public QObject
{
public:
    void wait(int quietMs)
    {
        QEventLoop loop;
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(quietMs);
        QObject::connect(&m_quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
        QCoreApplication::instance()->installEventFilter(this);
        m_quiet.start();
        loop.exec();
        QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::UpdateRequest:
        case QEvent::Paint:
            m_quiet.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QTimer m_quiet;
};

// Starts the engine ahead of the first view, as the app does at a still
// moment: `start`, then the event loop until `started`, then until the
// screen is still for `quietMs`. The longest turn the thread held meanwhile
// (the one that started the engine), or -1 when it had not started within
// `deadlineMs` (-1: no deadline, as in the bench's smoke run).
inline double startEngineAhead(const std::function<void()> &start, const std::function<bool()> &started, int quietMs,
                               int deadlineMs)
{
    const RunQueueWait runQueue;
    double worstMs = runQueue.heldMs(start);
    QElapsedTimer waited;
    waited.start();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    while (!started() && (deadlineMs < 0 || waited.elapsed() < deadlineMs)) {
        bool busy = false;
        worstMs = std::max(worstMs, runQueue.heldMs([&] { busy = dispatcher->processEvents(QEventLoop::AllEvents); }));
        if (!busy)
            ::usleep(200);
    }
    if (!started())
        return -1;
    Stillness().wait(quietMs);
    return worstMs;
}

// A page still loading is told on stderr each minute, for the bench to show
// beside its own note of a long wait (a run without deadlines that hangs).
inline void tellIfLong(const QElapsedTimer &clock, qint64 &toldAtMs, int index, double paintMs, double finishedMs)
{
    if (clock.elapsed() - toldAtMs < 60000)
        return;
    toldAtMs = clock.elapsed();
    std::fprintf(stderr, "page %d still loading after %lld s: first paint %s, load %s\n", index,
                 static_cast<long long>(toldAtMs / 1000), paintMs < 0 ? "not yet" : "came",
                 finishedMs < 0 ? "not ended" : "ended");
}

// Waits for the bench's word (a line on stdin), the event loop running.
// With the bench gone there is no one to tell: the process ends at once.
inline void awaitWord()
{
    QEventLoop loop;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&loop] {
        char c = 0;
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n <= 0)
            ::_exit(1);
        if (c == '\n')
            loop.quit();
    });
    loop.exec();
}

inline void say(const char *format, ...) __attribute__((format(printf, 1, 2)));
inline void say(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}

} // namespace pagechild
