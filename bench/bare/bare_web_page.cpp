// The web page bench's yardstick (bench_web_page): a plain QWebEngineView of
// the phone's size, in a program that links Qt and nothing of the app's, on
// the engine's default profile, drawing as the app's web view draws: in
// software, with the app's Chromium switches and the sandbox off for root
// (as ui::WebEngine's start sets them, src/platform/webengine/WebEngine.cpp).
//
// It is driven as the bench's app child is (bench/web_page.cpp, runViewChild)
// and times its pages the same way; keep the two alike:
//  - each page in a fresh view, shown, from the turn that makes the view and
//    asks for the page: the first paint of the engine's widget (its focus
//    proxy) that shows the page's content (grabbed after the turn it painted
//    in: not one even colour, the scroll bars' edges left out), the load's
//    end, and the longest turn of the event loop the thread held while the
//    page loaded, making the view included (wall time less the time it
//    waited for a CPU, from /proc/thread-self/schedstat); the turn that
//    started the engine (here: making the first view) is told apart too;
//  - it prints a line after each step ("ready", "loaded ...", "closed ...")
//    and waits for a line on stdin before the next, so the bench can weigh
//    its memory and its engine's processes in between; at the end, the
//    switches its engine started with ("flags ..."), which the bench holds
//    against the app's.
//
//   bench_bare_web_page URL...          each page in turn
//   bench_bare_web_page --quit URL...   all at once ("loading"), then, told,
//       quits with status 3 while they load ("quitting <monotonic ns> <pages loading>")
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;
constexpr int kQuitStatus = 3;

// The app's Chromium switches, copied from ui::WebEngine::chromiumFlags()
// (src/platform/webengine/WebEngine.cpp, the script heap's bound from
// WebEngine::kScriptHeapMb): this program links nothing of the app's.
const QByteArray kAppFlags = "--disable-gpu --disable-gpu-compositing --disable-background-networking"
                             " --disable-component-update --disable-domain-reliability --no-pings"
                             " --js-flags=--max-old-space-size=128";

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
    // Not one even colour: a blank page is, whatever its background.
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

// Waits for the bench's word (a line on stdin), the event loop running.
// With the bench gone there is no one to tell: the process ends at once.
void awaitWord()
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

void say(const char *format, ...) __attribute__((format(printf, 1, 2)));
void say(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}

// Loads `url` in a fresh view, times it, and closes it when told.
void loadPage(int index, const QUrl &url)
{
    const RunQueueWait runQueue;
    QElapsedTimer clock;
    FirstContent content(clock);
    std::unique_ptr<QWebEngineView> view;
    double finishedMs = -1;
    bool ok = false;
    const auto held = [&runQueue](auto &&work) {
        const double waited = runQueue.ms();
        QElapsedTimer turn;
        turn.start();
        work();
        return double(turn.nsecsElapsed()) / 1.0e6 - (runQueue.ms() - waited);
    };
    clock.start();
    const double startTurnMs = held([&] {
        view = std::make_unique<QWebEngineView>();
        view->resize(kWidth, kHeight);
        QObject::connect(view->page(), &QWebEnginePage::loadFinished, view.get(), [&](bool success) {
            if (finishedMs < 0) {
                finishedMs = double(clock.nsecsElapsed()) / 1.0e6;
                ok = success;
            }
        });
        view->show();
        view->load(url);
    });
    // Making the view counts too. The engine starts with the first view:
    // that turn is told apart as well.
    double worstHeldMs = startTurnMs;
    const double engineTurnMs = index == 0 ? startTurnMs : -1;
    double worstOtherMs = index == 0 ? 0 : startTurnMs;
    int turns = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // Each turn's paints are looked at after it, loading or not.
    while (!(content.check() && finishedMs >= 0) && clock.elapsed() < 120000) {
        content.watch(view->focusProxy());
        bool busy = false;
        const double turnMs = held([&] { busy = dispatcher->processEvents(QEventLoop::AllEvents); });
        worstHeldMs = std::max(worstHeldMs, turnMs);
        worstOtherMs = std::max(worstOtherMs, turnMs);
        ++turns;
        if (!busy)
            ::usleep(200);
    }
    content.check();
    say("loaded %d %.3f %.3f %.3f %.3f %d %lld %d %.3f %.3f\n", index, startTurnMs, content.atMs(), finishedMs,
        worstHeldMs, turns, static_cast<long long>(view->page()->renderProcessPid()), ok ? 1 : 0, engineTurnMs,
        worstOtherMs);
    awaitWord();
    content.watch(nullptr);
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    say("closed %d\n", index);
    awaitWord();
}

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

int main(int argc, char **argv)
{
    bool quit = false;
    std::vector<const char *> urls;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quit"))
            quit = true;
        else if (!std::strncmp(argv[i], "http", 4))
            urls.push_back(argv[i]);
    }
    // What the app's engine start sets (ui::WebEngine's prepareEngine).
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const QByteArray given = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", given.isEmpty() ? kAppFlags : given + ' ' + kAppFlags);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);

    if (!quit) {
        say("ready\n");
        awaitWord();
        for (size_t i = 0; i < urls.size(); ++i)
            loadPage(int(i), QUrl(QString::fromUtf8(urls[i])));
        say("flags %s\n", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").constData());
        return 0;
    }

    // Every page at once in views stacked in one window, and a quit while
    // they load. The counts outlive the window: its pages may signal as
    // they go.
    int started = 0, finished = 0;
    QWidget window;
    window.resize(kWidth, kHeight);
    std::vector<QWebEngineView *> views;
    for (const char *url : urls) {
        auto *view = new QWebEngineView(&window);
        view->setGeometry(0, 0, kWidth, kHeight);
        QObject::connect(view->page(), &QWebEnginePage::loadStarted, [&started] { ++started; });
        QObject::connect(view->page(), &QWebEnginePage::loadFinished, [&finished] { ++finished; });
        view->load(QUrl(QString::fromUtf8(url)));
        views.push_back(view);
    }
    window.show();
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool processes = std::all_of(views.begin(), views.end(),
                                           [](QWebEngineView *v) { return v->page()->renderProcessPid() > 0; });
        if ((started < int(views.size()) || !processes) && waited.elapsed() < 30000)
            return;
        poll.stop();
        // The bench notes the engine's processes, then says when.
        say("loading\n");
        awaitWord();
        say("quitting %lld %d\n", static_cast<long long>(monotonicNs()), started - finished);
        QCoreApplication::exit(kQuitStatus);
    });
    poll.start(10);
    return app.exec();
}
