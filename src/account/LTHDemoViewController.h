// The privacy-lock settings page (隐私保护): a switch that turns the
// passcode lock on or off and a row to change the code, both through the
// shared passcode screen. The page stores nothing itself; it shows what the
// keychain holds each time it loads and after every showing of that screen.
#pragma once

#include "account/LTHPasscodeLock.h"

#include "app/screens/RootViewController.h"

#include <QPointer>

#include "platform/ui/Switch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ui {
class Button;
class Label;
class Switch;
} // namespace ui

class LTHDemoViewController : public RootViewController,
                              public LTHPasscodeLockDelegate
{
    Q_OBJECT
public:
    explicit LTHDemoViewController(QObject *parent = nullptr);
    ~LTHDemoViewController() override;

    void viewDidLoad() override;

    void handleSwitchEvent();
    void handleEditPasscodeButtonClickEvent();
    void showLockViewForEnablingPasscode();
    void showLockViewForChangingPasscode();
    void showLockViewForTurningPasscodeOff();

    void passcodeViewControllerWasDismissed() override;

    ui::Switch *switchPrivate() const { return m_switchPrivate.data(); }
    ui::Label *editPasscodeLabel() const { return m_editPasscodeLabel.data(); }
    ui::Button *editPasscodeButton() const { return m_editPasscodeButton.data(); }

private:
    void refreshUI();

    QPointer<ui::Switch> m_switchPrivate;
    QPointer<ui::Label> m_editPasscodeLabel;
    QPointer<ui::Button> m_editPasscodeButton;
    bool m_switchPrivateCancelHuitan = false;
};
