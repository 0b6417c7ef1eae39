// The page fuzz: N hostile pages, made from a seed, through a few web views
// in one process (see README.md).
//
//   pagefuzz --pages N [--seed S] [--views 3] [--first K] [--stall SECONDS]
//            [--turn-limit MS] [--every N] [--quit-at-random] [--keep-going]
//            [--trace] [--abort-on TEXT] [--dump K | --dump K-L]
//
// Exit status: 0 every page went through; 1 bad arguments or no server; 2 a
// page neither finished, failed nor was left for --stall seconds (120), or
// no page went through for that long; 3 a view stopped loading without
// telling its delegate an end (or showed its error untold); 4 a turn of the
// screen's thread was held past --turn-limit ms (250); 5 the process
// outlived its quit by 2 s; 6 a page's process held more than its bound by
// over 10 % for over 2 s; 7 the app's live heap at rest (its own PSS less
// the free heap under glibc) grew more than 50 MB past its figure at rest
// after the engine's start. A crash is the crash's.
#include "EngineProcesses.h"
#include "FuzzPages.h"
#include "PageFuzzer.h"
#include "QuitDeadline.h"
#include "ServerProcess.h"
#include "TurnWatch.h"
#include "Watchdog.h"

#include "platform/sys/ExitStatus.h"
#include "platform/sys/Memory.h"
#include "platform/ui/PageGuard.h"
#include "platform/ui/WebView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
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
#include <vector>

namespace {

// What Qt said during the run, from any thread.
struct Said
{
    std::mutex mutex;
    std::map<QString, int> counts;
    QByteArray abortOn;
    const pagefuzz::PageFuzzer *fuzzer = nullptr;
    // Why the app's page guard ended pages, as it said it (the screen's
    // thread, just before it ends the page's process), by view until its
    // end is told (a page of many frames may take minutes to go), and how
    // often each.
    std::map<quintptr, QString> guardWhys;
    std::map<QString, int> guardCounts;
};

Said &said()
{
    static Said instance;
    return instance;
}

constexpr char kGuardCategory[] = "zelvara.pageguard";
// A page of many frames letting go of them before it goes, or cut short:
// said as it happens, to tell a long turn that follows from its page.
constexpr char kFramesCategory[] = "zelvara.webview.frames";

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // "a page took too much (memory): ended (view 0x5a1c...)"
    if (type == QtInfoMsg && context.category && !std::strcmp(context.category, kGuardCategory)) {
        const qsizetype open = message.indexOf(QLatin1Char('('));
        const qsizetype close = message.indexOf(QLatin1Char(')'), open);
        const QString why = open >= 0 && close > open ? message.mid(open + 1, close - open - 1) : message;
        static const QString viewMark = QStringLiteral("(view ");
        const qsizetype at = message.lastIndexOf(viewMark);
        const quintptr view
            = at >= 0 ? message.mid(at + viewMark.size()).chopped(1).toULongLong(nullptr, 16) : quintptr(0);
        std::lock_guard<std::mutex> lock(said().mutex);
        said().guardWhys[view] = why;
        ++said().guardCounts[why];
        return;
    }
    if (type == QtDebugMsg && context.category && !std::strcmp(context.category, kFramesCategory)) {
        std::lock_guard<std::mutex> lock(said().mutex);
        std::fprintf(stderr, "pagefuzz: frames (pages %s): %s\n",
                     said().fuzzer ? qPrintable(said().fuzzer->pagesUnderWayText()) : "", qPrintable(message));
        return;
    }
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

// Why the guard ended the page of `view`, whose end is told now.
QString takeGuardWhy(const void *view)
{
    std::lock_guard<std::mutex> lock(said().mutex);
    auto &whys = said().guardWhys;
    const auto found = whys.find(reinterpret_cast<quintptr>(view));
    if (found == whys.end())
        return QString();
    const QString why = found->second;
    whys.erase(found);
    return why;
}

// The memory of the app and the engine, read off the app's turns.
pagefuzz::EngineProcesses::Memory memoryNow()
{
    return pagefuzz::TurnWatch::notTheApps([] { return pagefuzz::EngineProcesses::memory(); });
}

QString memoryText()
{
    return pagefuzz::EngineProcesses::format(memoryNow());
}

// Waits for the app at rest, polling on the screen's thread: no page
// loading, the engine's renderers gone (or no fewer for a second), and the
// app's resident memory steady (the engine lets go of what it composed of a
// page it ended some seconds after the page went); kMostMs at most. Then
// `then`.
class RestWait
{
public:
    static constexpr int kMostMs = 200000;
    // Moving by less than this over kSteadyMs is steady.
    static constexpr qint64 kSteadyBytes = 2 * 1024 * 1024;
    static constexpr int kSteadyMs = 2000;
    struct Rested
    {
        pagefuzz::EngineProcesses::Memory memory;
        // Settled and steady before kMostMs ran out.
        bool steady = false;
        double seconds = 0;
    };

    RestWait()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    }
    void start(std::function<void(const Rested &)> then)
    {
        m_then = std::move(then);
        m_renderers = -1;
        m_resident = -1;
        m_resting.start();
        m_timer.start(100);
    }

private:
    void poll()
    {
        const int renderers
            = pagefuzz::TurnWatch::notTheApps([] { return int(pagefuzz::EngineProcesses::renderers().size()); });
        if (renderers != m_renderers) {
            m_renderers = renderers;
            m_settled.start();
        }
        // Left pages of many frames go a few frames at a time, for up to a
        // minute: at rest none is still going.
        const bool settled = ui::WebView::pagesUnderWay() == 0 && ui::WebView::framePagesGone().going == 0
                             && (renderers == 0 || m_settled.elapsed() >= 1000);
        const qint64 resident = sys::Memory::ownResidentBytes();
        if (m_resident < 0 || std::abs(resident - m_resident) > kSteadyBytes) {
            m_resident = resident;
            m_steady.start();
        }
        // A sanitizer's allocator never comes to rest, and its runs do not
        // weigh the app.
        const bool steady = m_steady.elapsed() >= kSteadyMs || sys::Memory::isHeapSanitized();
        if ((!settled || !steady) && m_resting.elapsed() < kMostMs)
            return;
        m_timer.stop();
        Rested rested;
        rested.memory = memoryNow();
        rested.steady = settled && steady;
        rested.seconds = double(m_resting.elapsed()) / 1000;
        if (auto then = std::exchange(m_then, nullptr))
            then(rested);
    }

    QTimer m_timer;
    QElapsedTimer m_settled;
    QElapsedTimer m_steady;
    QElapsedTimer m_resting;
    qint64 m_resident = -1;
    int m_renderers = -1;
    std::function<void(const Rested &)> m_then;
};

// The memory per stretch of pages: with the last of them open, and at rest.
struct MemoryRow
{
    int pages = 0;
    pagefuzz::EngineProcesses::Memory underWay;
    pagefuzz::EngineProcesses::Memory atRest;
    bool steady = false;
};

// The growth of the app's own memory at rest per 1,000 pages, over `pages`
// since the baseline (0 before any page).
double growthPerThousand(double growthMb, int pages)
{
    return pages > 0 ? growthMb * 1000 / pages : 0;
}

void printTable(const std::vector<MemoryRow> &rows)
{
    std::printf("pagefuzz: memory by pages, PSS in MB; open: as the last pages went (at 0: the first page, which "
                "started the engine); at rest: no page open, the renderers settled and the app's memory steady; own: "
                "the app's less what maps files; growth: of its own since the first row, and that per 1,000 pages\n");
    std::printf("pagefuzz: %7s | %6s %6s %6s | %6s %6s %6s %6s %6s %6s %4s %6s | %6s %6s\n", "pages", "app", "engine",
                "total", "app", "files", "own", "in use", "free", "engine", "rend", "total", "growth", "/1000");
    for (const MemoryRow &row : rows) {
        const double growth = row.atRest.appOwnMb() - rows.front().atRest.appOwnMb();
        std::printf("pagefuzz: %7d | %6.0f %6.0f %6.0f | %6.0f %6.0f %6.0f %6.0f %6.0f %6.0f %4d %6.0f | %+6.0f "
                    "%+6.1f%s\n",
                    row.pages, row.underWay.appMb, row.underWay.engineMb, row.underWay.totalMb(), row.atRest.appMb,
                    row.atRest.appFileMb, row.atRest.appOwnMb(), row.atRest.heapInUseMb, row.atRest.heapFreeMb,
                    row.atRest.engineMb, row.atRest.renderers, row.atRest.totalMb(), growth,
                    growthPerThousand(growth, row.pages), row.steady ? "" : " (memory not steady)");
    }
}

// The app's live heap at rest (Memory::judgedMb) may grow this much past
// its figure at rest after the engine's start. The
// sanitizers' allocators keep what is freed (in quarantine, in their own
// caches) and give none of it back: their runs do not weigh it.
// `--growth-limit MB` sets another.
constexpr int kMostAppGrowthMb = 50;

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
    const double mostGrowthMb = intArgument(argc, argv, "--growth-limit", kMostAppGrowthMb);
    const int every = intArgument(argc, argv, "--every", 1000);
    const bool quitAtRandom = flag(argc, argv, "--quit-at-random");
    said().abortOn = textArgument(argc, argv, "--abort-on", "");
    if (count < 0 || views < 1 || first < 0 || stall < 1 || turnLimit < 1 || every < 1 || (quitAtRandom && count < 1)) {
        std::fprintf(stderr,
                     "usage: pagefuzz --pages N [--seed S] [--views 3] [--first K] [--stall SECONDS] "
                     "[--turn-limit MS] [--every N] [--quit-at-random] [--keep-going] [--trace] [--abort-on TEXT] "
                     "[--dump K | --dump K-L]\n");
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
    // The guard says why it ends a page (recordMessage()).
    QLoggingCategory::setFilterRules(QStringLiteral("%1.info=true\n%2.debug=true")
                                         .arg(QLatin1String(kGuardCategory), QLatin1String(kFramesCategory)));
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

    const pagefuzz::FuzzPages pages(seed, server.port(), server.heldPort());
    // --dump K: page K's plan, scripts, reply and markup, to look at a page a
    // run named; --dump K-L: the plans and scripts of pages K to L, to find
    // the pages of a kind.
    if (const char *dump = textArgument(argc, argv, "--dump", nullptr)) {
        const QStringList range = QString::fromLatin1(dump).split(QLatin1Char('-'));
        const int from = range.value(0).toInt();
        const int to = range.size() > 1 ? range.value(1).toInt() : from;
        for (int page = from; page <= to; ++page) {
            const pagefuzz::Plan plan = pages.plan(page);
            const zt::Reply reply = pages.pageReply(page);
            QStringList scripts;
            for (const pagefuzz::PageScripts::Kind kind : pages.scriptKinds(page).list)
                scripts << QLatin1String(pagefuzz::PageScripts::name(kind));
            QStringList headers;
            for (const auto &[name, value] : reply.headers)
                headers << QString::fromLatin1(name + ": " + value);
            std::printf("page %d: when %d (turns %d, ms %d, settle %d ms), act %d (reload after a kill %d), scroll %d, "
                        "finger %d (steps %d, lifted %d ms after), new view %d, as text %d, endless %d, bomb %d, "
                        "greedy %d (guard's end awaited %d ms), hung %d; scripts: %s; reply %d %s, gzip %d, cut %lld, "
                        "dropped %d, delay %d ms%s%s\n",
                        page, int(plan.when), plan.turns, plan.ms, plan.settleMs, int(plan.act), plan.reloadAfterKill,
                        plan.scroll, int(plan.finger), plan.fingerSteps, plan.liftMs, plan.newView, plan.asText,
                        plan.endless, plan.bomb, plan.greedy, plan.guardMs, plan.hung, qPrintable(scripts.join(' ')),
                        reply.status, reply.contentType.constData(), reply.gzip, (long long)reply.cut.value_or(-1),
                        reply.drop, reply.delayMs, headers.isEmpty() ? "" : "; ", qPrintable(headers.join("; ")));
            if (from == to)
                std::printf("%s\n", qPrintable(pages.markup(page)));
        }
        return 0;
    }
    auto fuzzing = std::make_unique<PageFuzzer>(pages, server.baseUrl(), first, count, views);
    PageFuzzer &fuzzer = *fuzzing;
    fuzzer.trace(flag(argc, argv, "--trace"));
    fuzzer.whyGuardEnded(takeGuardWhy);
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
    // A row per rest (--every), the first at rest after the engine's start
    // (the baseline of the app's growth: what the engine costs the app is
    // not the pages'), the last at rest after the last page.
    std::vector<MemoryRow> rows;
    int appGrowths = 0;
    RestWait restWait;
    // "at rest after 1000 pages (3.4 s): PSS ...; pages under way 0; the app's own +12 MB since the engine's
    // start (+12.0 MB per 1,000 pages)", with "memory not steady; " before the growth when the wait ran out.
    const auto sayRest = [&](const RestWait::Rested &rested, MemoryRow row) {
        row.atRest = rested.memory;
        row.steady = rested.steady;
        rows.push_back(row);
        const double growth = rested.memory.appOwnMb() - rows.front().atRest.appOwnMb();
        std::printf("pagefuzz: at rest after %d pages (%.1f s): %s; pages under way %d; %sthe app's own %+.0f MB "
                    "since the engine's start (%+.1f MB per 1,000 pages)\n",
                    row.pages, rested.seconds, qPrintable(pagefuzz::EngineProcesses::format(rested.memory)),
                    ui::WebView::pagesUnderWay(), rested.steady ? "" : "memory not steady; ", growth,
                    growthPerThousand(growth, row.pages));
        // Judged on what the allocator does not keep for itself: glibc's
        // arenas keep what a page of a thousand frames had the engine
        // allocate, mimalloc pages holding a few live blocks (told above,
        // in the PSS); a leak grows the heap in use.
        const double held = rested.memory.judgedMb();
        const double firstHeld = rows.front().atRest.judgedMb();
        if (!sys::Memory::isHeapSanitized() && held - firstHeld > mostGrowthMb) {
            ++appGrowths;
            std::fprintf(stderr,
                         "pagefuzz: FAILED: the app's %s at rest after %d pages is %.0f MB, %.0f MB past its %.0f MB "
                         "at rest after the engine's start (at most %.0f)\n",
                         qPrintable(rested.memory.judgedName()), row.pages, held, held - firstHeld, firstHeld,
                         mostGrowthMb);
            std::fflush(stderr);
        }
        std::fflush(stdout);
    };
    MemoryRow stretch;
    {
        Watchdog watchdog(fuzzer, stall, flag(argc, argv, "--keep-going"));
        TurnWatch turns([&fuzzer] { return fuzzer.pagesText(); }, [&fuzzer] { return fuzzer.pagesUnderWayText(); },
                        turnLimit);
        // Every 1,000 pages (--every): the worst turn among them, and the
        // memory held with the last of them under way.
        QObject::connect(&fuzzer, &PageFuzzer::restDue, [&] {
            leftAtLastPrint = fuzzer.counts().left;
            stretch.underWay = memoryNow();
            std::printf("pagefuzz: through %s; worst held turn %s; %s\n", qPrintable(pagesText()),
                        qPrintable(turnText(turns.takeWorstSinceLast())),
                        qPrintable(pagefuzz::EngineProcesses::format(stretch.underWay)));
            std::fflush(stdout);
        });
        // Then the views leave their pages and go; at rest (RestWait), what
        // the app and the engine still hold is printed: the figure of a
        // leak, where the one above also counts the pages under way.
        fuzzer.restEvery(every);
        QObject::connect(&fuzzer, &PageFuzzer::resting, [&] {
            restWait.start([&](const RestWait::Rested &rested) {
                stretch.pages = fuzzer.counts().left;
                sayRest(rested, stretch);
                fuzzer.resume();
            });
        });
        // Once every view is gone the run ends, at rest; a run that quits at
        // its moment quits then, never earlier by running out of pages.
        QObject::connect(&fuzzer, &PageFuzzer::allLeft, [&] {
            if (quitAtRandom)
                return;
            lastTurn = turns.takeWorstSinceLast();
            stretch.underWay = memoryNow();
            endMemory = pagefuzz::EngineProcesses::format(stretch.underWay);
            restWait.start([&](const RestWait::Rested &rested) {
                stretch.pages = fuzzer.counts().left;
                sayRest(rested, stretch);
                app->quit();
            });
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
        stretch.underWay = memoryNow();
        std::printf("pagefuzz: engine started in %.1f s; %s; turn limit %d ms; %s\n", double(clock.elapsed()) / 1000,
                    qPrintable(pagefuzz::EngineProcesses::format(stretch.underWay)), turnLimit,
                    qPrintable(turns.method()));
        std::fflush(stdout);
        if (count > 0) {
            QEventLoop resting;
            restWait.start([&](const RestWait::Rested &rested) {
                sayRest(rested, stretch);
                resting.quit();
            });
            resting.exec();
        }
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
    const int status = counts.stalled > 0     ? 2
                       : turnsOverLimit > 0   ? 4
                       : endsUntold           ? 3
                       : counts.overBound > 0 ? 6
                       : appGrowths > 0       ? 7
                                              : 0;
    // The pages of the kinds drawn apart (those that grow their process or
    // flood the app for good, wait on loads that never come, hold a
    // thousand frames), and how they went; read before the fuzzer goes with
    // the views.
    QStringList apartTexts;
    for (int kind = pagefuzz::PageScripts::MemoryBomb; kind < pagefuzz::PageScripts::KindCount; ++kind) {
        const PageFuzzer::Outcomes pagesOf = fuzzer.outcomes(pagefuzz::PageScripts::Kind(kind));
        apartTexts << QString::asprintf("%d %s pages (ended by the guard %d, given up by the stall rule %d, finished "
                                        "%d, another error %d, left before either %d; a process of theirs held at "
                                        "most %lld MB)",
                                        pagesOf.pages, pagefuzz::PageScripts::name(pagefuzz::PageScripts::Kind(kind)),
                                        pagesOf.byGuard, pagesOf.stalled, pagesOf.finished, pagesOf.otherError,
                                        pagesOf.cut, (long long)(pagesOf.mostResident >> 20));
    }
    const qint64 mostResident = fuzzer.mostResident();
    const int mostResidentPage = fuzzer.mostResidentPage();
    const qint64 mostResidentBound = fuzzer.mostResidentBound();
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
    const char *outcome = counts.stalled > 0     ? "FAILED (a page never ended):"
                          : turnsOverLimit > 0   ? "FAILED (a UI turn past the limit):"
                          : endsUntold           ? "FAILED (a view's end untold):"
                          : counts.overBound > 0 ? "FAILED (a page's process past its bound):"
                          : appGrowths > 0       ? "FAILED (the app's memory at rest grew):"
                          : quitting             ? "quit:"
                                                 : "ok:";
    if (!rows.empty())
        printTable(rows);
    QStringList guardWhys;
    {
        std::lock_guard<std::mutex> lock(said().mutex);
        for (const auto &[why, times] : said().guardCounts)
            guardWhys << QStringLiteral("%1 %2").arg(why).arg(times);
    }
    std::printf("pagefuzz: %s; the guard ended %d pages (%s); the most a page's process held: %lld MB (page %d, "
                "its bound %lld MB)\n",
                qPrintable(apartTexts.join(QStringLiteral("; "))), counts.guardEnds,
                guardWhys.isEmpty() ? "none" : qPrintable(guardWhys.join(QStringLiteral(", "))),
                (long long)(mostResident >> 20), mostResidentPage, (long long)(mostResidentBound >> 20));
    std::printf("pagefuzz: fingers: pages left with one down %d, as its fling glided %d, with none pressed (nothing "
                "drawn yet) %d; those left down lifted later onto a page %d, onto none %d; downloads the engine asked "
                "the app about: %d\n",
                counts.fingersDown, counts.fingersFlung, counts.fingersMissed, counts.liftsOnPage,
                counts.liftsOnNothing, counts.downloads);
    // A page cut short went whole: its frames in one of the engine's tasks.
    const ui::WebView::FramePagesGone framePages = ui::WebView::framePagesGone();
    std::printf("pagefuzz: pages that let go of their frames before they went %d, cut short (not answering) %d\n",
                framePages.letGo, framePages.cutShort);
    std::printf("pagefuzz: %s %s; worst held turn %s (last %d pages: %s); at the end %s\n", outcome, qPrintable(last),
                qPrintable(turnText(worstTurn)), lastPages, qPrintable(turnText(lastTurn)), qPrintable(endMemory));
    std::printf("pagefuzz: %d Qt warnings; %d UI turns over %d ms; %d pages never ended; %d views stopped without "
                "telling an end; %d ends shown and told apart; %d page processes past their bound by over %d %% for "
                "%d s; %d rests with the app's PSS over %.0f MB past its first\n",
                warnings, turnsOverLimit, turnLimit, counts.stalled, counts.idle, counts.untold, counts.overBound,
                PageFuzzer::kOverBoundPercent, PageFuzzer::kOverBoundMs / 1000, appGrowths, mostGrowthMb);
    if (quitting)
        std::printf("pagefuzz: %lld ms from the quit to the end of main\n", (long long)QuitDeadline::elapsedMs());
    std::fflush(stdout);
    return status;
}
