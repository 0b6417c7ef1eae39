/*
 * Exercises the settings page and the passcode lock from the outside: a test puts values in the
 * settings store or the keychain, opens a page on a Stage, works its switches, buttons and alerts,
 * then reads back labels, stored values and scheduled notifications. Stored values come first,
 * because the pages take their starting state from them. In the alerts used here button 0 cancels
 * and button 1 confirms. The passcode tests go through the shared LTHPasscodeLock, which hands out
 * the screen now showing, and type into its text field. Reactions that may come after the call are
 * awaited with the QTRY macros.
 */
#include "TestRegistry.h"
#include "tst_MeHelpers.h"

#include "account/LTHDemoViewController.h"
#include "account/LTHPasscodeLock.h"
#include "account/MySetViewController.h"
#include "app/store/AFLocalImageCache.h"
#include "app/store/ClockFunction.h"
#include "platform/sys/Clock.h"
#include "shell/ZelvaraShell.h"

#include "platform/sys/Keychain.h"
#include "platform/sys/LocalNotification.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

#include <QDir>
#include <QFile>

using accounttest::Stage;
using accounttest::topAlert;

namespace {

// Gives the distinct alert actions now scheduled, sorted, so that a comparison depends neither on
// how many notifications share an action nor on the order they were scheduled in. Expected lists
// must be written in the same code-point order: "任务提醒" before "月经提醒".
QStringList scheduledActions()
{
    QStringList actions;
    for (const sys::LocalNotification &n : ui::Application::sharedApplication()->scheduledLocalNotifications())
        actions << n.alertAction;
    actions.removeDuplicates();
    actions.sort();
    return actions;
}

// Puts a file of the given number of bytes in the image cache's directory. The directory is made
// first, since opening a file for writing does not create missing folders. The QFile closes when
// the function ends, so a page opened afterwards can count the bytes. A failed QVERIFY leaves just
// this helper, not the test that called it.
void writeCacheFile(const QString &name, qint64 bytes)
{
    AFLocalImageCache cache;
    cache.createDirInCache(AFLocalImageCache::cacheDirectoryName());
    QFile file(cache.pathInCacheDirectory(AFLocalImageCache::cacheDirectoryName()) + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

} // namespace

class MeSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. Both keys are written by tests here: a leftover
    // kCloseClock would start the reminder switch off, and a leftover entry under the version
    // string would hide the rating dot too early.
    void init()
    {
        accounttest::resetStage();
        SaveData::removeValueFromSettingWithName(SaveData::kCloseClock);
        SaveData::removeValueFromSettingWithName(StaticData::getLocalVersion());
    }

    // The unit changes just past 1048576 bytes, not at it: 1048576 / 1024 still reads 1024.00K,
    // while one byte more is shown in megabytes as 1.00M. Two decimals are kept, so 1536 / 1024
    // gives 1.50K and zero gives 0.00K.
    void cacheSizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << qint64(0) << "0.00K";
        QTest::newRow("exactly one megabyte") << qint64(1048576) << "1024.00K";
        QTest::newRow("one byte more") << qint64(1048577) << "1.00M";
        QTest::newRow("1.5 kilobytes") << qint64(1536) << "1.50K";
    }
    void cacheSizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(MySetViewController::sizeText(bytes), text);
    }

    void clearingTheCacheEmptiesItAndTheLabel()
    {
        // Written before the page exists, so that its label can start from it: 2048 / 1024 gives
        // 2.00K.
        writeCacheFile("a.jpg", 2048);
        auto *set = new MySetViewController;
        set->setTitle("设置");
        Stage stage(set);
        QCOMPARE(set->cacheSizeLabel()->text(), QString("2.00K"));
        zt::shoot(&stage.window, "me_settings");
        set->handleClearCacheButtonClickEvent();
        QCOMPARE(topAlert()->message(), QString("您确定要清空本地的图片缓存吗？"));
        // Button 0 declines, so the label must still show the old size; the question is then
        // raised afresh for the confirming press.
        topAlert()->pressButtonAtIndex(0);
        QCOMPARE(set->cacheSizeLabel()->text(), QString("2.00K"));
        set->handleClearCacheButtonClickEvent();
        topAlert()->pressButtonAtIndex(1);
        QCOMPARE(set->cacheSizeLabel()->text(), QString("0.00K"));
    }

    void theTipsComeBackAndNothingElseGoes()
    {
        // Each tip key is set first, so that its absence later proves a removal. kCloseClock is
        // the control value: it lives in the same store and must survive.
        for (const QString &key : SaveData::tipKeys())
            SaveData::setValueToSettingWithName(key, "ok");
        SaveData::setValueToSettingWithName(SaveData::kCloseClock, "ok");
        auto *set = new MySetViewController;
        Stage stage(set);
        set->handleOpenTipsButtonClickEvent();
        topAlert()->pressButtonAtIndex(1);
        for (const QString &key : SaveData::tipKeys())
            QVERIFY(!SaveData::hasValue(key));
        QVERIFY(SaveData::hasValue(SaveData::kCloseClock));
    }

    void theReminderSwitchAsksAndRebuildsTheReminders()
    {
        metest::logIn();
        // A period that began 20 days ago with a 28-day cycle puts the next start 28 - 20 = 8 days
        // from today, so its reminder lies ahead. Counting back from sys::Clock instead of naming
        // a date keeps this true on whatever day the test runs.
        SaveData::setValueToSettingWithName(SaveData::kMcLastData,
                                            sys::Clock::today().addDays(-20).toString("yyyy-MM-dd"));
        SaveData::setValueToSettingWithName(SaveData::kMcCycle, "28天");
        // Needs the login and the cycle values above to be stored already. The check that follows
        // proves that both kinds of reminder exist before the switch is touched; without it, a
        // shorter list later would not show that anything was removed.
        ClockFunction::rebuildWithUserState(*CurrentUser::state());
        const QStringList all = {"任务提醒", "月经提醒"};
        QCOMPARE(scheduledActions(), all);

        auto *set = new MySetViewController;
        Stage stage(set);
        ui::Switch *clock = set->switchClock();
        QVERIFY(clock->isOn());

        // Off, then "取消": the switch comes back, nothing changes, no second question.
        clock->setOn(false);
        QCOMPARE(topAlert()->message(), QString("关闭后你将无法收到所有任务的提醒通知，确定要关闭吗？"));
        topAlert()->pressButtonAtIndex(0);
        // Waited for, because the switch need not be back on when the button press returns. The
        // alert check comes after it, so that a question raised by the switch's own return would
        // be caught.
        QTRY_VERIFY(clock->isOn());
        QVERIFY(!topAlert());
        QVERIFY(!SaveData::hasValue(SaveData::kCloseClock));
        QCOMPARE(scheduledActions(), all);

        // Off and "确定": only the period reminder is left.
        clock->setOn(false);
        topAlert()->pressButtonAtIndex(1);
        QCOMPARE(SaveData::stringValue(SaveData::kCloseClock), QString("ok"));
        QCOMPARE(scheduledActions(), QStringList{"月经提醒"});

        // On again: every reminder is back.
        clock->setOn(true);
        QVERIFY(!SaveData::hasValue(SaveData::kCloseClock));
        QCOMPARE(scheduledActions(), all);
    }

    void aStoredCloseClockStartsTheSwitchOff()
    {
        // The key has to be there before the page is built, as the switch takes its first position
        // from it.
        SaveData::setValueToSettingWithName(SaveData::kCloseClock, "ok");
        auto *set = new MySetViewController;
        Stage stage(set);
        QVERIFY(!set->switchClock()->isOn());
    }

    void ratingTakesTheDotAwayForThisVersion()
    {
        auto *set = new MySetViewController;
        Stage stage(set);
        // The badge is present at first because init has removed the entry for this version.
        // Tapping the review button stores "ok" under the version string itself, so a build with
        // another version string would find no entry under its own name.
        QVERIFY(set->appRankBadgeRootView());
        set->handleSoftReviewButtonClickEvent();
        QVERIFY(!set->appRankBadgeRootView());
        QCOMPARE(SaveData::stringValue(StaticData::getLocalVersion()), QString("ok"));
    }
};

// The passcode lock: its settings page, the passcode screen's modes and the
// lock shown when the app leaves and returns.
class PasscodeLockTest : public QObject
{
    Q_OBJECT
private slots:
    // Without a stored passcode the lock counts as off, so removing the entry gives each test the
    // same start. Tests that need a code store one themselves, before they open a page.
    void init()
    {
        accounttest::resetStage();
        sys::Keychain::deletePassword(LTHPasscodeViewController::kService, LTHPasscodeViewController::kPasscodeAccount);
    }

    // Walks through a failed pair and then a good one: 1234 followed by 4321 starts over, 1234
    // twice stores the code. No passcode may exist until two entries agree.
    void turningTheLockOnTakesTwoEqualEntries()
    {
        Opened o;
        QVERIFY(!o.page->switchPrivate()->isOn());
        QVERIFY(!o.page->editPasscodeButton()->isEnabled());
        o.page->switchPrivate()->setOn(true);
        LTHPasscodeViewController *screen = shown(LTHPasscodeViewController::Mode::Enabling);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QString("启用隐私保护"));
        QCOMPARE(screen->enterPasscodeLabel()->text(), QString("输入你的密码"));
        // A fifth digit is refused.
        QCOMPARE(accounttest::type(screen->passcodeTextField(), "12345"), QString("1234"));
        // The new prompt and the emptied field are both awaited before more typing. The field
        // takes four digits at most, so digits typed while 1234 still stood there would not make
        // up the second entry.
        QTRY_COMPARE(screen->enterPasscodeLabel()->text(), QString("再次输入你的密码"));
        QTRY_COMPARE(screen->passcodeTextField()->text(), QString());
        accounttest::type(screen->passcodeTextField(), "4321");
        QTRY_COMPARE(screen->failedAttemptLabel()->text(), QString("两次密码不一致。重新设定。"));
        // A mismatch goes back to the first step, not to the second: the earlier 1234 no longer
        // counts and has to be entered again.
        QCOMPARE(screen->enterPasscodeLabel()->text(), QString("输入你的密码"));
        QVERIFY(!LTHPasscodeLock::doesPasscodeExist());
        zt::shoot(&o.stage.window, "passcode_screen");

        accounttest::type(screen->passcodeTextField(), "1234");
        QTRY_COMPARE(screen->enterPasscodeLabel()->text(), QString("再次输入你的密码"));
        QTRY_COMPARE(screen->passcodeTextField()->text(), QString());
        accounttest::type(screen->passcodeTextField(), "1234");
        QTRY_VERIFY(LTHPasscodeLock::doesPasscodeExist());
        QTRY_VERIFY(!LTHPasscodeLock::sharedUser()->currentScreen());
        // Only the salted hash is kept: it checks, it does not read back.
        QVERIFY(sys::Keychain::verifyPassword("1234", LTHPasscodeViewController::kService,
                                              LTHPasscodeViewController::kPasscodeAccount));
        QCOMPARE(sys::Keychain::passwordForService(LTHPasscodeViewController::kService,
                                                   LTHPasscodeViewController::kPasscodeAccount),
                 QString());
        // The page underneath picks up the new code by itself, without being opened again.
        QTRY_VERIFY(o.page->switchPrivate()->isOn());
        QVERIFY(o.page->editPasscodeButton()->isEnabled());
        QCOMPARE(o.page->editPasscodeLabel()->textColor(), Function::getColorForTitle2());
    }

    // The switch has already moved when the screen comes up, so a cancel has to move it back;
    // otherwise it would read on while no passcode exists.
    void cancellingTheFirstEntryPutsTheSwitchBack()
    {
        Opened o;
        o.page->switchPrivate()->setOn(true);
        LTHPasscodeViewController *screen = shown(LTHPasscodeViewController::Mode::Enabling);
        QVERIFY(screen);
        screen->cancel();
        QTRY_VERIFY(!o.page->switchPrivate()->isOn());
        QVERIFY(!LTHPasscodeLock::sharedUser()->currentScreen());
        QVERIFY(!LTHPasscodeLock::doesPasscodeExist());
    }

    // Wrong codes raise the count shown, to 1 and then 2, and leave the prompt at the old code.
    // After two misses the right code is still accepted, and the new one is then asked for twice,
    // as when enabling.
    void aWrongCurrentCodeIsCountedAndTheChangeKeepsAsking()
    {
        storePasscode("1234");
        Opened o;
        QVERIFY(o.page->switchPrivate()->isOn());
        o.page->handleEditPasscodeButtonClickEvent();
        LTHPasscodeViewController *screen = shown(LTHPasscodeViewController::Mode::Changing);
        QVERIFY(screen);
        QCOMPARE(screen->enterPasscodeLabel()->text(), QString("输入你的原密码"));
        for (int i = 1; i <= 2; ++i) {
            accounttest::type(screen->passcodeTextField(), "0000");
            QTRY_COMPARE(screen->failedAttemptLabel()->text(), QString("%1 密码错误").arg(i));
            QCOMPARE(screen->enterPasscodeLabel()->text(), QString("输入你的原密码"));
        }
        accounttest::type(screen->passcodeTextField(), "1234");
        QTRY_COMPARE(screen->enterPasscodeLabel()->text(), QString("输入你的新密码"));
        QTRY_COMPARE(screen->passcodeTextField()->text(), QString());
        accounttest::type(screen->passcodeTextField(), "5678");
        QTRY_COMPARE(screen->enterPasscodeLabel()->text(), QString("再次输入你的新密码"));
        QTRY_COMPARE(screen->passcodeTextField()->text(), QString());
        accounttest::type(screen->passcodeTextField(), "5678");
        QTRY_VERIFY(!LTHPasscodeLock::sharedUser()->currentScreen());
        // Both directions matter: the new code must check and the old one must have stopped
        // checking, which shows that the entry was replaced.
        QVERIFY(verifies("5678"));
        QVERIFY(!verifies("1234"));
    }

    // Tried twice: first cancelled, where the stored code and the switch must stay, then with the
    // code entered, which deletes it and disables the change button.
    void turningTheLockOffNeedsTheCode()
    {
        storePasscode("2468");
        Opened o;
        o.page->switchPrivate()->setOn(false);
        LTHPasscodeViewController *screen = shown(LTHPasscodeViewController::Mode::TurningOff);
        QVERIFY(screen);
        screen->cancel();
        QTRY_VERIFY(o.page->switchPrivate()->isOn());
        QVERIFY(LTHPasscodeLock::doesPasscodeExist());

        o.page->switchPrivate()->setOn(false);
        // Fetched again, as the pointer from the first round belongs to the screen that was
        // cancelled.
        screen = shown(LTHPasscodeViewController::Mode::TurningOff);
        accounttest::type(screen->passcodeTextField(), "2468");
        QTRY_VERIFY(!LTHPasscodeLock::doesPasscodeExist());
        QTRY_VERIFY(!o.page->switchPrivate()->isOn());
        QVERIFY(!o.page->editPasscodeButton()->isEnabled());
    }

    void leavingAndReturningShowsTheLockOnceUntilTheCodeOpensIt()
    {
        storePasscode("1357");
        // The app delegate gets its lock through this static setter, so it is set before the
        // resign and foreground calls below. The setting outlives the delegate object, which is
        // why the test ends by putting it back to null.
        ZelvaraAppDelegate::setPasscodeLock(std::make_shared<SharedPasscodeLock>());
        auto *home = new accounttest::PlainScreen;
        Stage stage(home);
        ZelvaraAppDelegate delegate;
        ui::Application *app = ui::Application::sharedApplication();
        delegate.applicationWillResignActive(app);
        delegate.applicationWillEnterForeground(app);
        LTHPasscodeLock *lock = LTHPasscodeLock::sharedUser();
        QVERIFY(lock->isShowingLockScreen());
        // Asked again while it shows, it does not show a second one.
        LTHPasscodeViewController *first = lock->currentLockScreen();
        lock->showLockScreen();
        QCOMPARE(lock->currentLockScreen(), first);
        LTHPasscodeViewController *screen = lock->currentLockScreen();
        QVERIFY(screen);
        // The lock's view is a direct child of the window, not a part of the home page beneath it.
        QCOMPARE(screen->view()->parentWidget(), &stage.window);
        zt::shoot(&stage.window, "lock_screen");
        // No way out but the code.
        screen->cancel();
        QVERIFY(lock->isShowingLockScreen());
        accounttest::type(screen->passcodeTextField(), "0000");
        QTRY_COMPARE(screen->failedAttemptLabel()->text(), QString("1 密码错误"));
        // A miss is counted but does not bar the way: the stored 1357 still opens the lock
        // afterwards.
        accounttest::type(screen->passcodeTextField(), "1357");
        QTRY_VERIFY(!lock->isShowingLockScreen());
        ZelvaraAppDelegate::setPasscodeLock(nullptr);
    }

private:
    // Puts the passcode settings page on a stage. A passcode meant to exist must be stored before
    // this is constructed, as the switch shows the state found then.
    struct Opened
    {
        Opened() : page(new LTHDemoViewController), stage(page)
        {
            page->setTitle("隐私保护");
            accounttest::settle();
        }
        // Must stay declared before stage: members are initialised in declaration order, and stage
        // is built from page. The QPointer turns null if the controller is destroyed, instead of
        // dangling.
        QPointer<LTHDemoViewController> page;
        Stage stage;
    };

    // Returns null both when no screen is up and when it is in another mode, so one QVERIFY on the
    // result covers the two. The result of view() is dropped: the call is there so that the view
    // exists before a test reads its labels or types.
    static LTHPasscodeViewController *shown(LTHPasscodeViewController::Mode mode)
    {
        LTHPasscodeViewController *screen = LTHPasscodeLock::sharedUser()->currentScreen();
        if (!screen || screen->mode() != mode)
            return nullptr;
        screen->view();
        return screen;
    }
    // Stores the code in check-only form, under the same service and account that the passcode
    // screen uses.
    static void storePasscode(const QString &code)
    {
        QVERIFY(sys::Keychain::setCheckOnlyPassword(code, LTHPasscodeViewController::kService,
                                                    LTHPasscodeViewController::kPasscodeAccount));
    }
    // Asks the keychain to check a code, since a check-only entry cannot be read back and
    // compared.
    static bool verifies(const QString &code)
    {
        return sys::Keychain::verifyPassword(code, LTHPasscodeViewController::kService,
                                             LTHPasscodeViewController::kPasscodeAccount);
    }
};

// The classes carry Q_OBJECT inside a .cpp file, so moc's output has to be included here, after
// their definitions.
ZELVARA_TEST(MeSettingsTest)
ZELVARA_TEST(PasscodeLockTest)
#include "tst_MeSettings.moc"
