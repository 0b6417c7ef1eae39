#include "InteractionPause.h"

#include "Animation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <Qt>

#include <memory>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Eats the presses that come during a pause, and their releases, at the
// application's door, so a tap sent straight to a widget is stopped too.
//
// A press is seen more than once: by the window first, then by each widget
// it is passed to, and the double click it makes comes after it. All of them
// go the way the first sight went, and so does the release: a pause that
// begins while the press is on its way (a field's focus bringing a sheet)
// must not stop it half way, or the watchers that saw it pressed (a scroll
// view's drag, the drag back) never see it let go, and take her next tap.
class PauseFilter : public QObject
{
public:
    int pauses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const Qt::MouseButton button = mouse->button();
            // Seen already while down: the same press (its time is the window's).
            const bool seen = (m_down & button) && mouse->timestamp() == m_pressTime;
            if (!seen) {
                m_down |= button;
                m_pressTime = mouse->timestamp();
                if (pauses > 0)
                    m_eaten |= button;
                else
                    m_eaten &= ~Qt::MouseButtons(button);
            }
            return m_eaten & button;
        }
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            m_down &= ~Qt::MouseButtons(button);
            if (!(m_eaten & button))
                return false;
            m_eaten &= ~Qt::MouseButtons(button);
            return true;
        }
        case QEvent::TouchBegin:
            return pauses > 0;
        default:
            return false;
        }
    }

private:
    // Buttons down, and the time of the last press among them.
    Qt::MouseButtons m_down;
    quint64 m_pressTime = 0;
    // Buttons whose press was eaten: their release goes too.
    Qt::MouseButtons m_eaten;
};

PauseFilter *filter()
{
    static PauseFilter *instance = [] {
        // Not the application's child: a pause may outlive it at exit.
        auto *made = new PauseFilter;
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(made);
        return made;
    }();
    return instance;
}

struct Waiter
{
    QPointer<QObject> context;
    std::function<void()> then;
};

std::vector<Waiter> &waiters()
{
    static std::vector<Waiter> list;
    return list;
}

bool g_flushQueued = false;

void flushLater(int ms)
{
    if (g_flushQueued || waiters().empty() || !QCoreApplication::instance())
        return;
    g_flushQueued = true;
    QTimer::singleShot(ms, QCoreApplication::instance(), [] {
        g_flushQueued = false;
        // A new move began meanwhile: its end is waited for too.
        if (InteractionPause::isActive())
            return;
        for (Waiter &waiter : std::exchange(waiters(), {}))
            if (waiter.context && waiter.then)
                waiter.then();
    });
}

} // namespace

void InteractionPause::whenOver(QObject *context, std::function<void()> then)
{
    waiters().push_back({context, std::move(then)});
    if (!isActive())
        flushLater(0);
}

InteractionPause::InteractionPause()
{
    ++filter()->pauses;
}

InteractionPause::~InteractionPause()
{
    if (--filter()->pauses == 0)
        flushLater(kAfterMs);
}

bool InteractionPause::isActive()
{
    return filter()->pauses > 0;
}

std::function<void()> InteractionPause::heldUntil(std::function<void()> finished)
{
    if (!Animation::isEnabled())
        return finished;
    auto pause = std::make_shared<InteractionPause>();
    return [pause, finished = std::move(finished)]() mutable {
        pause.reset();
        if (finished)
            finished();
    };
}

} // namespace ui
