#include "InteractionPause.h"

#include "Animation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>

#include <Qt>

#include <memory>

namespace ui {

namespace {

// Eats the presses that come during a pause, and their releases, at the
// application's door, so a tap sent straight to a widget is stopped too.
class PauseFilter : public QObject
{
public:
    int pauses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (pauses == 0)
                return false;
            m_eaten |= static_cast<QMouseEvent *>(event)->button();
            return true;
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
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

} // namespace

InteractionPause::InteractionPause()
{
    ++filter()->pauses;
}

InteractionPause::~InteractionPause()
{
    --filter()->pauses;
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
