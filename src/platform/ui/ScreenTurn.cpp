/*
 * Keeps one queue of raw ScreenTurn pointers for the whole program and a zero-interval timer that
 * runs the front step on each timeout. A turn's m_asked is true exactly while it stands in that
 * queue, which stops duplicates and tells cancel whether there is anything to remove. Queue and
 * flags have no lock, so use them on the application's thread only.
 */
#include "ScreenTurn.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace ui {

// The steps waiting, in the order asked, and the timer that runs the first
// one each pass of the screen's loop. Made with the application's first ask,
// gone with the application.
class ScreenTurns
{
public:
    static void ask(ScreenTurn *turn)
    {
        Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
        waiting().push_back(turn);
        QTimer *runner = timer();
        if (runner && !runner->isActive())
            runner->start();
    }

    static void cancel(ScreenTurn *turn)
    {
        std::deque<ScreenTurn *> &queue = waiting();
        queue.erase(std::remove(queue.begin(), queue.end(), turn), queue.end());
    }

    static std::deque<ScreenTurn *> &waiting()
    {
        static std::deque<ScreenTurn *> queue;
        return queue;
    }

    static inline const char *s_lastRun = "";

private:
    static QTimer *timer()
    {
        // Becomes null when the application deletes the timer with its other children, so no
        // dangling pointer is handed out.
        static QPointer<QTimer> made;
        if (!made && QCoreApplication::instance()) {
            made = new QTimer(QCoreApplication::instance());
            made->setInterval(0);
            made->setObjectName(QStringLiteral("screen turns"));
            QObject::connect(made, &QTimer::timeout, [] { runOne(); });
        }
        return made;
    }

    static void runOne()
    {
        std::deque<ScreenTurn *> &queue = waiting();
        // The timer stops on the pass after the last step, so a step that asks again finds it
        // still running.
        if (queue.empty()) {
            if (QTimer *runner = timer())
                runner->stop();
            return;
        }
        ScreenTurn *turn = queue.front();
        queue.pop_front();
        // Cleared before the step runs, so the step can ask again and join the back of the queue.
        // The turn is not touched once the step has started.
        turn->m_asked = false;
        s_lastRun = turn->m_name;
        // A copy: the step may delete what owns its turn.
        const std::function<void()> step = turn->m_step;
        step();
    }
};

ScreenTurn::ScreenTurn(const char *name, std::function<void()> step) : m_name(name), m_step(std::move(step)) { }

ScreenTurn::~ScreenTurn()
{
    // Takes the pointer out of the queue, which would otherwise outlive the turn and be run.
    cancel();
}

void ScreenTurn::ask()
{
    if (m_asked)
        return;
    m_asked = true;
    ScreenTurns::ask(this);
}

void ScreenTurn::cancel()
{
    if (!m_asked)
        return;
    m_asked = false;
    ScreenTurns::cancel(this);
}

const char *ScreenTurn::lastRun()
{
    return ScreenTurns::s_lastRun;
}

int ScreenTurn::waiting()
{
    return int(ScreenTurns::waiting().size());
}

} // namespace ui
