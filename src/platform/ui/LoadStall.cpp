#include "LoadStall.h"

#include <QPointer>

namespace ui {

LoadStall::LoadStall(QObject *parent, Look ask, Work work, Told told)
    : QObject(parent), m_look(std::move(ask)), m_work(std::move(work)), m_told(std::move(told))
{
    connect(&m_timer, &QTimer::timeout, this, &LoadStall::look);
}

void LoadStall::begin()
{
    m_notAnswering = false;
    movedOn();
}

void LoadStall::movedOn()
{
    m_quiet.start();
    m_awaiting = false;
    ++m_load;
    m_looks = m_lastAnswered = 0;
    m_lastSize = -1;
    m_lastCpu = -1;
    m_unansweredLooks = 0;
    m_spentUnanswered = false;
    m_timer.start(std::max(1, m_stallMs / kLooksPerStall));
}

void LoadStall::stop()
{
    m_timer.stop();
    m_awaiting = false;
    ++m_load;
}

void LoadStall::awaitAnswer()
{
    if (!m_notAnswering)
        return;
    ++m_load;
    m_looks = m_lastAnswered = 0;
    m_awaiting = true;
    m_timer.start(std::max(1, m_stallMs / kLooksPerStall));
}

void LoadStall::look()
{
    ++m_totalLooks;
    const sys::ProcessWork work = m_work ? m_work() : sys::ProcessWork();
    const bool spent = m_lastCpu >= 0 && work.cpuTicks > m_lastCpu;
    m_lastCpu = work.cpuTicks;
    // Stopped from outside (a frozen process is no page's fault): it is
    // waited for however long.
    const bool frozen = work.state == 'T' || work.state == 't';
    // Running, waiting for a CPU or a disk: at work.
    const bool working = spent || work.state == 'R' || work.state == 'D';
    const bool unanswered = m_looks > m_lastAnswered;
    m_unansweredLooks = unanswered ? m_unansweredLooks + 1 : 0;
    // Whether it spent CPU time since its last answer (not while frozen).
    m_spentUnanswered = unanswered && !frozen && (m_spentUnanswered || spent);
    if (!m_awaiting) {
        // Busy on a look for less than a stall window, or frozen: the load
        // is being worked on.
        if (unanswered && (frozen || (working && m_unansweredLooks < kLooksPerStall)))
            m_quiet.start();
        if (m_unansweredLooks >= kLooksPerStall && m_spentUnanswered && !m_notAnswering) {
            m_notAnswering = true;
            if (m_told.notAnswering)
                m_told.notAnswering();
            return;
        }
        if (m_quiet.elapsed() >= m_stallMs) {
            stop();
            if (m_told.stalled)
                m_told.stalled();
            return;
        }
    }
    const quint64 load = m_load;
    const quint64 index = ++m_looks;
    const QPointer<LoadStall> self(this);
    m_look([self, load, index](qint64 size) {
        if (self)
            self->answer(load, index, size);
    });
}

void LoadStall::answer(quint64 load, quint64 index, qint64 size)
{
    if (load != m_load || index <= m_lastAnswered)
        return;
    // The document grown since the last answer is the load moving on.
    if (size >= 0 && m_lastSize >= 0 && size > m_lastSize)
        m_quiet.start();
    m_lastAnswered = index;
    m_lastSize = size;
    m_unansweredLooks = 0;
    m_spentUnanswered = false;
    if (std::exchange(m_notAnswering, false)) {
        if (m_awaiting)
            stop();
        if (m_told.answered)
            m_told.answered();
    }
}

} // namespace ui
