// The page fuzz: N hostile pages, made from a seed, through a few web views
// in one process (see README.md).
//
//   pagefuzz --pages N [--seed S] [--views 3] [--first K] [--stall SECONDS]
//            [--turn-limit MS] [--every N] [--quit-at-random] [--keep-going]
//            [--trace] [--abort-on TEXT] [--dump K]
//
// Exit status: 0 every page went through; 1 bad arguments or no server; 2 a
// page neither finished, failed nor was left for --stall seconds (120), or
// no page went through for that long; 3 a view stopped loading without
// telling its delegate an end (or showed its error untold); 4 a turn of the
// screen's thread was held past --turn-limit ms (250); 5 the process
// outlived its quit by 2 s. A crash is the crash's.
#include "EngineProcesses.h"
#include "FuzzPages.h"
#include "PageFuzzer.h"
#include "QuitDeadline.h"
#include "ServerProcess.h"
#include "TurnWatch.h"
#include "Watchdog.h"

#include "platform/sys/ExitStatus.h"
#include "platform/ui/WebView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace {

// What Qt said during the run, from any thread.
struct Said
{
    std::mutex mutex;
    std::map<QString, int> counts;
    QByteArray abortOn;
    const pagefuzz::PageFuzzer *fuzzer = nullptr;
};

Said &said()
{
    static Said instance;
    return instance;
}

void recordMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    Said &s = said();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Each distinct message printed once, with the pages the views were on.
    int &count = s.counts[message.left(300)];
    if (++count == 1)
        std::fprintf(stderr, "pagefuzz: Qt says (pages %s): %s\n",
                     s.fuzzer ? qPrintable(s.fuzzer->pagesUnderWayText()) : "", qPrintable(message.left(300)));
    if (type == QtFatalMsg || (!s.abortOn.isEmpty() && message.contains(QString::fromUtf8(s.abortOn)))) {
        std::fflush(stderr);
        std::abort();
    }
}

// Times each event the screen's thread handles at the top of its loop, for
// the turn watch to name the longest of a long turn.
class FuzzApplication : public QApplication
{
public:
    using QApplication::QApplication;

    // The engine's own objects (Chromium, built without RTTI) get events
    // here too: UBSan's vptr check cannot read their types, so it is off for
    // this one function, which only asks a receiver its class name.
    __attribute__((no_sanitize("vptr"))) bool notify(QObject *receiver, QEvent *event) override
    {
        // Other threads' events are not the screen's turns (and m_depth is
        // the screen's thread's alone).
        if (QThread::currentThread() != thread() || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        const qint64 from = pagefuzz::HeldClock::wallNs();
        const int type = int(event->type());
        // Read now: the event may delete its receiver (or start to).
        const char *receiverClass = receiver->metaObject()->className();
        const QString receiverName = receiver->objectName();
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        pagefuzz::TurnWatch::noteEvent(receiverClass, receiverName, type, pagefuzz::HeldClock::wallNs() - from);
        return handled;
    }

private:
    int m_depth = 0;
};

// The process's first page, shown before the turns are watched: it starts
// the engine (its processes, its profile, the script engine), the app's
// cost at its first web view, not any fuzzed page's.
void showFirstPage(const pagefuzz::ServerProcess &server)
{
    struct Heard : ui::WebViewDelegate
    {
        bool done = false;
        void webViewDidFinishLoad(ui::WebView *) override { done = true; }
        void webViewDidFailLoadWithError(ui::WebView *, const QString &) override { done = true; }
    } heard;
    ui::WebView view(QRectF(0, 0, 320, 480));
    view.setDelegate(&heard);
    view.show();
    view.loadRequest(server.url(QStringLiteral("/first")));
    while (!heard.done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

const char *textArgument(int argc, char **argv, const char *name, const char *fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], name))
            return argv[i + 1];
    return fallback;
}

int intArgument(int argc, char **argv, const char *name, int fallback)
{
    const char *text = textArgument(argc, argv, name, nullptr);
    return text ? std::atoi(text) : fallback;
}

bool flag(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], name))
            return true;
    return false;
}

// "12.3 ms (pages 4 5 6)"
QString turnText(const pagefuzz::TurnWatch::Turn &turn)
{
    return QStringLiteral("%1 ms (pages %2)").arg(double(turn.heldNs) / 1e6, 0, 'f', 1).arg(turn.pages);
}

// The memory of the app and the engine, read off the app's turns.
QString memoryText()
{
    return pagefuzz::EngineProcesses::format(
        pagefuzz::TurnWatch::notTheApps([] { return pagefuzz::EngineProcesses::memory(); }));
}

// Sanitizers slow our code and every allocation made through their malloc
// (Qt's too; the engine's processes and its own allocator are not theirs):
// the limit is the plain build's, scaled by that; it still names a page
// that holds the screen for good.
#if defined(__SANITIZE_THREAD__)
constexpr int kTurnLimitScale = 12;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int kTurnLimitScale = 8;
#else
constexpr int kTurnLimitScale = 1;
#endif

} // namespace

using pagefuzz::PageFuzzer;
using pagefuzz::QuitDeadline;
using pagefuzz::QuitMoment;
using pagefuzz::TurnWatch;
using pagefuzz::Watchdog;

int main(int argc, char **argv)
{
    const int count = intArgument(argc, argv, "--pages", 1000);
    const quint64 seed = quint64(std::strtoull(textArgument(argc, argv, "--seed", "1"), nullptr, 10));
    const int views = intArgument(argc, argv, "--views", 3);
    const int first = intArgument(argc, argv, "--first", 0);
    const int stall = intArgument(argc, argv, "--stall", 120);
    const int turnLimit = intArgument(argc, argv, "--turn-limit", 250 * kTurnLimitScale);
    const int every = intArgument(argc, argv, "--every", 1000);
    const bool quitAtRandom = flag(argc, argv, "--quit-at-random");
    said().abortOn = textArgument(argc, argv, "--abort-on", "");
    if (count < 0 || views < 1 || first < 0 || stall < 1 || turnLimit < 1 || every < 1 || (quitAtRandom && count < 1)) {
        std::fprintf(stderr,
                     "usage: pagefuzz --pages N [--seed S] [--views 3] [--first K] [--stall SECONDS] "
                     "[--turn-limit MS] [--every N] [--quit-at-random] [--keep-going] [--trace] [--abort-on TEXT] "
                     "[--dump K]\n");
        return 1;
    }

    // Offscreen, without animations, in a home of its own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELVARA_ANIMATIONS", "0");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zelvara-pagefuzz-XXXXXX"));
    if (home.isValid()) {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
        qputenv("XDG_RUNTIME_DIR", (home.path() + "/.runtime").toUtf8());
        QDir().mkpath(home.path() + "/.runtime");
        QFile::setPermissions(home.path() + "/.runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QStandardPaths::setTestModeEnabled(true);
    qInstallMessageHandler(recordMessage);
    // The pages' server, forked before any thread starts; it outlives the
    // application, as an app's end comes without the far end's.
    pagefuzz::ServerProcess server(seed);
    if (!server.isListening()) {
        std::fprintf(stderr, "pagefuzz: the local server does not listen\n");
        return 1;
    }
    pagefuzz::EngineProcesses::leaveOut(server.pid());
    std::optional<FuzzApplication> app(std::in_place, argc, argv);
    // The run ends when its pages are done or at its quit moment, never
    // because the last view went with the last page.
    app->setQuitOnLastWindowClosed(false);

    const pagefuzz::FuzzPages pages(seed, server.port());
    // --dump K: page K's plan, scripts, reply and markup, to look at a page a
    // run named.
    if (const char *dump = textArgument(argc, argv, "--dump", nullptr)) {
        const int page = std::atoi(dump);
        const pagefuzz::Plan plan = pages.plan(page);
        const zt::Reply reply = pages.pageReply(page);
        QStringList scripts;
        for (const pagefuzz::PageScripts::Kind kind : pages.scriptKinds(page).list)
            scripts << QLatin1String(pagefuzz::PageScripts::name(kind));
        QStringList headers;
        for (const auto &[name, value] : reply.headers)
            headers << QString::fromLatin1(name + ": " + value);
        std::printf("page %d: when %d (turns %d, ms %d, settle %d ms), act %d (reload after a kill %d), scroll %d, "
                    "new view %d, as text %d, endless %d, bomb %d; scripts: %s; reply %d %s, gzip %d, cut %lld, "
                    "dropped %d, delay %d ms%s%s\n%s\n",
                    page, int(plan.when), plan.turns, plan.ms, plan.settleMs, int(plan.act), plan.reloadAfterKill,
                    plan.scroll, plan.newView, plan.asText, plan.endless, plan.bomb, qPrintable(scripts.join(' ')),
                    reply.status, reply.contentType.constData(), reply.gzip, (long long)reply.cut.value_or(-1),
                    reply.drop, reply.delayMs, headers.isEmpty() ? "" : "; ", qPrintable(headers.join("; ")),
                    qPrintable(pages.markup(page)));
        return 0;
    }
    auto fuzzing = std::make_unique<PageFuzzer>(pages, server.baseUrl(), first, count, views);
    PageFuzzer &fuzzer = *fuzzing;
    fuzzer.trace(flag(argc, argv, "--trace"));
    {
        std::lock_guard<std::mutex> lock(said().mutex);
        said().fuzzer = &fuzzer;
    }
    std::printf("pagefuzz: %d pages from %d, seed %llu, %d views\n", count, first, (unsigned long long)seed, views);
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    TurnWatch::Turn worstTurn;
    TurnWatch::Turn lastTurn;
    // "<n> of <count> pages (...) in <s> s"
    const auto pagesText = [&] {
        const PageFuzzer::Counts &c = fuzzer.counts();
        return QString::asprintf("%d of %d pages (finished %d, error shown %d, left before either %d; stopped %d, "
                                 "reloaded %d, processes ended: by the fuzz %d, by bombs %d, otherwise %d) in %.0f s",
                                 c.left, count, c.finished, c.failed, c.cut, c.stops, c.reloads, c.kills, c.bombs,
                                 c.unasked, double(clock.elapsed()) / 1000);
    };
    bool quitting = false;
    int turnsOverLimit = 0;
    int leftAtLastPrint = 0;
    QString endMemory;
    {
        Watchdog watchdog(fuzzer, stall, flag(argc, argv, "--keep-going"));
        TurnWatch turns([&fuzzer] { return fuzzer.pagesText(); }, [&fuzzer] { return fuzzer.pagesUnderWayText(); },
                        turnLimit);
        // Every 1,000 pages (--every): the worst turn among them, and the
        // memory held with the last of them under way.
        QObject::connect(&fuzzer, &PageFuzzer::restDue, [&] {
            leftAtLastPrint = fuzzer.counts().left;
            std::printf("pagefuzz: through %s; worst held turn %s; %s\n", qPrintable(pagesText()),
                        qPrintable(turnText(turns.takeWorstSinceLast())), qPrintable(memoryText()));
            std::fflush(stdout);
        });
        // Then the views leave their pages and go; once the engine's page
        // processes have settled (gone, or no fewer for a second), what the
        // app and the engine still hold is printed: the figure of a leak,
        // where the one above also counts the pages under way.
        fuzzer.restEvery(every);
        QTimer rest;
        int renderersBefore = -1;
        QElapsedTimer settled;
        QElapsedTimer resting;
        QObject::connect(&rest, &QTimer::timeout, [&] {
            const pagefuzz::EngineProcesses::Memory memory
                = TurnWatch::notTheApps([] { return pagefuzz::EngineProcesses::memory(); });
            if (memory.renderers != renderersBefore) {
                renderersBefore = memory.renderers;
                settled.start();
            }
            if (ui::WebView::pagesUnderWay() > 0 || (memory.renderers > 0 && settled.elapsed() < 1000))
                if (resting.elapsed() < 10000)
                    return;
            rest.stop();
            std::printf("pagefuzz: at rest after %d pages (%.1f s): %s; pages under way %d\n", fuzzer.counts().left,
                        double(resting.elapsed()) / 1000, qPrintable(pagefuzz::EngineProcesses::format(memory)),
                        ui::WebView::pagesUnderWay());
            std::fflush(stdout);
            fuzzer.resume();
        });
        QObject::connect(&fuzzer, &PageFuzzer::resting, &rest, [&] {
            renderersBefore = -1;
            resting.start();
            rest.start(100);
        });
        // Once every view is gone the run ends; a run that quits at its
        // moment quits then, never earlier by running out of pages.
        QObject::connect(&fuzzer, &PageFuzzer::allLeft, [&] {
            if (quitAtRandom)
                return;
            lastTurn = turns.takeWorstSinceLast();
            endMemory = memoryText();
            app->quit();
        });
        // Quitting as a user may, whatever is under way: the process must end
        // within 2 s of this line (the wall clock; the local server's stop is
        // said apart), with the status the run had.
        if (quitAtRandom) {
            const QuitMoment moment = pages.quitMoment(first, count);
            fuzzer.quitAt(moment);
            QObject::connect(&fuzzer, &PageFuzzer::quitNow, &*app, [&, moment] {
                lastTurn = turns.takeWorstSinceLast();
                endMemory = memoryText();
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("pagefuzz: quit %d ms after page %d began, pages under way %s (loading %d); "
                            "at %lld.%09ld\n",
                            moment.ms, moment.page, qPrintable(fuzzer.pagesUnderWayText()),
                            ui::WebView::pagesUnderWay(), (long long)now.tv_sec, now.tv_nsec);
                std::fflush(stdout);
                QuitDeadline::start();
                quitting = true;
                app->quit();
            });
        }
        showFirstPage(server);
        turns.start();
        std::printf("pagefuzz: engine started in %.1f s; %s; turn limit %d ms; %s\n", double(clock.elapsed()) / 1000,
                    qPrintable(memoryText()), turnLimit, qPrintable(turns.method()));
        std::fflush(stdout);
        clock.start();
        fuzzer.start();
        if (count > 0)
            app->exec();
        worstTurn = turns.worst();
        turnsOverLimit = turns.turnsOverLimit();
    }
    {
        std::lock_guard<std::mutex> lock(said().mutex);
        said().fuzzer = nullptr;
    }
    const QString last = pagesText();
    const int lastPages = fuzzer.counts().left - leftAtLastPrint;
    const PageFuzzer::Counts counts = fuzzer.counts();
    const bool endsUntold = counts.idle > 0 || counts.untold > 0;
    const int status = counts.stalled > 0 ? 2 : turnsOverLimit > 0 ? 4 : endsUntold ? 3 : 0;
    // The views go, as an app's windows do, then the application (and the
    // engine with it); the status is told first, as the app's main does.
    sys::ExitStatus::set(status);
    QElapsedTimer ending;
    ending.start();
    fuzzing.reset();
    app.reset();
    const qint64 endingMs = ending.elapsed();
    // The server stands in for the far end: the time it takes to stop is
    // not the app's and is said apart.
    QuitDeadline::pause();
    QElapsedTimer stopping;
    stopping.start();
    server.stop();
    QuitDeadline::resume();
    std::printf("pagefuzz: the views and the application went in %lld ms; the local server took %lld ms to stop\n",
                (long long)endingMs, (long long)stopping.elapsed());

    int warnings = 0;
    {
        std::lock_guard<std::mutex> lock(said().mutex);
        for (const auto &[message, times] : said().counts) {
            warnings += times;
            std::printf("pagefuzz: %6d x %s\n", times, qPrintable(message.left(160)));
        }
    }
    const char *outcome = counts.stalled > 0   ? "FAILED (a page never ended):"
                          : turnsOverLimit > 0 ? "FAILED (a UI turn past the limit):"
                          : endsUntold         ? "FAILED (a view's end untold):"
                          : quitting           ? "quit:"
                                               : "ok:";
    std::printf("pagefuzz: %s %s; worst held turn %s (last %d pages: %s); at the end %s\n", outcome, qPrintable(last),
                qPrintable(turnText(worstTurn)), lastPages, qPrintable(turnText(lastTurn)), qPrintable(endMemory));
    std::printf("pagefuzz: %d Qt warnings; %d UI turns over %d ms; %d pages never ended; %d views stopped without "
                "telling an end; %d ends shown and told apart\n",
                warnings, turnsOverLimit, turnLimit, counts.stalled, counts.idle, counts.untold);
    if (quitting)
        std::printf("pagefuzz: %lld ms from the quit to the end of main\n", (long long)QuitDeadline::elapsedMs());
    std::fflush(stdout);
    return status;
}
