// What a user feels of a run: how long the screen's thread goes without
// coming back to its event loop. A heartbeat on that thread every 5 ms reads
// the thread's own CPU clock; what it spent between two beats is one turn
// (CPU, not wall time, so a busy machine does not make a turn long). A
// thread of its own reads the same clock meanwhile, so a turn that never
// ends is named while it runs. The fuzz's own work on that thread (making a
// page's markup) is the harness's, not the app's: it is left out.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>

namespace pagefuzz {

class TurnWatch : public QObject
{
public:
    struct Turn
    {
        qint64 cpuNs = 0;
        QString pages; // the pages under way when it began and ended
    };

    // Made on the screen's thread; `pagesUnderWay` is read from any thread.
    // A turn past `limitMs` of CPU is said on stderr and counted.
    TurnWatch(std::function<QString()> pagesUnderWay, int limitMs);
    ~TurnWatch() override;

    void start();
    // The longest turn since the last call, and of the whole run.
    Turn takeWorstSinceLast();
    const Turn &worst() const { return m_worst; }
    int turnsOverLimit() const { return m_overLimit; }
    int limitMs() const { return m_limitMs; }

    // Runs `work` on the screen's thread without counting its CPU in the
    // turn it falls in.
    template <typename Work> static auto notTheApps(Work &&work)
    {
        const qint64 from = threadCpuNs();
        s_harnessFromNs = from;
        struct Leave
        {
            qint64 from;
            ~Leave()
            {
                s_harnessNs += threadCpuNs() - from;
                s_harnessFromNs = -1;
            }
        } leave{from};
        return work();
    }

    static qint64 threadCpuNs();

    // An event the screen's thread handled at the top of its loop, and the
    // CPU it took: a turn past the limit names its longest.
    // `step`: the screen turn's step it ran, if it was one.
    static void noteEvent(const QObject *receiver, int type, qint64 cpuNs, const char *step);

private:
    void beat();
    void watch();
    qint64 screenCpuNs() const;

    const std::function<QString()> m_pagesUnderWay;
    const int m_limitMs;
    clockid_t m_screenClock{};
    QTimer m_heartbeat;
    QString m_pagesAtLastBeat;
    Turn m_worstSinceLast;
    Turn m_worst;
    int m_overLimit = 0;
    // The screen's CPU clock at its last beat, less the harness's work
    // until then (-1: not started).
    std::atomic<qint64> m_lastBeatNs{-1};
    // The harness's CPU on the screen's thread so far.
    static inline std::atomic<qint64> s_harnessNs{0};
    // The screen's CPU clock when the harness's work under way began, or -1:
    // the watcher leaves it out of a turn it sees running.
    static inline std::atomic<qint64> s_harnessFromNs{-1};

    // The longest event since the last beat (the screen's thread only).
    static inline qint64 s_longestEventNs = 0;
    static inline QString s_longestEvent;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watcher;
};

} // namespace pagefuzz
