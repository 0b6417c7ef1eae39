/*
 * Shows whether a passcode exists and opens the shared passcode screen to change that. A tap on
 * the switch or the edit row only opens a screen; when it closes, the lock calls
 * passcodeViewControllerWasDismissed and refreshUI reads the stored state again.
 * m_switchPrivateCancelHuitan lets handleSwitchEvent tell a change made by refreshUI from one made
 * by the user.
 */
#include "LTHDemoViewController.h"

#include "account/MeRows.h"

#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/Styles.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"

LTHDemoViewController::LTHDemoViewController(QObject *parent) : RootViewController(parent) { }

LTHDemoViewController::~LTHDemoViewController() = default;

void LTHDemoViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    // The lock is shared by the whole app, so the page must register itself to hear when a
    // passcode screen closes.
    LTHPasscodeLock::sharedUser()->setDelegate(this);

    const style::FormRow st;
    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent scrolling
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    RowStacker rows(scrolling.content, width, st.inset);
    rows.skip(st.margin);
    rows.hairline(st.lineColor);

    ui::View *lock = MeRows::row(rows, QStringLiteral("隐私保护"));
    ui::Switch *control = MeRows::rowSwitch(lock);
    control->onValueChanged([this] { handleSwitchEvent(); });
    m_switchPrivate = control;

    // The row gets no text of its own; its caption is a separate label, kept so that refreshUI can
    // recolour it.
    ui::View *edit = MeRows::row(rows, QString());
    m_editPasscodeLabel = MeRows::caption(edit, QStringLiteral("修改隐私保护密码"), st.inset, width - 2 * st.inset);
    m_editPasscodeLabel->setTextColor(Function::getColorForFaint());
    MeRows::arrow(edit);
    m_editPasscodeButton = MeRows::cover(edit, [this] { handleEditPasscodeButtonClickEvent(); });
    rows.skip(st.margin);
    rows.finish(scrolling.scrollView);

    // Runs last because it works on the three controls created above.
    refreshUI();
}

void LTHDemoViewController::refreshUI()
{
    const bool exists = LTHPasscodeLock::doesPasscodeExist();
    // Moving the switch from here reports one change, which is swallowed.
    if (m_switchPrivate && m_switchPrivate->isOn() != exists) {
        // The flag is set before the move, since the change may be reported during the call
        // itself. The comparison above matters as well: if the switch did not move, no report
        // would come, and the flag would swallow the user's next tap.
        m_switchPrivateCancelHuitan = true;
        m_switchPrivate->setOnAnimated(exists, true);
    }
    if (m_editPasscodeLabel)
        m_editPasscodeLabel->setTextColor(exists ? Function::getColorForTitle2() : Function::getColorForFaint());
    if (m_editPasscodeButton)
        m_editPasscodeButton->setEnabled(exists);
}

void LTHDemoViewController::passcodeViewControllerWasDismissed()
{
    refreshUI();
}

void LTHDemoViewController::handleSwitchEvent()
{
    if (m_switchPrivateCancelHuitan) {
        m_switchPrivateCancelHuitan = false;
        return;
    }
    // The switch already stands in its new position here, so "on" means the user wants a passcode.
    // If the screen then closes with none stored, refreshUI finds the switch on but no passcode,
    // and moves it back.
    if (m_switchPrivate && m_switchPrivate->isOn())
        showLockViewForEnablingPasscode();
    else
        showLockViewForTurningPasscodeOff();
}

void LTHDemoViewController::handleEditPasscodeButtonClickEvent()
{
    showLockViewForChangingPasscode();
}

void LTHDemoViewController::showLockViewForEnablingPasscode()
{
    LTHPasscodeLock::sharedUser()->showForEnablingPasscodeInViewController(this);
}

void LTHDemoViewController::showLockViewForChangingPasscode()
{
    LTHPasscodeLock::sharedUser()->showForChangingPasscodeInViewController(this);
}

void LTHDemoViewController::showLockViewForTurningPasscodeOff()
{
    LTHPasscodeLock::sharedUser()->showForTurningOffPasscodeInViewController(this);
}
