/*
 * Tallies outstanding replies per object: add() raises the count, remove() lowers it, and reaching
 * zero emits drained().
 */
#include "PendingReplies.h"

#include <QCoreApplication>

namespace net {

PendingReplies::PendingReplies(QObject *parent) : QObject(parent) { }

PendingReplies *PendingReplies::instance()
{
    static PendingReplies *shared = new PendingReplies(QCoreApplication::instance());
    return shared;
}

int PendingReplies::count(const QObject *context) const
{
    return m_counts.value(context, 0);
}

void PendingReplies::add(QObject *context)
{
    if (!context)
        return;
    // The watch outlives a drained count, so a context that comes back is not connected twice.
    if (!m_watched.contains(context)) {
        // A destroyed context waits for nothing any more.
        m_watched.insert(context);
        connect(context, &QObject::destroyed, this, [this](QObject *gone) {
            m_counts.remove(gone);
            m_watched.remove(gone);
        });
    }
    ++m_counts[context];
}

void PendingReplies::remove(QObject *context)
{
    auto it = m_counts.find(context);
    if (it == m_counts.end())
        return;
    if (--it.value() > 0)
        return;
    // Erased before the signal, so a slot asking count() already sees 0.
    m_counts.erase(it);
    emit drained(context);
}

} // namespace net
