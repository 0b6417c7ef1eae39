// What a user feels of a run: how long each turn of the screen's thread
// holds it. A turn runs from the moment the thread's event loop comes back
// from waiting for events to the moment it waits again (the glib loop's
// poll, where Qt's loop waits); it is timed on the thread's held clock
// (HeldClock: the wall clock less the time the thread waited for a CPU), so
// a lock wait or a blocking call counts and a busy machine does not. A
// thread of its own reads the same clock meanwhile, so a turn that never
// ends is named while it runs. The fuzz's own work on that thread (making a
// page's markup, reading the processes' memory) is left out.
#pragma once

#include "HeldClock.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace pagefuzz {

class TurnWatch : public QObject
{
public:
    struct Turn
    {
        qint64 heldNs = 0;
        QString pages; // the pages under way when it began and ended
    };

    // Made on the screen's thread. `pagesNow` is asked there as each turn
    // begins and ends (keep it cheap); `pagesFromAnyThread` by the watcher.
    // A turn held past `limitMs` is said on stderr and counted.
    TurnWatch(std::function<QString()> pagesNow, std::function<QString()> pagesFromAnyThread, int limitMs);
    ~TurnWatch() override;

    void start();
    // The longest turn since the last call, and of the whole run.
    Turn takeWorstSinceLast();
    const Turn &worst() const { return m_worst; }
    int turnsOverLimit() const { return m_overLimit; }
    int limitMs() const { return m_limitMs; }
    qint64 turns() const { return m_turns; }
    // How turns are told apart, and whether run-queue waits are taken off.
    QString method() const;

    // Runs `work` on the screen's thread without counting it in the turn it
    // falls in.
    template <typename Work> static auto notTheApps(Work &&work)
    {
        TurnWatch *watch = s_instance.load();
        if (!watch || s_harnessFromNs.load() >= 0)
            return work();
        const qint64 from = watch->m_clock.nowNs();
        s_harnessFromNs = from;
        struct Leave
        {
            TurnWatch *watch;
            qint64 from;
            ~Leave()
            {
                s_harnessNs += watch->m_clock.nowNs() - from;
                s_harnessFromNs = -1;
            }
        } leave{watch, from};
        return work();
    }

    // An event the screen's thread handled at the top of its loop and the
    // wall time it took: a turn past the limit names its longest.
    // `receiver` as it was before the event (it may be gone, or going, after).
    static void noteEvent(const char *receiverClass, const QString &receiverName, int type, qint64 wallNs);
    // The same for a call the fuzz made to a web view ("~WebView", page 12).
    static void noteCall(const char *call, int page, qint64 wallNs);

private:
    static int watchedPoll(void *fds, unsigned count, int timeout);
    void turnBegins();
    void turnEnds();
    qint64 heldNs() const;
    void watch();

    const std::function<QString()> m_pagesNow;
    const std::function<QString()> m_pagesFromAnyThread;
    const int m_limitMs;
    HeldClock m_clock;
    bool m_onGlib = false;
    QString m_pagesAtStart;
    Turn m_worstSinceLast;
    Turn m_worst;
    int m_overLimit = 0;
    qint64 m_turns = 0;
    // The held clock, less the harness's work, when the turn under way
    // began; -1 while the loop waits.
    std::atomic<qint64> m_turnStartNs{-1};

    static inline std::atomic<TurnWatch *> s_instance{nullptr};
    // The harness's held time on the screen's thread so far.
    static inline std::atomic<qint64> s_harnessNs{0};
    // The held clock when the harness's work under way began, or -1.
    static inline std::atomic<qint64> s_harnessFromNs{-1};

    // The longest event of the turn under way (the screen's thread only).
    static inline qint64 s_longestEventNs = 0;
    static inline int s_longestEventType = 0;
    static inline const char *s_longestEventClass = "";
    static inline QString s_longestEventName;
    static inline qint64 s_longestCallNs = 0;
    static inline const char *s_longestCall = "";
    static inline int s_longestCallPage = -1;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watcher;
};

} // namespace pagefuzz
