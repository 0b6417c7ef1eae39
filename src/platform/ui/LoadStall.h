// When a web view's load has stopped moving on, and when its page no longer
// answers. A load moves on while its progress does, while its document
// grows (a long page is parsed and laid out for many seconds after its last
// byte came, its progress standing still meanwhile), and while its process
// works on a look it has not answered yet (a starved device, a long layout:
// the page's own thread is busy, not stalled). A page waiting on the network
// with nothing left to do answers at once and grows no more: stalled.
// A page that answers no look for a stall window while its process spends
// CPU time (a script that never yields) does not answer; one that works on
// a look no longer than that, or is stopped from outside, is working.
#pragma once

#include "platform/sys/EngineProcess.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace ui {

class LoadStall : public QObject
{
public:
    // Asks the page how far its document has come (`answer` with its
    // elements, or -1); may never answer.
    using Look = std::function<void(std::function<void(qint64 size)> answer)>;
    // What the page's process is doing now.
    using Work = std::function<sys::ProcessWork()>;

    struct Told
    {
        // The load has not moved on for a stall window.
        std::function<void()> stalled;
        // The page has not answered while its process worked.
        std::function<void()> notAnswering;
        // It answered again, after notAnswering.
        std::function<void()> answered;
    };

    LoadStall(QObject *parent, Look ask, Work work, Told told);

    // A new load began: nothing of the last one counts.
    void begin();
    // The load's progress moved on.
    void movedOn();
    // The load ended: no more looks, unless awaitAnswer() follows.
    void stop();
    // Looks on after the load ended, until the page answers one.
    void awaitAnswer();

    void setStallMs(int ms) { m_stallMs = ms; }
    // A stall is found within a third of a stall window past it.
    static constexpr int kLooksPerStall = 3;
    // Looks the load has made (tests wait on them, not on a time).
    quint64 looks() const { return m_totalLooks; }

private:
    void look();
    void answer(quint64 load, quint64 index, qint64 size);

    Look m_look;
    Work m_work;
    Told m_told;
    QTimer m_timer;
    QElapsedTimer m_quiet;
    int m_stallMs = 30000;
    // Looks of one load (movedOn() begins another) are counted; an answer
    // to a look older than the last answered is dropped.
    quint64 m_load = 0;
    quint64 m_looks = 0;
    quint64 m_lastAnswered = 0;
    quint64 m_totalLooks = 0;
    qint64 m_lastSize = -1;
    qint64 m_lastCpu = -1;
    // Looks in a row that found the last one unanswered, and whether the
    // process spent CPU time meanwhile.
    int m_unansweredLooks = 0;
    bool m_spentUnanswered = false;
    bool m_notAnswering = false;
    bool m_awaiting = false;
};

} // namespace ui
