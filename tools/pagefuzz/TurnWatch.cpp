#include "TurnWatch.h"

#include <pthread.h>

#include <chrono>
#include <cstdio>

namespace pagefuzz {

namespace {

constexpr int kBeatMs = 5;

qint64 nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QString joined(const QString &before, const QString &after)
{
    if (before == after || before.isEmpty())
        return after;
    return after.isEmpty() ? before : before + QStringLiteral(" -> ") + after;
}

} // namespace

TurnWatch::TurnWatch(std::function<QString()> pagesUnderWay, int limitMs)
    : m_pagesUnderWay(std::move(pagesUnderWay)), m_limitMs(limitMs)
{
    // The clock of the thread this is made on, readable from the watcher.
    if (pthread_getcpuclockid(pthread_self(), &m_screenClock) != 0)
        m_screenClock = CLOCK_THREAD_CPUTIME_ID;
    m_heartbeat.setTimerType(Qt::PreciseTimer);
    m_heartbeat.setInterval(kBeatMs);
    connect(&m_heartbeat, &QTimer::timeout, this, &TurnWatch::beat);
}

TurnWatch::~TurnWatch()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_all();
    if (m_watcher.joinable())
        m_watcher.join();
}

void TurnWatch::start()
{
    m_pagesAtLastBeat = m_pagesUnderWay();
    m_lastBeatNs = threadCpuNs() - s_harnessNs.load();
    m_heartbeat.start();
    if (m_screenClock != CLOCK_THREAD_CPUTIME_ID)
        m_watcher = std::thread([this] { watch(); });
}

qint64 TurnWatch::threadCpuNs()
{
    return nanoseconds(CLOCK_THREAD_CPUTIME_ID);
}

qint64 TurnWatch::screenCpuNs() const
{
    const qint64 now = nanoseconds(m_screenClock);
    const qint64 harnessFrom = s_harnessFromNs.load();
    return now - s_harnessNs.load() - (harnessFrom >= 0 ? now - harnessFrom : 0);
}

void TurnWatch::noteEvent(const QObject *receiver, int type, qint64 cpuNs, const char *step)
{
    if (cpuNs <= s_longestEventNs)
        return;
    s_longestEventNs = cpuNs;
    const QString name = receiver->objectName();
    s_longestEvent = QStringLiteral("event %1 to %2 \"%3\"")
                         .arg(type)
                         .arg(QLatin1String(receiver->metaObject()->className()), name);
    if (name == QLatin1String("screen turns"))
        s_longestEvent += QStringLiteral(" (%1)").arg(QLatin1String(step));
}

void TurnWatch::beat()
{
    const qint64 now = threadCpuNs() - s_harnessNs.load();
    const qint64 spent = now - m_lastBeatNs.exchange(now);
    const qint64 longestEventNs = std::exchange(s_longestEventNs, 0);
    const QString pages = m_pagesUnderWay();
    if (spent > m_worstSinceLast.cpuNs || spent > m_limitMs * qint64(1000000)) {
        const Turn turn{spent, joined(m_pagesAtLastBeat, pages)};
        if (spent > m_worstSinceLast.cpuNs)
            m_worstSinceLast = turn;
        if (spent > m_worst.cpuNs)
            m_worst = turn;
        if (spent > m_limitMs * qint64(1000000)) {
            ++m_overLimit;
            std::fprintf(stderr,
                         "pagefuzz: FAILED: a UI turn took %lld ms of CPU (over %d); pages under way: %s; its "
                         "longest %s, %lld ms\n",
                         (long long)(spent / 1000000), m_limitMs, qPrintable(turn.pages), qPrintable(s_longestEvent),
                         (long long)(longestEventNs / 1000000));
            std::fflush(stderr);
        }
    }
    m_pagesAtLastBeat = pages;
}

TurnWatch::Turn TurnWatch::takeWorstSinceLast()
{
    return std::exchange(m_worstSinceLast, Turn());
}

void TurnWatch::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    qint64 toldOf = -1; // the beat whose turn was said to be long
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; })) {
        const qint64 beatNs = m_lastBeatNs.load();
        if (beatNs < 0 || beatNs == toldOf)
            continue;
        const qint64 spent = screenCpuNs() - beatNs;
        if (spent > m_limitMs * qint64(1000000)) {
            toldOf = beatNs;
            std::fprintf(stderr, "pagefuzz: a UI turn is past %d ms of CPU and still going; pages under way: %s\n",
                         m_limitMs, qPrintable(m_pagesUnderWay()));
            std::fflush(stderr);
        }
    }
}

} // namespace pagefuzz
