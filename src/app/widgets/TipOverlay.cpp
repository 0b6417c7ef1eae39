#include "app/widgets/TipOverlay.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegion>

#include <cmath>
#include <memory>

namespace TipOverlay {

namespace {

const char *const kCatcher = "_tipCatcher";

// Farther than this between press and release is a drag, not a tap.
constexpr qreal kTapSlop = 8;

// Sees the taps inside a tip's clear windows on their way to the screen
// beneath, and ends the tip after the screen has taken them.
class ClearWindowTaps : public QObject
{
public:
    ClearWindowTaps(QWidget *catcher, const QList<QRectF> &clear, std::function<void()> done)
        : QObject(catcher), m_catcher(catcher), m_clear(clear), m_done(std::move(done))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The second press of a quick double tap comes as a double click.
        QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonDblClick)
            type = QEvent::MouseButtonPress;
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) || !watched->isWidgetType())
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_catcher || !m_catcher->isVisible())
            return false;
        const QPointF global = mouse->globalPosition();
        if (type == QEvent::MouseButtonPress) {
            // Seen again for each parent the press is offered to: once is enough.
            if (!m_pressed || global != m_pressGlobal) {
                m_pressed = inClearWindow(global);
                m_pressGlobal = global;
            }
            return false;
        }
        if (!m_pressed)
            return false;
        m_pressed = false;
        const QPointF moved = global - m_pressGlobal;
        if (std::hypot(moved.x(), moved.y()) > kTapSlop || !inClearWindow(global))
            return false;
        // The screen takes the release first (a row opens), then the tip goes.
        QPointer<ClearWindowTaps> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->m_done)
                    self->m_done();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool inClearWindow(const QPointF &global) const
    {
        const QPointF local = m_catcher->mapFromGlobal(global);
        for (const QRectF &rect : m_clear)
            if (rect.contains(local))
                return true;
        return false;
    }

    QPointer<QWidget> m_catcher;
    QList<QRectF> m_clear;
    std::function<void()> m_done;
    bool m_pressed = false;
    QPointF m_pressGlobal;
};

} // namespace

QWidget *hostFor(ui::ViewController *screen)
{
    if (!screen)
        return nullptr;
    if (ui::TabBarController *tabs = screen->tabBarController())
        return tabs->view();
    if (ui::NavigationController *nav = screen->navigationController())
        return nav->view();
    return screen->view();
}

void present(QWidget *host, ui::View *overlay, std::function<void()> done, const QList<QRectF> &clear)
{
    if (!host || !overlay)
        return;
    if (auto *hostView = qobject_cast<ui::View *>(host))
        hostView->addSubview(overlay);
    else
        overlay->setParent(host);
    overlay->show();
    overlay->raise();
    // The tip only shows; a catcher laid over it takes the taps, except in
    // its clear windows, which it leaves to the screen.
    overlay->setUserInteractionEnabled(false);
    auto *catcher = new ui::Button(overlay->frame(), host);
    catcher->setBackgroundColor(Qt::transparent);
    if (!clear.isEmpty()) {
        QRegion taken(catcher->rect());
        for (const QRectF &rect : clear)
            taken -= rect.toAlignedRect();
        // An empty mask would be no mask at all: a tip clear all over takes nothing.
        if (taken.isEmpty())
            catcher->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        else
            catcher->setMask(taken);
    }
    // Called once, from the catcher or from a clear window, whichever is first.
    auto once = std::make_shared<std::function<void()>>(std::move(done));
    auto finish = [once] {
        if (!*once)
            return;
        const std::function<void()> action = std::move(*once);
        *once = nullptr;
        action();
    };
    catcher->onTouchUpInside(finish);
    if (!clear.isEmpty())
        new ClearWindowTaps(catcher, clear, finish);
    catcher->show();
    catcher->raise();
    overlay->setProperty(kCatcher, QVariant::fromValue<QObject *>(catcher));
    // A tip deleted by other means takes its catcher along.
    QObject::connect(overlay, &QObject::destroyed, catcher, [catcher] {
        catcher->hide();
        catcher->deleteLater();
    });
}

QList<QRectF> clearAllOver(const ui::View *overlay)
{
    return {QRectF(QPointF(0, 0), overlay->frame().size())};
}

void dismiss(QPointer<ui::View> &overlay)
{
    if (ui::View *tip = overlay.data()) {
        if (auto *catcher = qobject_cast<QWidget *>(tip->property(kCatcher).value<QObject *>())) {
            catcher->hide();
            catcher->deleteLater();
        }
        tip->hide();
        tip->deleteLater();
    }
    overlay = nullptr;
}

} // namespace TipOverlay
