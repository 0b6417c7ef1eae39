/*
 * Measures how long a thread runs between two waits for events, and reports a turn over the limit
 * on stderr. start() hooks the wait, through glib's poll function or the Qt dispatcher's signals;
 * the hooks call turnEnds() before it and turnBegins() after it. noteEvent() and noteCall() keep
 * the longest event and call of the turn under way for turnEnds() to print. A second thread reads
 * the turn's start to tell of a turn that is still going.
 */
#include "TurnWatch.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>

namespace pagefuzz {

namespace {

// The few glib calls the watch needs, found in the process (Qt's loop
// links glib): no build dependency on its headers.
using PollFunction = int (*)(void *fds, unsigned count, int timeout);
struct Glib
{
    void *(*defaultContext)() = nullptr;
    PollFunction (*pollFunction)(void *context) = nullptr;
    void (*setPollFunction)(void *context, PollFunction poll) = nullptr;

    bool found() const { return defaultContext && pollFunction && setPollFunction; }
};

Glib glib()
{
    Glib calls;
    // dlsym gives null for a symbol no loaded library has; found() tests for that, and start()
    // then uses the dispatcher's signals.
    calls.defaultContext = reinterpret_cast<void *(*)()>(dlsym(RTLD_DEFAULT, "g_main_context_default"));
    calls.pollFunction
        = reinterpret_cast<PollFunction (*)(void *)>(dlsym(RTLD_DEFAULT, "g_main_context_get_poll_func"));
    calls.setPollFunction
        = reinterpret_cast<void (*)(void *, PollFunction)>(dlsym(RTLD_DEFAULT, "g_main_context_set_poll_func"));
    return calls;
}

PollFunction g_glibPoll = nullptr;

QString joined(const QString &before, const QString &after)
{
    // A page there at both ends of a turn is named once; "a" then "b" gives "a -> b".
    if (before == after || before.isEmpty())
        return after;
    return after.isEmpty() ? before : before + QStringLiteral(" -> ") + after;
}

} // namespace

TurnWatch::TurnWatch(std::function<QString()> pagesNow, std::function<QString()> pagesFromAnyThread, int limitMs)
    : m_pagesNow(std::move(pagesNow)), m_pagesFromAnyThread(std::move(pagesFromAnyThread)), m_limitMs(limitMs)
{ }

TurnWatch::~TurnWatch()
{
    // The loop gets its own poll back before s_instance is cleared and the members go.
    if (m_onGlib) {
        const Glib calls = glib();
        calls.setPollFunction(calls.defaultContext(), g_glibPoll);
    }
    s_instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_all();
    // The thread uses the clock, the mutex and the callbacks, so it must have left watch() before
    // they are destroyed.
    if (m_watcher.joinable())
        m_watcher.join();
}

QString TurnWatch::method() const
{
    return QStringLiteral("%1, %2").arg(m_onGlib
                                            ? QStringLiteral("turns between the glib loop's polls")
                                            : QStringLiteral("turns between the dispatcher's awake and about-to-block"),
                                        m_clock.readsWaits() ? QStringLiteral("wall time less run-queue waits")
                                                             : QStringLiteral("wall time (no schedstat here)"));
}

void TurnWatch::start()
{
    s_instance = this;
    // Qt's main loop on Linux is glib's default context: its poll is where
    // the screen's thread waits for events, and nowhere else.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
    const Glib calls = glib();
    if (dispatcher && dispatcher->inherits("QEventDispatcherGlib") && calls.found()) {
        void *context = calls.defaultContext();
        // Saved before the replacement goes in, since watchedPoll() calls through it and the
        // destructor restores it.
        g_glibPoll = calls.pollFunction(context);
        calls.setPollFunction(context, &TurnWatch::watchedPoll);
        m_onGlib = true;
    } else if (dispatcher) {
        // Qt's own loop: about-to-block comes before its wait, awake at the
        // start of each pass (a little after the wait ends).
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TurnWatch::turnEnds, Qt::DirectConnection);
        connect(
            dispatcher, &QAbstractEventDispatcher::awake, this,
            [this] {
                // Awake can come again with no block in between; a turn already open keeps its
                // first start.
                if (m_turnStartNs.load() < 0)
                    turnBegins();
            },
            Qt::DirectConnection);
    }
    turnBegins();
    m_watcher = std::thread([this] { watch(); });
}

int TurnWatch::watchedPoll(void *fds, unsigned count, int timeout)
{
    TurnWatch *watch = s_instance.load();
    // A poll on another thread goes straight through and marks no turn.
    const bool screens = watch && QThread::currentThread() == watch->thread();
    if (screens)
        watch->turnEnds();
    const int ready = g_glibPoll(fds, count, timeout);
    if (screens)
        watch->turnBegins();
    return ready;
}

qint64 TurnWatch::heldNs() const
{
    // Harness time between two readings drops out of their difference: if the clock moves 80 ms
    // and s_harnessNs grows by 30, 50 were held.
    return m_clock.nowNs() - s_harnessNs.load();
}

void TurnWatch::turnBegins()
{
    m_pagesAtStart = m_pagesNow();
    s_longestEventNs = 0;
    s_longestEventName.clear();
    s_longestCallNs = 0;
    // Set last, so the time m_pagesNow() takes above is not charged to the turn.
    m_turnStartNs = heldNs();
}

void TurnWatch::turnEnds()
{
    // Taking the start also closes the turn, so a second end without a begin returns below.
    const qint64 start = m_turnStartNs.exchange(-1);
    if (start < 0)
        return;
    ++m_turns;
    const qint64 held = heldNs() - start;
    const qint64 limitNs = m_limitMs * qint64(1000000);
    // A turn over the limit goes on even if it is not the worst, to be counted and told: with a
    // limit of 100 ms and a worst of 300, one of 200 passes and one of 80 returns.
    if (held <= m_worstSinceLast.heldNs && held <= limitNs)
        return;
    const Turn turn{held, joined(m_pagesAtStart, m_pagesNow())};
    if (held > m_worstSinceLast.heldNs)
        m_worstSinceLast = turn;
    if (held > m_worst.heldNs)
        m_worst = turn;
    if (held > limitNs) {
        ++m_overLimit;
        // turnBegins() resets the call's length but not its name or page, so only a length above
        // zero shows they belong to this turn.
        const QString call = s_longestCallNs > 0 ? QStringLiteral("; its longest web view call %1 (page %2), %3 ms")
                                                       .arg(QLatin1String(s_longestCall))
                                                       .arg(s_longestCallPage)
                                                       .arg(s_longestCallNs / 1000000)
                                                 : QString();
        std::fprintf(stderr,
                     "pagefuzz: FAILED: a UI turn was held %lld ms (over %d); pages under way: %s; its longest "
                     "event %d to %s \"%s\", %lld ms%s\n",
                     (long long)(held / 1000000), m_limitMs, qPrintable(turn.pages), s_longestEventType,
                     s_longestEventClass, qPrintable(s_longestEventName), (long long)(s_longestEventNs / 1000000),
                     qPrintable(call));
        std::fflush(stderr);
    }
}

void TurnWatch::noteEvent(const char *receiverClass, const QString &receiverName, int type, qint64 wallNs)
{
    if (wallNs <= s_longestEventNs)
        return;
    s_longestEventNs = wallNs;
    s_longestEventType = type;
    // Only the pointer is kept, so the class name must stay valid until the turn's end prints it.
    s_longestEventClass = receiverClass;
    s_longestEventName = receiverName;
}

void TurnWatch::noteCall(const char *call, int page, qint64 wallNs)
{
    if (wallNs <= s_longestCallNs)
        return;
    s_longestCallNs = wallNs;
    s_longestCall = call;
    s_longestCallPage = page;
}

TurnWatch::Turn TurnWatch::takeWorstSinceLast()
{
    // Taking the worst resets it, so each take covers the turns ended since the one before;
    // m_worst is left as it is.
    return std::exchange(m_worstSinceLast, Turn());
}

void TurnWatch::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    qint64 toldOf = -1; // the turn said to be long
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; })) {
        const qint64 start = m_turnStartNs.load();
        // The start serves as the turn's identity: a long turn is told once, not every 20 ms.
        if (start < 0 || start == toldOf)
            continue;
        const qint64 now = m_clock.nowNs();
        const qint64 harnessFrom = s_harnessFromNs.load();
        // A harness span still open is not yet in s_harnessNs, so it is taken off here: start 0,
        // now 500 ms, 100 already counted and a span open since 450 give 350.
        const qint64 held = now - s_harnessNs.load() - (harnessFrom >= 0 ? now - harnessFrom : 0) - start;
        // A wait for a CPU under way is in schedstat only once it ends, so a
        // turn seen from here may look longer than it will be: only one past
        // twice the limit is said (a turn that does not end), and its own end
        // gives its true length.
        if (held > 2 * m_limitMs * qint64(1000000)) {
            toldOf = start;
            std::fprintf(stderr, "pagefuzz: a UI turn is held past %d ms and still going; pages under way: %s\n",
                         2 * m_limitMs, qPrintable(m_pagesFromAnyThread()));
            std::fflush(stderr);
        }
    }
}

} // namespace pagefuzz
