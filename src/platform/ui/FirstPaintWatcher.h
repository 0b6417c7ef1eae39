// Tells once, on the turn after it, that a window has first painted: a
// top-level, or a phone window held in one. Any widget of the window counts: an opaque screen covering the window spares
// the window its own paint. Gone with its parent, it tells nothing.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace ui {

class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QWidget *window, std::function<void()> painted, QObject *parent);
    ~FirstPaintWatcher() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopWatching();

    QPointer<QWidget> m_window;
    std::function<void()> m_painted;
    bool m_watching = false;
};

} // namespace ui
