// The page fuzz: N mutated pages, made from a seed, through a few web views
// in one process (see README.md).
//
//   pagefuzz --pages N [--seed S] [--views 3] [--first K] [--stall SECONDS]
//            [--turn-limit MS] [--every N] [--picture-cache MB] [--big] [--pictures]
//            [--quit-at-random]
//            [--abort-on TEXT] [--dump K]
//
// Exit status: 0 every page went through; 1 bad arguments or no server; 2 a
// page made no progress for --stall seconds (120); 3 Qt said a network reply
// was ended twice ("must only be called once"); 4 a turn of the screen's
// thread took more than --turn-limit ms of CPU (250). A crash is the crash's.
#include "FuzzPages.h"
#include "PageFuzzer.h"
#include "TurnWatch.h"
#include "Watchdog.h"

#include "HostilePages.h"
#include "ProcessMemory.h"

#include "platform/sys/ExitStatus.h"
#include "platform/ui/PageWorkers.h"
#include "platform/ui/ScreenTurn.h"
#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebPictureLoader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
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
    std::atomic<bool> endedTwice{false};
    const pagefuzz::PageFuzzer *fuzzer = nullptr;
};

Said &said()
{
    static Said instance;
    return instance;
}

// The warning Qt gives when one network reply is finished with an error
// twice: the run that ended in a corrupted heap began with it.
constexpr const char *kEndedTwice = "must only be called once";

QString pagesText(const pagefuzz::PageFuzzer *fuzzer)
{
    return fuzzer ? fuzzer->pagesUnderWayText() : QString();
}

// The network reply the UI thread is handing an event to, if any: Qt's
// warnings about a reply name neither the reply nor its address.
thread_local QPointer<QNetworkReply> replyInHand;

class ReplyWatch : public QObject
{
public:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            replyInHand = qobject_cast<QNetworkReply *>(receiver);
        return false;
    }
};

// Times each event the screen's thread handles at the top of its loop, for
// the turn watch to name the longest of a long turn.
class FuzzApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Other threads' events are not the screen's turns (and m_depth is
        // the screen's thread's alone).
        if (QThread::currentThread() != thread() || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        const qint64 from = pagefuzz::TurnWatch::threadCpuNs();
        const int type = int(event->type());
        const QPointer<QObject> alive(receiver);
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        if (alive)
            pagefuzz::TurnWatch::noteEvent(alive, type, pagefuzz::TurnWatch::threadCpuNs() - from,
                                           ui::ScreenTurn::lastRun());
        return handled;
    }

private:
    int m_depth = 0;
};

QString replyText()
{
    QNetworkReply *reply = replyInHand.data();
    if (!reply)
        return QString();
    return QStringLiteral(" [reply %1 %2, error %3, finished %4]")
        .arg(QLatin1String(reply->metaObject()->className()), reply->url().toString().left(200))
        .arg(int(reply->error()))
        .arg(reply->isFinished());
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
        std::fprintf(stderr, "pagefuzz: Qt says (pages %s): %s%s\n", qPrintable(pagesText(s.fuzzer)),
                     qPrintable(message.left(300)), qPrintable(replyText()));
    if (message.contains(QLatin1String(kEndedTwice)))
        s.endedTwice = true;
    if (type == QtFatalMsg || (!s.abortOn.isEmpty() && message.contains(QString::fromUtf8(s.abortOn)))) {
        std::fflush(stderr);
        std::abort();
    }
}

// The process's first page, shown before the turns are watched: the first
// one finds the fonts, makes Qt's caches, starts the network stack and loads
// the TLS library (its pictures ask the server by https too), costs of the
// app's start (bench/cold_start), not of any fuzzed page.
void showFirstPage(const zt::FakeServer &server)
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

// The process's resident memory, in MB: all of it, its anonymous pages (what
// the program allocated) and its files' (libraries and fonts mapped in,
// which the system takes back when it needs them).
struct Resident
{
    double total = 0;
    double anonymous = 0;
    double files = 0;
    // Each page counted once: a font file mapped by every thread that lays
    // text out in it (Qt opens a face per thread) counts once here, as
    // often as it is mapped in RSS.
    double proportional = 0;
    double proportionalFiles = 0;
};

Resident residentMb()
{
    const QHash<QByteArray, double> status = zt::processMemoryMb("status");
    const QHash<QByteArray, double> rollup = zt::processMemoryMb("smaps_rollup");
    Resident resident;
    resident.total = status.value("VmRSS");
    resident.anonymous = status.value("RssAnon");
    resident.files = status.value("RssFile") + status.value("RssShmem");
    resident.proportional = rollup.value("Pss");
    resident.proportionalFiles = rollup.value("Pss_File");
    return resident;
}

// What the program's allocations hold, in MB, beside what the process has
// resident: RSS far above it is memory freed but kept by the allocator, not
// held by the app. Sanitizers have allocators of their own: 0 there.
double heapInUseMb()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return 0;
#else
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
#endif
}

// A turn's CPU and the pages under way, for the lines below.
QString turnText(const pagefuzz::TurnWatch::Turn &turn)
{
    return QStringLiteral("%1 ms (pages %2)").arg(double(turn.cpuNs) / 1e6, 0, 'f', 1).arg(turn.pages);
}

// Sanitizers slow every allocation, Qt's and fontconfig's too (they go
// through the sanitizer's malloc), and our own code: one page of pictures
// took 36 ms of CPU in the plain build and 230 ms under ASan, alone. The
// limit is the plain build's, scaled by that; it still names a page that
// holds the screen for good.
#if defined(__SANITIZE_THREAD__)
constexpr int kTurnLimitScale = 12;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int kTurnLimitScale = 8;
#else
constexpr int kTurnLimitScale = 1;
#endif

} // namespace

using pagefuzz::PageFuzzer;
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
    const int pictureCacheMb = intArgument(argc, argv, "--picture-cache", -1);
    const bool big = flag(argc, argv, "--big");
    const bool pictures = flag(argc, argv, "--pictures");
    const bool quitAtRandom = flag(argc, argv, "--quit-at-random");
    said().abortOn = textArgument(argc, argv, "--abort-on", "");
    if (count < 0 || views < 1 || first < 0 || stall < 1 || turnLimit < 1 || every < 1 || (quitAtRandom && count < 1)) {
        std::fprintf(stderr,
                     "usage: pagefuzz --pages N [--seed S] [--views 3] [--first K] [--stall SECONDS] "
                     "[--turn-limit MS] [--every N] [--picture-cache MB] [--big] [--pictures] [--quit-at-random] "
                     "[--abort-on TEXT] [--dump K]\n");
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
    // Ended before the server below, as an app's end comes without one.
    std::optional<FuzzApplication> app(std::in_place, argc, argv);
    // The run ends when its pages are done or at its quit moment, never
    // because the last view went with the last page.
    app->setQuitOnLastWindowClosed(false);
    auto replyWatch = std::make_unique<ReplyWatch>();
    app->installEventFilter(replyWatch.get());

    zt::FakeServer server;
    if (!server.isListening()) {
        std::fprintf(stderr, "pagefuzz: the local server does not listen\n");
        return 1;
    }
    pagefuzz::FuzzPages::Mix mix;
    mix.big = big;
    mix.pictures = pictures;
    const pagefuzz::FuzzPages pages(seed, server.port(), mix);
    pages.serve(server);
    server.route("GET", "/first", [port = server.port()](const zt::RecordedRequest &) {
        return zt::Reply::html(QStringLiteral("<h1>页</h1><p>%1 Every day.</p><table border=\"1\"><tr><td>%1</td>"
                                              "<td><img src=\"/pic/good?k=first\"></td><td><img src=\"https://"
                                              "127.0.0.1:%2/pic/good?k=first\"></td></tr></table>")
                                   .arg(zt::hostile::kSentence)
                                   .arg(port)
                                   .toUtf8());
    });
    // --dump K: page K's plan, reply and markup, to look at a page a run named.
    if (const char *dump = textArgument(argc, argv, "--dump", nullptr)) {
        const int page = std::atoi(dump);
        const pagefuzz::Plan plan = pages.plan(page);
        const zt::Reply reply = pages.pageReply(page);
        std::printf("page %d: leave %d after %d turns, new view %d, as text %d, scroll %d, stop %d; "
                    "reply %d %s, gzip %d, cut %lld, dropped %d, delay %d ms\n%s\n",
                    page, int(plan.leave), plan.turns, plan.newView, plan.asText, plan.scroll, plan.stop, reply.status,
                    reply.contentType.constData(), reply.gzip, (long long)reply.cut.value_or(-1), reply.drop,
                    reply.delayMs, qPrintable(pages.markup(page)));
        return 0;
    }
    if (pictureCacheMb >= 0)
        ui::WebPictureLoader::setPictureCacheLimit(qint64(pictureCacheMb) * 1024 * 1024);
    auto fuzzing = std::make_unique<PageFuzzer>(pages, server, first, count, views);
    PageFuzzer &fuzzer = *fuzzing;
    {
        std::lock_guard<std::mutex> lock(said().mutex);
        said().fuzzer = &fuzzer;
    }
    std::printf("pagefuzz: %d pages from %d, seed %llu, %d views%s%s\n", count, first, (unsigned long long)seed, views,
                big ? ", big pages" : "", pictures ? ", pictures pages" : "");
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    TurnWatch::Turn worstTurn;
    // "RSS ... MB (...); PSS ... MB (...)"
    const auto memoryText = [] {
        const Resident resident = TurnWatch::notTheApps([] { return residentMb(); });
        return QString::asprintf("RSS %.0f MB (anonymous %.0f, files %.0f; heap in use %.0f, pictures kept %.0f); "
                                 "PSS %.0f MB (files %.0f)",
                                 resident.total, resident.anonymous, resident.files, heapInUseMb(),
                                 double(ui::WebPictureLoader::pictureCacheBytes()) / (1024 * 1024),
                                 resident.proportional, resident.proportionalFiles);
    };
    // "<n> of <count> pages (...) in <s> s; worst UI turn ...; RSS ..."
    const auto progressText = [&](const TurnWatch::Turn &turn) {
        const auto &c = fuzzer.counts();
        return QString::asprintf("%d of %d pages (shown %d, refused %d, left before either %d) in %.0f s; "
                                 "worst UI turn %s; %s",
                                 c.left, count, c.finished, c.failed, c.cut, double(clock.elapsed()) / 1000,
                                 qPrintable(turnText(turn)), qPrintable(memoryText()));
    };
    bool quitting = false;
    int turnsOverLimit = 0;
    {
        Watchdog watchdog(fuzzer, stall, server.url(QStringLiteral("/first")));
        TurnWatch turns([&fuzzer] { return pagesText(&fuzzer); }, turnLimit);
        // Every 1,000 pages (--every): the worst turn among them, and the
        // memory held with the last of them under way.
        QObject::connect(&fuzzer, &PageFuzzer::restDue, [&] {
            std::printf("pagefuzz: through %s\n", qPrintable(progressText(turns.takeWorstSinceLast())));
            std::fflush(stdout);
        });
        // Then the views leave their pages and go, and once the pages' and
        // pictures' work has wound down, what the app still holds is
        // printed: the figure of a leak, where the one above also counts
        // the pages under way.
        fuzzer.restEvery(every);
        QTimer rest;
        QObject::connect(&rest, &QTimer::timeout, [&] {
            if (ui::WebPageLoader::pagesUnderWay() > 0 || ui::WebPictureLoader::decodesUnderWay() > 0
                || ui::PageWorkers::pending() > 0)
                return;
            rest.stop();
            std::printf("pagefuzz: at rest after %d pages: %s; network replies alive: pages %d, pictures %d\n",
                        fuzzer.counts().left, qPrintable(memoryText()), ui::WebPageLoader::repliesAlive(),
                        ui::WebPictureLoader::repliesAlive());
            std::fflush(stdout);
            fuzzer.resume();
        });
        QObject::connect(&fuzzer, &PageFuzzer::resting, &rest, [&rest] { rest.start(50); });
        // Once every view is gone, the pages' and pictures' workers wind down.
        // A run that quits at its moment quits then, never earlier by running
        // out of pages: its quit counts turns, and a fast machine may finish
        // the last pages within them.
        QObject::connect(&fuzzer, &PageFuzzer::allLeft, [&] {
            if (quitAtRandom)
                return;
            auto *idle = new QTimer(&*app);
            QObject::connect(idle, &QTimer::timeout, [&] {
                if (ui::WebPageLoader::pagesUnderWay() == 0 && ui::WebPictureLoader::decodesUnderWay() == 0)
                    app->quit();
            });
            idle->start(50);
        });
        // Quitting as a user may, whatever is under way: the time it takes is
        // measured from this line (wall clock) to the process's end.
        if (quitAtRandom) {
            const QuitMoment moment = pages.quitMoment(first, count);
            fuzzer.quitAt(moment);
            QObject::connect(&fuzzer, &PageFuzzer::quitNow, &*app, [&, moment] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("pagefuzz: quit %d turns after page %d began, pages under way %s, page threads %d, "
                            "decodes %d; at %lld.%09ld\n",
                            moment.turns, moment.page, qPrintable(pagesText(&fuzzer)),
                            ui::WebPageLoader::pagesUnderWay(), ui::WebPictureLoader::decodesUnderWay(),
                            (long long)now.tv_sec, now.tv_nsec);
                std::fflush(stdout);
                quitting = true;
                app->quit();
            });
        }
        showFirstPage(server);
        fuzzer.start();
        turns.start();
        if (count > 0)
            app->exec();
        worstTurn = turns.worst();
        turnsOverLimit = turns.turnsOverLimit();
    }
    {
        std::lock_guard<std::mutex> lock(said().mutex);
        said().fuzzer = nullptr;
    }
    const QString last = progressText(worstTurn);
    // The views go, as an app's windows do, then the application; a quit
    // that cannot wait for a page's thread ends with the status so far.
    sys::ExitStatus::set(said().endedTwice ? 3 : turnsOverLimit > 0 ? 4 : 0);
    fuzzing.reset();
    replyWatch.reset();
    app.reset();
    // The server stands in for the far end: the time it takes to stop (its
    // connections' keep-alive, a second) is not the app's and is said apart.
    QElapsedTimer stopping;
    stopping.start();
    server.stop();
    if (quitting)
        std::printf("pagefuzz: the local server took %lld ms to stop\n", (long long)stopping.elapsed());

    const bool endedTwice = said().endedTwice;
    int warnings = 0;
    {
        std::lock_guard<std::mutex> lock(said().mutex);
        for (const auto &[message, times] : said().counts) {
            warnings += times;
            std::printf("pagefuzz: %6d x %s\n", times, qPrintable(message.left(160)));
        }
    }
    const char *outcome = endedTwice           ? "FAILED (a reply ended twice):"
                          : turnsOverLimit > 0 ? "FAILED (a UI turn past the limit):"
                          : quitting           ? "quit:"
                                               : "ok:";
    std::printf("pagefuzz: %s %s\n", outcome, qPrintable(last));
    std::printf("pagefuzz: %d Qt warnings; %d UI turns over %d ms\n", warnings, turnsOverLimit, turnLimit);
    std::fflush(stdout);
    return endedTwice ? 3 : turnsOverLimit > 0 ? 4 : 0;
}
