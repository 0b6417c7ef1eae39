#include "FirstPaintWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ui {

FirstPaintWatcher::FirstPaintWatcher(QWidget *window, std::function<void()> painted, QObject *parent)
    : QObject(parent), m_window(window), m_painted(std::move(painted))
{
    if (!m_window || !m_painted)
        return;
    m_watching = true;
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaintWatcher::~FirstPaintWatcher()
{
    stopWatching();
}

void FirstPaintWatcher::stopWatching()
{
    if (!m_watching)
        return;
    m_watching = false;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool FirstPaintWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || !m_watching || !m_window)
        return QObject::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // The window's own widgets, also when it is held inside another
    // top-level (the launch screen's) rather than being one itself.
    if (widget && (widget == m_window.data() || m_window->isAncestorOf(widget))) {
        stopWatching();
        // The rest of the frame (the screen's own views) paints first.
        QTimer::singleShot(0, this, [this] {
            if (std::function<void()> painted = std::exchange(m_painted, {}))
                painted();
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
