// The account's pale full-screen pages (the welcome pager, the passcode
// screen in its modal and lock forms) draw dark status-bar text over the
// app's light style, and give the app's style back when they go.
#include "TestRegistry.h"
#include "tst_AccountHelpers.h"

#include "account/DaoshiViewController.h"
#include "account/LTHPasscodeLock.h"
#include "account/LTHPasscodeViewController.h"
#include "platform/sys/Keychain.h"
#include "platform/ui/Animation.h"

#include <QTest>

using accounttest::PlainScreen;
using accounttest::Stage;

namespace {
// Three ways for a pale page to come up: pushed on the navigation stack, presented as a modal, or
// shown as the lock. One test body serves them, with a switch to open the page and a matching one
// to close it.
enum class Page { Pager, PasscodeModal, LockScreen };
} // namespace

// Lets Page travel through the test data table, which needs its column types known to Qt's
// meta-type system. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Page)

class PaleScreenStatusBarTest : public QObject
{
    Q_OBJECT
private slots:
    // Starts from the light style, so that the dark text seen later must come from the page; a
    // start from Default would pass without any change.
    void init()
    {
        accounttest::resetStage();
        ui::Application::sharedApplication()->setStatusBarStyle(ui::StatusBarStyle::LightContent);
    }
    // Qt Test runs this after a failed check too, so the code stored for the lock-screen row does
    // not reach a later test.
    void cleanup()
    {
        sys::Keychain::deletePassword(LTHPasscodeViewController::kService,
                                      LTHPasscodeViewController::kPasscodeAccount);
    }

    void darkStatusTextWhileAPalePageShows_data()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("welcome pager") << Page::Pager;
        QTest::newRow("passcode, modal") << Page::PasscodeModal;
        QTest::newRow("passcode, lock screen") << Page::LockScreen;
    }

    void darkStatusTextWhileAPalePageShows()
    {
        QFETCH(Page, page);
        ui::Application *app = ui::Application::sharedApplication();
        auto *home = new PlainScreen(QStringLiteral("启动"));
        Stage stage(home);
        QCOMPARE(app->statusBarStyle(), ui::StatusBarStyle::LightContent);
        LTHPasscodeLock *lock = LTHPasscodeLock::sharedUser();

        switch (page) {
        case Page::Pager: {
            auto *pager = new DaoshiViewController;
            pager->setHidesBottomBarWhenPushed(true);
            stage.nav->pushViewController(pager, false);
            break;
        }
        case Page::PasscodeModal:
            lock->showForEnablingPasscodeInViewController(home);
            QTRY_VERIFY(lock->currentScreen());
            break;
        case Page::LockScreen:
            // A code has to exist first, as entering it is what closes the lock again below.
            sys::Keychain::setCheckOnlyPassword(QStringLiteral("1357"), LTHPasscodeViewController::kService,
                                                LTHPasscodeViewController::kPasscodeAccount);
            lock->showLockScreen();
            QVERIFY(lock->isShowingLockScreen());
            break;
        }
        QTRY_COMPARE(app->statusBarStyle(), ui::StatusBarStyle::Default);
        zt::shoot(&stage.window, QStringLiteral("status_bar_on_%1").arg(QTest::currentDataTag()));

        switch (page) {
        case Page::Pager:
            stage.nav->popViewControllerAnimated(false);
            break;
        case Page::PasscodeModal:
            // Cancel is enough for the modal form. The lock screen stays up on a cancel, so its
            // case types the stored code instead.
            lock->currentScreen()->cancel();
            QTRY_VERIFY(!lock->currentScreen());
            break;
        case Page::LockScreen:
            accounttest::type(lock->currentLockScreen()->passcodeTextField(), QStringLiteral("1357"));
            QTRY_VERIFY(!lock->isShowingLockScreen());
            break;
        }
        // Compares with the style set in init, so a page that left its dark text behind would fail
        // here.
        QTRY_COMPARE(app->statusBarStyle(), ui::StatusBarStyle::LightContent);
    }
};

ZELVARA_TEST(PaleScreenStatusBarTest)
#include "tst_PaleScreenStatusBar.moc"
