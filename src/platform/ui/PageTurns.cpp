/*
 * Keeps one queue of callbacks for all owners and runs one per turn of the event loop, from a
 * timer with no delay. The static functions forward to one shared queue object, and the timer runs
 * only while something is queued, so an idle queue costs no wake-ups.
 */
#include "PageTurns.h"

#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace ui {

namespace {

class Turns : public QObject
{
public:
    Turns()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &Turns::next);
    }

    static Turns &instance()
    {
        // Never destroyed: a page's objects may go as the process ends.
        static Turns *turns = new Turns;
        return *turns;
    }

    void want(QObject *owner, std::function<void()> take)
    {
        Q_ASSERT(QThread::currentThread() == thread());
        for (const Piece &piece : std::as_const(m_queue))
            if (piece.owner == owner)
                return;
        m_queue.append({owner, std::move(take)});
        if (!m_timer.isActive())
            m_timer.start();
    }

    void drop(QObject *owner)
    {
        // Entries whose owner has since been destroyed go too: their pointer has become null.
        m_queue.removeIf([owner](const Piece &piece) { return piece.owner == owner || !piece.owner; });
        if (m_queue.isEmpty())
            m_timer.stop();
    }

private:
    struct Piece
    {
        QPointer<QObject> owner;
        std::function<void()> take;
    };

    // The first piece queued runs; it may queue more, or drop any.
    void next()
    {
        // Entries of destroyed owners are passed over without using up the turn.
        while (!m_queue.isEmpty()) {
            // Taken off before it runs, so the callback can queue its owner's next piece; still
            // listed, it would make want() turn that down.
            const Piece piece = m_queue.takeFirst();
            if (piece.owner) {
                piece.take();
                break;
            }
        }
        if (m_queue.isEmpty())
            m_timer.stop();
    }

    QTimer m_timer;
    QList<Piece> m_queue;
};

} // namespace

void PageTurns::want(QObject *owner, std::function<void()> take)
{
    Turns::instance().want(owner, std::move(take));
}

void PageTurns::drop(QObject *owner)
{
    Turns::instance().drop(owner);
}

} // namespace ui
