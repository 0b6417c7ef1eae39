// A moment when nothing on the screen moves: no touch, key or wheel, and
// nothing drawn anew (no animation, transition, scroll or spinner) for a
// while. Work the screen's thread must do some time, in one long turn (the
// browser engine's start), waits for one, so she never sees it.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace ui {

class IdleMoment : public QObject
{
public:
    // Runs `action` once the screen has been still for `quietMs`, unless
    // `context` is gone by then.
    static void after(int quietMs, QObject *context, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    IdleMoment(int quietMs, QObject *context, std::function<void()> action);

    QTimer m_quiet;
    std::function<void()> m_action;
};

} // namespace ui
