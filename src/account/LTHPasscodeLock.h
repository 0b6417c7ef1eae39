// The app's one passcode lock: it tells whether a passcode is set, shows the
// passcode screen modally to turn the lock on, change the code or turn it
// off, lays it over the whole window as the lock itself (never twice at
// once; the lock cannot be dismissed without the code), keeps the moment the
// app left, and covers the window while the app is in the background so its
// content does not show in the app switcher.
#pragma once

#include "account/LTHPasscodeViewController.h"

#include "platform/Owned.h"
#include "platform/ui/DelegatePointer.h"

#include <QObject>
#include <QPointer>

namespace ui {
class View;
}

// Told when a showing of the passcode screen has gone, however it ended.
class LTHPasscodeLockDelegate
{
public:
    virtual ~LTHPasscodeLockDelegate() = default;
    virtual void passcodeViewControllerWasDismissed() = 0;
};

class LTHPasscodeLock : public QObject
{
    Q_OBJECT
public:
    // Settings key of the lock delay in seconds (nothing writes it: 0).
    static inline const QString kTimerDurationKey = QStringLiteral("passcodeTimerDuration");

    static LTHPasscodeLock *sharedUser();

    static bool doesPasscodeExist();

    // Not owned; a destroyed QObject delegate is forgotten.
    LTHPasscodeLockDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LTHPasscodeLockDelegate *delegate) { m_delegate.set(delegate); }

    void showForEnablingPasscodeInViewController(ui::ViewController *over);
    void showForChangingPasscodeInViewController(ui::ViewController *over);
    void showForTurningOffPasscodeInViewController(ui::ViewController *over);
    // The lock over the key window; a modal showing is cancelled first.
    void showLockScreen();

    void saveTimerStartTime();
    double timerDuration() const;
    bool didPasscodeTimerEnd() const;

    // What is showing now (null when nothing).
    LTHPasscodeViewController *currentScreen() const { return m_screen.data(); }
    bool isShowingLockScreen() const;
    LTHPasscodeViewController *currentLockScreen() const { return m_lockScreen.get(); }
    ui::View *privacyCover() const { return m_cover.data(); }

private:
    LTHPasscodeLock();
    void showModal(LTHPasscodeViewController::Mode mode, ui::ViewController *over);
    void modalFinished();
    void lockFinished();
    void coverWindow();
    void uncoverWindow();

    ui::DelegatePointer<LTHPasscodeLockDelegate> m_delegate;
    QPointer<LTHPasscodeViewController> m_screen;
    QPointer<ui::ViewController> m_modal; // the navigation controller presented
    // The lock screen is laid over the window, not held by a container.
    platform::Owned<LTHPasscodeViewController> m_lockScreen;
    QPointer<ui::View> m_cover;
};
