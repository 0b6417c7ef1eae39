#include "LoadStall.h"

#include <QPointer>

namespace ui {

LoadStall::LoadStall(QObject *parent, Look ask, std::function<void()> stalled)
    : QObject(parent), m_look(std::move(ask)), m_stalled(std::move(stalled))
{
    connect(&m_timer, &QTimer::timeout, this, &LoadStall::look);
}

void LoadStall::movedOn()
{
    m_quiet.start();
    ++m_load;
    m_looks = m_lastAnswered = 0;
    m_lastSize = -1;
    m_timer.start(std::max(1, m_stallMs / kLooksPerStall));
}

void LoadStall::stop()
{
    m_timer.stop();
    ++m_load;
}

void LoadStall::look()
{
    if (m_quiet.elapsed() >= m_stallMs) {
        stop();
        m_stalled();
        return;
    }
    // The document grown since the last answer is the load moving on.
    const quint64 load = m_load;
    const quint64 index = ++m_looks;
    const QPointer<LoadStall> self(this);
    m_look([self, load, index](qint64 size) {
        if (!self || load != self->m_load || index <= self->m_lastAnswered)
            return;
        if (size >= 0 && self->m_lastSize >= 0 && size > self->m_lastSize)
            self->m_quiet.start();
        self->m_lastAnswered = index;
        self->m_lastSize = size;
    });
}

} // namespace ui
