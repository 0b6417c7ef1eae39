/*
 * Exercises signing in from the form down to the stored account, with a fake server and a fake
 * social service giving the answers. The screen tests push a login screen over an opener, queue
 * replies, press a button or call its handler, then poll until an alert, another screen or the tab
 * bar appears. The later tests skip the screen and call the account entry code directly, to see
 * whose settings survive a change of user. Settings, installed apps and the device profile are
 * shared by the whole process, so each test starts from a reset stage, and replies and installed
 * apps are set before the screen is built.
 */
#include "TestRegistry.h"
#include "tst_AccountHelpers.h"
#include "tst_AccountLock.h"

#include "account/AccountEntry.h"
#include "account/AddInfoViewController.h"
#include "account/ForgotPassword1ViewController.h"
#include "account/LoginViewController.h"
#include "account/RegisterViewController.h"
#include "app/server/AppConfiguration.h"
#include "app/util/Function.h"
#include "body/MCConfigViewController.h"
#include "shell/RootTabBarController.h"
#include "app/store/CurrentUser.h"
#include "app/store/OwnedSettings.h"
#include "app/store/SaveData.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollView.h"
#include "services/Services.h"

#include <QJsonObject>
#include <QTest>

using accounttest::PlainScreen;
using accounttest::Stage;
using accounttest::topAlert;

namespace {

// Password logins and social checks both go to this path. They differ only in their query items:
// username and password for the first, usid and platformname for the second.
const QString kLoginPath = QStringLiteral("/api/Mobile_Login");
// Asked after a ticket is stored. Its request count shows whether a login got as far as the
// refresh.
const QString kUserStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");

// The opener that asks for a reload when a login comes back.
class Opener : public PlainScreen,
               public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    // One object serves as both the screen underneath and the reload delegate, so a test can check
    // the pop and the callback against the same pointer.
    Opener() : PlainScreen(QStringLiteral("我")) { }
    bool reloadTheData(bool flag) override
    {
        // Flags are kept in call order, so comparing the list with {true} also proves that there
        // was exactly one call.
        reloads << flag;
        return true;
    }
    QList<bool> reloads;
};

// A login screen pushed over an opener, as the base screen's login() does.
struct Opened
{
    // The default argument is evaluated on each call, so every Opened gets a new opener. Pass one
    // in only when the test needs to look at it afterwards.
    explicit Opened(PlainScreen *opener = new PlainScreen(QStringLiteral("导视"))) : stage(opener)
    {
        login = new LoginViewController;
        login->setTitle(QStringLiteral("登录"));
        login->setHidesBottomBarWhenPushed(true);
        // Pushed without animation and then settled, so the login screen is on top and laid out
        // before a test touches its fields.
        stage.nav->pushViewController(login, false);
        accounttest::settle();
    }
    // The window's root once the app was entered, or null.
    RootTabBarController *tabs() const
    {
        // The cast gives null while the root is still the navigation stack, so tests can poll this
        // to wait for entry or check that it never happened.
        return qobject_cast<RootTabBarController *>(stage.window.rootViewController());
    }

    // The stage is set up first, because the constructor body pushes onto its navigation
    // controller.
    Stage stage;
    // A guarded pointer: it turns null when the screen is destroyed, which is how a test sees that
    // the old stack is really gone.
    QPointer<LoginViewController> login;
};

// The defaults describe user 10086 with ticket t-10086. Tests that must tell a stored value from
// these defaults pass their own pair, such as t-2 and 2.
QJsonObject loginContent(const QString &ticket = QStringLiteral("t-10086"), int userId = 10086)
{
    return QJsonObject{{"Ticket", ticket}, {"UserId", userId}};
}

// Nickname and avatar are the same for every platform, so only the usid and the platform name tell
// two accounts apart.
SocialAccount account(const QString &platform, const QString &usid)
{
    SocialAccount a;
    a.usid = usid;
    a.platformName = platform;
    a.userName = QStringLiteral("小Q");
    a.iconURL = QStringLiteral("http://127.0.0.1/avatar.png");
    return a;
}

ui::Button *registerItemButton(LoginViewController *login)
{
    // Takes the last of the right bar items and expects a button as its custom view. The result is
    // null if there are no items or the view is something else, so check it before use.
    const QList<ui::BarButtonItem *> items = login->navigationItem()->rightBarButtonItems();
    return items.isEmpty() ? nullptr : qobject_cast<ui::Button *>(items.last()->customView());
}

} // namespace

// Nickname and password: what is sent, what is stored, where the user goes.
class LoginPasswordTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every data row, not just once per test function, so each row gets a new server
    // with no routes or recorded requests from the row before.
    void init()
    {
        accounttest::resetStage();
        m_server = zt::FakeServices::serve();
    }
    // Qt Test calls this after a failed row too, whereas a failed check returns from the test
    // function at once. Teardown that must happen belongs here and not at the end of a test.
    void cleanup()
    {
        m_server.reset();
        accounttest::removeCountingLock();
    }

    // Qt Test pairs this with the test of the same name by its _data suffix. The password needs no
    // expected column, because it must arrive exactly as typed.
    void blanksLeaveTheNicknameButNotThePassword_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("sentName");

        // The nickname loses all four blanks, including the inner one, and becomes xiaomei. The
        // password " 12 34 " keeps its three.
        QTest::newRow("blanks before, inside and after") << "  xiao mei "
                                                         << " 12 34 "
                                                         << "xiaomei";
        QTest::newRow("only blanks") << "   "
                                     << "   "
                                     << "";
        // Only the plain blank goes: the ideographic space belongs to the name.
        QTest::newRow("ideographic space stays") << "小\u3000美 "
                                                 << "pw"
                                                 << "小\u3000美";
        QTest::newRow("empty fields are still sent") << ""
                                                     << ""
                                                     << "";
    }

    void blanksLeaveTheNicknameButNotThePassword()
    {
        QFETCH(QString, typedName);
        QFETCH(QString, typedPassword);
        QFETCH(QString, sentName);

        // A refusal is enough here, since only the request matters, and its alert marks the end of
        // the exchange.
        m_server->json("GET", kLoginPath, accounttest::refused({{"ErrorMessage", "密码错误，请重新输入。"}}));
        // Held before the click, so the reply cannot arrive before the test has seen the HUD.
        // Without this the check for a showing HUD would race with the answer.
        m_server->hold();
        Opened opened;
        accounttest::type(opened.login->username(), typedName);
        accounttest::type(opened.login->password(), typedPassword);
        opened.login->loginButton()->sendActionsForTouchUpInside();

        QVERIFY(m_server->waitForRequests(1));
        QVERIFY(opened.login->HUD()->isShowing());
        // A copy of the request, so it can be examined while the reply is still held back.
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, kLoginPath);
        // The exact count catches any extra parameter. The presence checks below are needed for
        // the empty rows, where a missing item and an empty value could look alike.
        QCOMPARE(request.queryItems.size(), 2);
        QVERIFY(request.hasQueryItem("username"));
        QVERIFY(request.hasQueryItem("password"));
        QCOMPARE(request.queryValue("username"), sentName);
        QCOMPARE(request.queryValue("password"), typedPassword);
        // A login is made without a ticket, so no Authorization header may go out with it.
        QVERIFY(!request.hasHeader("Authorization"));
        // Only now can the reply come in. The alert is awaited first, so the HUD is checked after
        // the answer was handled.
        m_server->release();
        QTRY_VERIFY(topAlert());
        QVERIFY(!opened.login->HUD()->isShowing());
    }

    void aConfirmedLoginStoresTheTicketRefreshesAndEntersTheApp()
    {
        // Both replies must be in place before the click, because the refresh follows the login
        // with no further input from the test.
        m_server->json("GET", kLoginPath, accounttest::ok(loginContent()));
        m_server->json("GET", kUserStatePath, accounttest::ok(accounttest::userStateContent(10086)));
        // Counts how often the passcode screen is shown, so that its absence can be checked at the
        // end.
        auto lock = accounttest::installCountingLock();
        Opened opened;
        accounttest::type(opened.login->username(), "演示用户");
        accounttest::type(opened.login->password(), "123456");
        opened.login->handleLoginButtonClickEvent();

        // Entering the app is the last step of the chain. Once the tab bar is the root, the ticket
        // must be stored and the refresh answered, so the checks on both need no waiting.
        QTRY_VERIFY(opened.tabs());
        QCOMPARE(SaveData::stringValue(SaveData::kTicket), QString("t-10086"));
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt(), 10086);
        // The refresh went out with the new ticket and its state is stored.
        QCOMPARE(m_server->requestCount(kUserStatePath), 1);
        QCOMPARE(m_server->requests(kUserStatePath).first().header("Authorization"), QByteArray("t-10086"));
        QVERIFY(SaveData::hasValue(SaveData::kUserState));
        // Entered by login: no passcode check, the old stack is gone.
        QTRY_VERIFY(opened.stage.nav.isNull());
        QTRY_VERIFY(opened.login.isNull());
        QCOMPARE(lock->shown, 0);
        QVERIFY(!topAlert());
    }

    void aRefusalShowsTheServersMessageAndKeepsBothFields()
    {
        m_server->json("GET", kLoginPath,
                       accounttest::refused({{"ErrorMessage", "密码错误，请重新输入。"}, {"ErrorType", 0}}));
        Opened opened;
        accounttest::type(opened.login->username(), "演示用户");
        accounttest::type(opened.login->password(), "654321");
        opened.login->handleLoginButtonClickEvent();

        QTRY_VERIFY(topAlert());
        // A refusal by the server is titled 提示 (notice), while a server fault is titled 错误
        // (error), as the fault test below expects.
        QCOMPARE(topAlert()->title(), QString("提示"));
        QCOMPARE(topAlert()->message(), QString("密码错误，请重新输入。"));
        QCOMPARE(topAlert()->buttonTitleAtIndex(0), QString("确定"));
        // Both fields keep their text, so the user can correct a typing mistake without starting
        // over.
        QCOMPARE(opened.login->username()->text(), QString("演示用户"));
        QCOMPARE(opened.login->password()->text(), QString("654321"));
        QVERIFY(!SaveData::hasValue(SaveData::kTicket));
        QVERIFY(!SaveData::hasValue(SaveData::kUserId));
        // No refresh may follow a refusal. Without a ticket there would be nothing to send it
        // with.
        QCOMPARE(m_server->requestCount(kUserStatePath), 0);
        QCOMPARE(opened.stage.nav->topViewController(), opened.login.data());
        QVERIFY(!opened.login->HUD()->isShowing());
    }

    // A success without a usable ticket is no login: nothing is stored, no
    // refresh goes out, the error shows and the user stays on the form.
    void aLoginReplyWithoutATextTicketStoresNothing_data()
    {
        // The user id is valid in every row, so only the ticket can be the reason for the
        // rejection. The number row shows that 10086 as a JSON number is not converted to text.
        QTest::addColumn<QJsonObject>("content");
        QTest::newRow("missing") << QJsonObject{{"UserId", 10086}};
        QTest::newRow("empty") << QJsonObject{{"Ticket", ""}, {"UserId", 10086}};
        QTest::newRow("a number") << QJsonObject{{"Ticket", 10086}, {"UserId", 10086}};
        QTest::newRow("null") << QJsonObject{{"Ticket", QJsonValue::Null}, {"UserId", 10086}};
    }

    void aLoginReplyWithoutATextTicketStoresNothing()
    {
        QFETCH(QJsonObject, content);
        m_server->json("GET", kLoginPath, accounttest::ok(content));
        // The refresh would succeed if it were asked for. A login wrongly accepted would therefore
        // enter the app and be counted, and not hide behind a second error.
        m_server->json("GET", kUserStatePath, accounttest::ok(accounttest::userStateContent(10086)));
        Opened opened;
        // The fields stay empty, which is fine here: empty values are still sent, and the reply
        // alone decides the outcome.
        opened.login->handleLoginButtonClickEvent();

        QTRY_VERIFY(topAlert());
        QVERIFY(!SaveData::hasValue(SaveData::kTicket));
        QVERIFY(!SaveData::hasValue(SaveData::kUserId));
        QCOMPARE(m_server->requestCount(kUserStatePath), 0);
        QCOMPARE(opened.stage.nav->topViewController(), opened.login.data());
        QVERIFY(!opened.tabs());
        QVERIFY(!opened.login->HUD()->isShowing());
    }

    void aServerFaultGoesToTheErrorDisplay()
    {
        // The body is HTML with status 500, so there is no server message to show and the alert
        // must carry the app's own text.
        m_server->route("GET", kLoginPath, zt::Reply::html("<h1>oops</h1>", 500));
        Opened opened;
        opened.login->handleLoginButtonClickEvent();
        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->title(), QString("错误"));
        QCOMPARE(topAlert()->message(), QString("服务器暂时无法响应，请稍后再试。"));
        QVERIFY(!SaveData::hasValue(SaveData::kTicket));
        QVERIFY(!opened.tabs());
    }

    void aFailedRefreshKeepsTheTicketAndTheScreen()
    {
        // Ticket and user id are stored before the refresh is answered, so a failure there leaves
        // the new values t-2 and 2 in place. Only the entry into the app depends on the refresh.
        m_server->json("GET", kLoginPath, accounttest::ok(loginContent("t-2", 2)));
        m_server->json("GET", kUserStatePath, accounttest::refused({{"ErrorMessage", "服务器忙"}}));
        Opened opened;
        opened.login->handleLoginButtonClickEvent();

        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->message(), QString("服务器忙"));
        QCOMPARE(SaveData::stringValue(SaveData::kTicket), QString("t-2"));
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt(), 2);
        QVERIFY(!opened.tabs());
        QCOMPARE(opened.stage.nav->topViewController(), opened.login.data());
    }

    // With back set, the same successful login returns to the opener and does not replace the
    // window's root. The refresh still needs its reply, and the ticket is stored as usual.
    void withBackTheOpenerReloadsAndTheScreenPops()
    {
        m_server->json("GET", kLoginPath, accounttest::ok(loginContent()));
        m_server->json("GET", kUserStatePath, accounttest::ok(accounttest::userStateContent()));
        auto *opener = new Opener;
        Opened opened(opener);
        // Flag and delegate are both set before the login starts, since they decide what happens
        // when it completes.
        opened.login->setBack(true);
        opened.login->setDelegateReload(opener);
        opened.login->handleLoginButtonClickEvent();

        QTRY_COMPARE(opened.stage.nav->topViewController(), opener);
        // The list must hold a single true: the opener is told once, and by the time it is on top
        // again.
        QCOMPARE(opener->reloads, QList<bool>{true});
        QVERIFY(!opened.tabs());
        QCOMPARE(SaveData::stringValue(SaveData::kTicket), QString("t-10086"));
    }

private:
    // Owned by the test object and replaced in init, so tests may add routes freely without
    // affecting each other.
    std::unique_ptr<zt::FakeServer> m_server;
};

// WeChat, QQ and Sina Weibo through the social-login service.
class LoginSocialTest : public QObject
{
    Q_OBJECT
private slots:
    // Each platform has an account ready under its own name. A login for one platform that used
    // another's account would show up as a wrong usid in the check request.
    void init()
    {
        accounttest::resetStage();
        m_server = zt::FakeServices::serve();
        m_social = zt::FakeServices::installSocial();
        m_social->accounts.insert("wxsession", account("wxsession", "wx-openid-1"));
        m_social->accounts.insert("qq", account("qq", "qq-openid-1"));
        m_social->accounts.insert("sina", account("sina", "weibo-uid-1"));
    }
    void cleanup()
    {
        m_server.reset();
        m_social.reset();
    }

    void aKnownAccountEntersTheApp_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("usid");
        QTest::newRow("WeChat") << "wxsession"
                                << "wx-openid-1";
        QTest::newRow("QQ") << "qq"
                            << "qq-openid-1";
        QTest::newRow("Sina Weibo") << "sina"
                                    << "weibo-uid-1";
    }

    void aKnownAccountEntersTheApp()
    {
        QFETCH(QString, platform);
        QFETCH(QString, usid);
        // The check answers like a password login, with IsExist added. Here true together with a
        // ticket leads straight to storing and refreshing.
        m_server->json("GET", kLoginPath,
                       accounttest::ok(QJsonObject{{"IsExist", true}, {"Ticket", "t-wx"}, {"UserId", 801}}));
        m_server->json("GET", kUserStatePath, accounttest::ok(accounttest::userStateContent()));
        Opened opened;
        if (platform == "wxsession")
            opened.login->weixinButtonClick();
        else if (platform == "qq")
            opened.login->qqButtonClick();
        else
            opened.login->sinaButtonClick();

        QTRY_VERIFY(opened.tabs());
        // Exactly one login, on the platform asked for. A second entry would mean that the service
        // was called twice.
        QCOMPARE(m_social->logins, QStringList{platform});
        // The first request on the login path is the check that carries the social account. Its
        // two items must be the service's values, unchanged.
        const zt::RecordedRequest check = m_server->requests(kLoginPath).first();
        QCOMPARE(check.queryItems.size(), 2);
        QCOMPARE(check.queryValue("usid"), usid);
        QCOMPARE(check.queryValue("platformname"), platform);
        QCOMPARE(SaveData::stringValue(SaveData::kTicket), QString("t-wx"));
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt(), 801);
        // A user who has just logged in is not asked for the passcode as well.
        QVERIFY(!opened.tabs()->checkLockscreen());
        // Only a Sina Weibo login asks to follow the product's account, first.
        if (platform == "sina") {
            QCOMPARE(m_social->followed, QStringList{AppConfiguration::weiboFollowAccount()});
            // The order matters here: the follow request comes after the login, and nothing else
            // may be asked of the service.
            QCOMPARE(m_social->calls, QStringList({"login", "followSinaAccount"}));
        } else {
            QVERIFY(m_social->followed.isEmpty());
        }
    }

    void anUnknownAccountOpensTheSocialSignUpAndStoresNothing()
    {
        // IsExist false is a valid answer and not an error, even with a null ticket and user id 0.
        // The user goes on to the sign-up without an alert.
        m_server->json("GET", kLoginPath,
                       accounttest::ok(QJsonObject{{"IsExist", false}, {"Ticket", QJsonValue::Null}, {"UserId", 0}}));
        Opened opened;
        opened.login->qqButtonClick();

        QTRY_VERIFY(qobject_cast<AddInfoViewController *>(opened.stage.nav->topViewController()));
        // The poll above has just proved the type, so a static cast is enough.
        auto *addInfo = static_cast<AddInfoViewController *>(opened.stage.nav->topViewController());
        QCOMPARE(addInfo->title(), QString("完善信息"));
        QVERIFY(addInfo->hidesBottomBarWhenPushed());
        // All four parts of the account must be handed over, since the sign-up screen has no other
        // source for them in this flow.
        QCOMPARE(addInfo->snsAccount().usid, QString("qq-openid-1"));
        QCOMPARE(addInfo->snsAccount().platformName, QString("qq"));
        QCOMPARE(addInfo->snsAccount().userName, QString("小Q"));
        QCOMPARE(addInfo->snsAccount().iconURL, QString("http://127.0.0.1/avatar.png"));
        QVERIFY(!SaveData::hasValue(SaveData::kTicket));
        QVERIFY(!SaveData::hasValue(SaveData::kUserId));
        QCOMPARE(m_server->requestCount(kUserStatePath), 0);
        QVERIFY(!opened.login->HUD()->isShowing());
        QVERIFY(!topAlert());
    }

    // Neither code counts as a confirmed login, and both must leave the screen as it was, without
    // even an error alert.
    void aLoginTheServiceDoesNotConfirmDoesNothing_data()
    {
        QTest::addColumn<int>("responseCode");
        QTest::newRow("cancelled") << 0;
        QTest::newRow("failed") << 503;
    }

    void aLoginTheServiceDoesNotConfirmDoesNothing()
    {
        QFETCH(int, responseCode);
        // Keeps the login open until the test answers it, so the state in between can be observed.
        m_social->answerLoginsAtOnce = false;
        Opened opened;
        opened.login->sinaButtonClick();
        // The service works on its own: no HUD meanwhile.
        QVERIFY(!opened.login->HUD()->isShowing());
        // The result is checked because a false would mean that no login was waiting, and the
        // checks for nothing happening would then prove nothing.
        QVERIFY(m_social->answerLogin(responseCode));
        // Gives queued work a chance to run first. Checking at once that nothing happened could
        // pass merely because a request or alert had not got its turn.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        // Counts requests on every path, so neither the check nor a refresh may have gone out.
        QCOMPARE(m_server->requestCount(), 0);
        QVERIFY(m_social->followed.isEmpty());
        QVERIFY(!topAlert());
        QVERIFY(!opened.login->HUD()->isShowing());
        QCOMPARE(opened.stage.nav->topViewController(), opened.login.data());
    }

    void aRefusedCheckShowsTheServersMessage()
    {
        // The check is refused after the service itself confirmed the login, so the message comes
        // from the server and must be shown, unlike a cancelled login.
        m_server->json("GET", kLoginPath, accounttest::refused({{"ErrorMessage", "第三方帐号信息不完整。"}}));
        Opened opened;
        opened.login->weixinButtonClick();
        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->message(), QString("第三方帐号信息不完整。"));
        QVERIFY(!SaveData::hasValue(SaveData::kTicket));
        QCOMPARE(opened.stage.nav->topViewController(), opened.login.data());
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
    std::shared_ptr<zt::FakeSocialService> m_social;
};

// The quick-login block follows the apps that can be opened.
class LoginQuickLoginTest : public QObject
{
    Q_OBJECT
private slots:
    // No server is started for these tests: the layout is worked out on the device, and the one
    // test that presses buttons has its logins answered without confirmation.
    void init() { accounttest::resetStage(); }

    void cellsFollowTheInstalledApps_data()
    {
        QTest::addColumn<QStringList>("schemes");
        // A place is the index in the screen's platform table: 0 is WeChat, 1 is QQ, 2 is Weibo.
        // The order in which schemes are listed has no effect, and Weibo's two schemes together
        // give one cell, not two.
        QTest::addColumn<QList<int>>("places"); // table places shown, in order

        QTest::newRow("none") << QStringList() << QList<int>();
        QTest::newRow("only QQ spans the width") << QStringList{"mqq"} << QList<int>{1};
        QTest::newRow("all three") << QStringList{"weibo", "mqq", "weixin"} << QList<int>{0, 1, 2};
        QTest::newRow("Weibo through its tablet scheme") << QStringList{"sinaweibohd"} << QList<int>{2};
        QTest::newRow("WeChat and Weibo") << QStringList{"weixin", "weibo", "sinaweibohd"} << QList<int>{0, 2};
    }

    void cellsFollowTheInstalledApps()
    {
        QFETCH(QStringList, schemes);
        QFETCH(QList<int>, places);
        // Set before the screen is built, so the cells are laid out for this row's apps.
        ui::Application::sharedApplication()->setInstalledSchemes(schemes);
        Opened opened;
        LoginViewController *login = opened.login;
        const qreal width = Function::getScreenWidth();
        const qreal line = ui::View::hairline();
        const int count = int(places.size());

        // Goes through all three table places and not just the expected ones, so a cell that
        // should be missing is noticed too.
        for (int place = 0; place < 3; ++place) {
            auto *button = qobject_cast<ui::Button *>(
                login->view()->viewWithTag(LoginViewController::kQuickLoginButtonTag + place));
            auto *caption = qobject_cast<ui::Button *>(
                login->view()->viewWithTag(LoginViewController::kQuickLoginCaptionTag + place));
            // The column on screen, which can differ from the table place: with WeChat and Weibo,
            // Weibo is place 2 but column 1. A place that is not shown gives -1.
            const int index = int(places.indexOf(place));
            QCOMPARE(button != nullptr, index >= 0);
            QCOMPARE(caption != nullptr, index >= 0);
            if (index < 0)
                continue;
            // Shown cells share the width equally. For WeChat and Weibo at 375 wide a cell is
            // 187.5, so Weibo's button starts at 187.5 + 61.25 = 248.75. With no cells the loop
            // has already moved on, so there is no division by zero.
            const qreal cell = width / count;
            const qreal x = index * cell + (cell - 65) / 2;
            // Converted to the root view, because the button's own frame is relative to its parent
            // and would not show its place on the screen.
            const QRectF inRoot = button->convertRectToView(button->bounds(), login->rootView());
            QCOMPARE(inRoot, QRectF(x, 64, 65, 65));
            QCOMPARE(caption->convertRectToView(caption->bounds(), login->rootView()), QRectF(x, 129, 65, 35));
            // Half of the 65 wide button, which makes it a circle.
            QCOMPARE(button->cornerRadius(), 32.5);
            // Looked up by table place and not by column, as the colours, icons and captions
            // belong to the platform.
            const LoginViewController::QuickLoginPlatform &platform
                = LoginViewController::quickLoginPlatforms().at(place);
            QCOMPARE(button->backgroundColor(), platform.color);
            QCOMPARE(button->currentImage().name(), platform.iconName);
            QCOMPARE(caption->currentTitle(), platform.caption);
        }

        // The headers stand only over a block, and the box follows.
        const QStringList texts = labelTexts(login->rootView());
        QCOMPARE(texts.contains("快速登录"), count > 0);
        QCOMPARE(texts.contains("帐号登录"), count > 0);
        // With cells the box starts at 238: the buttons begin at 64, and their 65 plus the
        // caption's 35 make the 100, followed by a gap, the second header and a margin. Without
        // cells only the margin of 10 is left.
        const qreal boxTop = count > 0 ? 44 + 20 + 100 + 20 + 44 + 10 : 10;
        QCOMPARE(login->username()->superview()->frame(), QRectF(10, boxTop, width - 20, 88 + line));
        // The box is two rows of 44 with a hairline between them, and everything below hangs from
        // its lower edge: the login button 15 under it, the recovery button at 59 (15 + 44), and
        // the content ending 10 below that. The hairline must be added each time or the frames
        // will not match.
        QCOMPARE(login->loginButton()->frame(), QRectF(10, boxTop + 88 + line + 15, width - 20, 44));
        QCOMPARE(login->forgotPasswordButton()->frame(), QRectF(width - 110, boxTop + 88 + line + 59, 100, 44));
        QCOMPARE(login->rootScrollView()->contentSize(), QSizeF(width, boxTop + 88 + line + 59 + 44 + 10));
        QCOMPARE(login->rootScrollView()->frame(), QRectF(0, 0, width, Function::getScreenHeight(login)));
        // The row name goes into the picture's name with its blanks replaced, as in
        // login_all_three, so the rows do not overwrite each other's picture.
        zt::shoot(&opened.stage.window,
                  QStringLiteral("login_%1").arg(QString(QTest::currentDataTag()).replace(' ', '_')));
    }

    void bothButtonsOfACellLogInOnItsPlatform()
    {
        ui::Application::sharedApplication()->setInstalledSchemes({"weixin", "mqq", "weibo"});
        auto social = zt::FakeServices::installSocial();
        // Code 0 means an unconfirmed login, so no check follows and the screen stays where it is.
        // That lets all six buttons be pressed one after another on the same screen.
        social->loginResponseCode = 0;
        Opened opened;
        const int places[] = {0, 1, 2};
        for (int place : places) {
            qobject_cast<ui::Button *>(
                opened.login->view()->viewWithTag(LoginViewController::kQuickLoginButtonTag + place))
                ->sendActionsForTouchUpInside();
            qobject_cast<ui::Button *>(
                opened.login->view()->viewWithTag(LoginViewController::kQuickLoginCaptionTag + place))
                ->sendActionsForTouchUpInside();
        }
        // Each platform appears twice in a row, once for the round button and once for its
        // caption.
        QCOMPARE(social->logins, QStringList({"wxsession", "wxsession", "qq", "qq", "sina", "sina"}));
    }

private:
    // Not in the slots section, so Qt Test does not take it for a test function.
    static QStringList labelTexts(QWidget *root)
    {
        QStringList texts;
        // Searches the whole tree below the root and not just its direct children, so the headers
        // are found wherever they are nested.
        for (ui::Label *label : root->findChildren<ui::Label *>())
            texts << label->text();
        return texts;
    }
};

// Limits, the keyboard and the ways out of the screen.
class LoginInputTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { accounttest::resetStage(); }

    void typingStopsAtTheLimit_data()
    {
        QTest::addColumn<bool>("passwordField");
        QTest::addColumn<int>("limit");
        QTest::newRow("nickname stops at 21") << false << 21;
        QTest::newRow("password stops at 31") << true << 31;
    }

    void typingStopsAtTheLimit()
    {
        QFETCH(bool, passwordField);
        QFETCH(int, limit);
        Opened opened;
        ui::TextField *field = passwordField ? opened.login->password() : opened.login->username();
        // The same shared check serves both fields, and only the limit differs: 21 for the
        // nickname, 31 for the password.
        accounttest::checkTypingStopsAt(field, limit);
    }

    void theKeyboardLiftsTheFieldOnlyWhenItWouldCoverIt_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QStringList>("schemes");
        QTest::addColumn<bool>("passwordField");

        QTest::newRow("375 wide, all apps, password fits")
            << QSizeF(375, 667) << QStringList{"weixin", "mqq", "weibo"} << true;
        QTest::newRow("320 wide, no app, nickname fits") << QSizeF(320, 568) << QStringList() << false;
        QTest::newRow("320 wide, all apps, password lifted")
            << QSizeF(320, 568) << QStringList{"weixin", "mqq", "weibo"} << true;
        QTest::newRow("320 wide, QQ only, nickname lifted") << QSizeF(320, 568) << QStringList{"mqq"} << false;
    }

    void theKeyboardLiftsTheFieldOnlyWhenItWouldCoverIt()
    {
        QFETCH(QSizeF, screen);
        QFETCH(QStringList, schemes);
        QFETCH(bool, passwordField);
        // Profile and installed apps must be in place before the screen is made, because window
        // size and box position both follow from them.
        sys::DeviceProfile profile;
        profile.screenSize = screen;
        sys::Device::setProfile(profile);
        ui::Application::sharedApplication()->setInstalledSchemes(schemes);
        Opened opened;
        LoginViewController *login = opened.login;
        ui::TextField *field = passwordField ? login->password() : login->username();
        const qreal width = screen.width();
        const qreal content = Function::getScreenHeight(login);
        // The status bar takes 20 and the navigation bar 44, so a 568 high screen leaves 504 and a
        // 667 high one leaves 603.
        QCOMPARE(content, screen.height() - 20 - 44);
        const QRectF rest(0, 0, width, content);

        QVERIFY(field->becomeFirstResponder());
        // The field's frame is relative to its box, so the box's own offset is added to get the
        // field's lower edge within the scroll view's content.
        const qreal bottom = field->superview()->frame().y() + field->frame().bottom();
        QCOMPARE(login->textFieldButtonToTop(), bottom);
        const qreal keyboard = ui::Keyboard::instance()->frame().height();
        QCOMPARE(keyboard, 216.0);
        // The part of the field's lower edge that the keyboard would cover. With cells shown the
        // box ends at 326 plus a hairline. A field ending there needs 216 + 326 - 504 = 38 and a
        // hairline on a 568 high screen, while on a 667 high one the result is about -61 and
        // nothing has to move.
        const qreal lift = keyboard + bottom - content;
        // The view moves as a whole and keeps its size, and a negative or zero lift leaves it at
        // rest. It is polled because the frame may take a moment to arrive.
        QTRY_COMPARE(login->rootScrollView()->frame(), lift > 0 ? QRectF(0, -lift, width, content) : rest);
        if (lift > 0) {
            // The field's bottom edge rests on the keyboard's top.
            const QRectF inWindow = field->convertRectToView(field->bounds(), nullptr);
            QCOMPARE(inWindow.bottom(), ui::Keyboard::instance()->frame().top());
            zt::shoot(&opened.stage.window, "login_keyboard_lifted");
        }

        QVERIFY(field->resignFirstResponder());
        QTRY_VERIFY(!ui::Keyboard::instance()->isVisible());
        // The remembered edge goes back to zero when editing ends, so an old value cannot lift the
        // view for the next field.
        QCOMPARE(login->textFieldButtonToTop(), 0.0);
        QTRY_COMPARE(login->rootScrollView()->frame(), rest);
    }

    void tapsAndDragsPutTheKeyboardAway()
    {
        Opened opened;
        LoginViewController *login = opened.login;
        QVERIFY(login->password()->becomeFirstResponder());
        // Near the bottom edge of the root view, away from the field being edited. The result is
        // polled because a tap is handled through events.
        accounttest::tap(login->rootView(), QPointF(20, login->rootViewHeight() - 5));
        QTRY_VERIFY(!login->password()->isFirstResponder());

        QVERIFY(login->username()->becomeFirstResponder());
        // Called directly as the scroll view would call its delegate. The field must give up
        // editing before the call returns, so this check does not wait.
        login->scrollViewWillBeginDragging(login->rootScrollView());
        QVERIFY(!login->username()->isFirstResponder());

        // A tap inside a field keeps it editing.
        QVERIFY(login->username()->becomeFirstResponder());
        accounttest::tap(login->username()->lineEdit());
        // Lets pending events run before the check. Otherwise a tap handler that ended editing a
        // moment later would go unnoticed.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QVERIFY(login->username()->isFirstResponder());
    }

    void fieldsAndBarItem()
    {
        Opened opened;
        LoginViewController *login = opened.login;
        // The two tags must stay different, as they are what identifies each field by number.
        QCOMPARE(login->username()->tag(), 100);
        QCOMPARE(login->password()->tag(), 200);
        QCOMPARE(login->username()->placeholder(), QString("请输入昵称"));
        QCOMPARE(login->password()->placeholder(), QString("请输入密码"));
        QVERIFY(login->password()->isSecureTextEntry());
        QVERIFY(!login->username()->isSecureTextEntry());
        QCOMPARE(login->password()->textAlignment(), ui::TextAlignment::Right);
        QCOMPARE(login->password()->returnKeyType(), ui::ReturnKeyType::Done);
        QCOMPARE(login->username()->textColor(), Function::getColorForTitle1());
        ui::Button *item = registerItemButton(login);
        // The helper may return null, so this stops the test before the pointer is used.
        QVERIFY(item);
        QCOMPARE(item->currentTitle(), QString("注册帐号"));
        QCOMPARE(item->currentTitleColor(), QColor(Qt::white));
    }

    void theWaysToRegistrationAndRecovery()
    {
        Opened opened;
        registerItemButton(opened.login)->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<RegisterViewController *>(opened.stage.nav->topViewController()));
        QCOMPARE(opened.stage.nav->topViewController()->title(), QString("注册"));
        QVERIFY(opened.stage.nav->topViewController()->hidesBottomBarWhenPushed());
        // Goes back without animation so that the login screen is on top again before its second
        // way out is tried.
        opened.stage.nav->popViewController(false);

        opened.login->forgotPasswordButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<ForgotPassword1ViewController *>(opened.stage.nav->topViewController()));
        QCOMPARE(opened.stage.nav->topViewController()->title(), QString("找回密码"));
        QVERIFY(opened.stage.nav->topViewController()->hidesBottomBarWhenPushed());
    }

    void makingTheScreenShowsTheStatusBar()
    {
        // Hidden on purpose first, so the check can only pass if making the screen shows the bar
        // again. The screen is never pushed: construction alone has to do it.
        ui::Application::sharedApplication()->setStatusBarHidden(true);
        LoginViewController login;
        QVERIFY(!ui::Application::sharedApplication()->isStatusBarHidden());
    }
};

// This class is registered here and the others together at the end. A new test class needs a line
// of its own as well.
ZELVARA_TEST(LoginPasswordTest)
// A login after an expired ticket: another user than the stored one must not
// meet what the device kept for the previous one.
class LoginOverAnotherUserTest : public QObject
{
    Q_OBJECT
private slots:
    // These tests call the account code directly and make no requests, so no server is set up.
    void init() { accounttest::resetStage(); }

    void thePreviousUsersSettingsGoOnlyForAnotherUser_data()
    {
        QTest::addColumn<int>("userId");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the same user") << 10086 << true;
        QTest::newRow("another user") << 20000 << false;
    }
    void thePreviousUsersSettingsGoOnlyForAnotherUser()
    {
        QFETCH(int, userId);
        QFETCH(bool, kept);
        // Sets up a device whose ticket ran out without a logout: the ticket is useless, but user
        // id 10086 is still stored and is what the next login is compared with.
        CurrentUser::setTicket(QStringLiteral("expired"));
        SaveData::setValueToSettingWithName(SaveData::kUserId, 10086);
        const QStringList keys{SaveData::kOrderName, SaveData::kOrderPhone, SaveData::kOrderAddress,
                               SaveData::kMcCycle};
        // The values are written with no owner given, so it is the stored user id that tells whose
        // they are.
        for (const QString &key : keys)
            SaveData::setValueToSettingWithName(key, QStringLiteral("她的"));
        QVERIFY(AccountEntry::storeLogin(QJsonObject{{"Ticket", "fresh"}, {"UserId", userId}}));
        // The message names the key, since a bare failure inside the loop would not say which
        // setting was wrongly kept or dropped.
        for (const QString &key : keys)
            QVERIFY2(SaveData::hasValue(key) == kept, qPrintable(key));
        // The new ticket and user id are stored in both cases. Only the settings depend on who
        // logged in.
        QCOMPARE(CurrentUser::ticket(), QStringLiteral("fresh"));
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt(), userId);
    }
};

// Her cycle settings are hers across a logout: the same account finds them
// at its next login, another account logging in on the phone does not.
class OwnedSettingsAcrossLoginsTest : public QObject
{
    Q_OBJECT
private:
    // The order of the keys matters: values are matched to them by position, and the first one is
    // the last date typed on the settings screen.
    static const inline QStringList kCycle{"mc_LastData", "mc_Cycle", "mc_Days"};
    static const inline QStringList kReceiver{"order_name", "order_phone", "order_address"};
    // A key without a value reads as an empty string, so a group that was cleared comes back as
    // three empty strings. The tests compare with exactly that.
    static QStringList stored(const QStringList &keys)
    {
        QStringList values;
        for (const QString &key : keys)
            values.append(SaveData::stringValue(key));
        return values;
    }
    // Pairs keys and values by position, so the values must be at least as many as the keys.
    static void store(const QStringList &keys, const QStringList &values)
    {
        for (int i = 0; i < keys.size(); ++i)
            SaveData::setValueToSettingWithName(keys.at(i), values.at(i));
    }
    // Her settings as she enters them: the cycle through its settings
    // screen (its last date; the rulers left at 28 and 5 days), or stored
    // as the shop form stores the receiver.
    static void enter(const QStringList &keys, const QStringList &values, bool throughScreen)
    {
        if (!throughScreen) {
            store(keys, values);
            return;
        }
        // Only the date is typed. The other two values come from the untouched rulers, so rows
        // using the screen must expect 28天 and 5天. The stage ends with this function, and what
        // remains is what the save button stored.
        auto *screen = new MCConfigViewController;
        Stage stage(screen);
        accounttest::settle();
        screen->mcLastDate()->setText(values.at(0));
        screen->handleSaveButtonClickEvent();
    }
    // Logs in without a screen or a server. The ticket is made from the id, for example
    // ticket-20000, so no two users share one. The result must be checked, as a login that was not
    // stored would make the later checks meaningless.
    static bool logIn(int userId)
    {
        return AccountEntry::storeLogin(QJsonObject{{"Ticket", QString("ticket-%1").arg(userId)}, {"UserId", userId}});
    }

private slots:
    void init()
    {
        accounttest::resetStage();
        // Clears both groups and their owner marks, so a test cannot find values or an owner left
        // by the one before.
        for (const QString &key : kCycle + kReceiver + QStringList{"mc_Owner", "order_Owner"})
            SaveData::removeValueFromSettingWithName(key);
        // What was put away for the accounts these tests log in as.
        for (const OwnedSettings::Group &group : OwnedSettings::groups())
            for (int userId : {10086, 10087, 20000, 20001, 30000})
                SaveData::removeValueFromSettingWithName(group.keptKey(userId));
    }
    // Clears again afterwards, so tests of other classes do not meet these settings either.
    void cleanup() { init(); }

    void theyStayForHerAndGoForAnother_data()
    {
        // Which of her settings, how they came to be on the phone, who logs
        // in after the logout, and whether that login finds them.
        QTest::addColumn<QString>("group");
        // Three ways of setting up: screen logs in and saves through the settings screen, before
        // logs in and writes the values directly, nobody writes them with no login at all.
        QTest::addColumn<QString>("setBy");
        QTest::addColumn<int>("nextUser");
        QTest::addColumn<bool>("kept");
        QTest::newRow("cycle: her settings screen, she logs in again") << "cycle" << "screen" << 10086 << true;
        QTest::newRow("cycle: her settings screen, another account logs in") << "cycle" << "screen" << 20000 << false;
        // Stored before the owner was kept beside them, under her login.
        QTest::newRow("cycle: kept from before, she logs in again") << "cycle" << "before" << 10086 << true;
        QTest::newRow("cycle: kept from before, another account logs in") << "cycle" << "before" << 20000 << false;
        // Stored with nobody logged in: the phone cannot tell whose they are.
        QTest::newRow("cycle: nobody's, she logs in") << "cycle" << "nobody" << 10086 << false;
        // The shop form's receiver: her name, phone and address, and the
        // number the order inquiry lists orders by.
        QTest::newRow("receiver: hers, she logs in again") << "receiver" << "before" << 10086 << true;
        QTest::newRow("receiver: hers, another account logs in") << "receiver" << "before" << 20000 << false;
        QTest::newRow("receiver: nobody's, she logs in") << "receiver" << "nobody" << 10086 << false;
    }
    void theyStayForHerAndGoForAnother()
    {
        QFETCH(QString, group);
        QFETCH(QString, setBy);
        QFETCH(int, nextUser);
        QFETCH(bool, kept);
        const QStringList keys = group == QLatin1String("cycle") ? kCycle : kReceiver;
        const QStringList hers = group == QLatin1String("cycle")
                                     ? QStringList{"2015-03-01", "28天", "5天"}
                                     : QStringList{"陈小姐", "13800138000", "广东省深圳市南山区科技园"};
        // Whether someone is logged in at the moment of storing is what makes the values hers, so
        // this must come before they are entered.
        if (setBy != QLatin1String("nobody"))
            QVERIFY(logIn(10086));
        enter(keys, hers, setBy == QLatin1String("screen"));
        QCOMPARE(stored(keys), hers);

        AccountEntry::logoutOfDevice();
        QVERIFY(!SaveData::hasValue(SaveData::kUserId));
        // A logout removes the user id but leaves the values in place. Whether they stay is
        // decided only at the next login, when it is known who it is.
        QCOMPARE(stored(keys), hers);

        QVERIFY(logIn(nextUser));
        QCOMPARE(stored(keys), kept ? hers : QStringList(3, QString()));
        // Whatever she sets now is hers.
        SaveData::setValueToSettingWithName(keys.at(0), "2015-03-05");
        AccountEntry::logoutOfDevice();
        QVERIFY(logIn(nextUser));
        QCOMPARE(SaveData::stringValue(keys.at(0)), QStringLiteral("2015-03-05"));
        // Another account after her takes none of them.
        AccountEntry::logoutOfDevice();
        // Gives 10087 or 20001, a user who has stored nothing, so all three values must read as
        // empty.
        QVERIFY(logIn(nextUser + 1));
        QCOMPARE(stored(keys), QStringList(3, QString()));
    }

    // As a new user tries it: she sets hers and logs out, other accounts log
    // in and out (one sets her own), and each finds her own again, however
    // many logins came between.
    void eachFindsHerOwnAfterOtherLogins_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("setBy");
        // The screen and login rows begin with a real login and logout. The marked rows skip both
        // and write the values with an owner mark directly.
        QTest::newRow("cycle: her settings screen") << "cycle" << "screen";
        QTest::newRow("receiver: stored under her login") << "receiver" << "login";
        // Left on the phone marked as hers, nobody logged in: how an
        // earlier version kept them across her logout.
        QTest::newRow("cycle: marked as hers before") << "cycle" << "marked";
        QTest::newRow("receiver: marked as hers before") << "receiver" << "marked";
    }
    void eachFindsHerOwnAfterOtherLogins()
    {
        QFETCH(QString, group);
        QFETCH(QString, setBy);
        const bool cycle = group == QLatin1String("cycle");
        const QStringList keys = cycle ? kCycle : kReceiver;
        // Each group has its own owner mark, so cycle and receiver settings can belong to
        // different users.
        const QString ownerKey = cycle ? SaveData::kMcOwner : SaveData::kOrderOwner;
        const QStringList hers = cycle ? QStringList{"2015-12-13", "28天", "5天"}
                                       : QStringList{"陈小姐", "13800138000", "广东省深圳市南山区科技园"};
        // Differs from hers in all three values, so a mix of the two users' settings cannot pass
        // for either one.
        const QStringList xiaoman = cycle ? QStringList{"2015-11-02", "32天", "6天"}
                                          : QStringList{"小满", "13900139000", "浙江省杭州市西湖区"};
        const QStringList none(3, QString());
        if (setBy == QLatin1String("marked")) {
            store(keys, hers);
            // The mark alone says whose these are, as no user id is stored at this point.
            SaveData::setValueToSettingWithName(ownerKey, 10086);
        } else {
            QVERIFY(logIn(10086));
            enter(keys, hers, setBy == QLatin1String("screen"));
            QCOMPARE(stored(keys), hers);
            AccountEntry::logoutOfDevice();
        }

        // The second user must find nothing of hers, which also means that her values have to be
        // put away here and not deleted. They are expected back further down.
        QVERIFY(logIn(20000));
        QCOMPARE(stored(keys), none);
        store(keys, xiaoman);
        AccountEntry::logoutOfDevice();
        // A third user who sets nothing. Her login comes between the other two and must neither
        // see their values nor disturb what was put away for them.
        QVERIFY(logIn(30000));
        QCOMPARE(stored(keys), none);
        AccountEntry::logoutOfDevice();
        // What was put away is on disk: the app may be started anew.
        sys::UserDefaults::resetStandard();
        CurrentUser::reload();
        // Entered with nobody logged in: nobody's, so no one's to meet.
        store(keys, {"2016-01-01", "30天", "4天"});

        // Her own values must replace the unowned ones lying on the phone, which may be neither
        // kept nor taken for hers.
        QVERIFY(logIn(10086));
        QCOMPARE(stored(keys), hers);
        // Another login over hers (her ticket expired) without a logout.
        QVERIFY(logIn(20000));
        QCOMPARE(stored(keys), xiaoman);
        AccountEntry::logoutOfDevice();
        QVERIFY(logIn(10086));
        QCOMPARE(stored(keys), hers);
        // The mark must name her again after the last change of user, or the next login would
        // judge her values by the wrong owner.
        QCOMPARE(SaveData::getValueFromSettingWithName(ownerKey).toInt(), 10086);
    }
};

// A phone that never built a reminder has no reminder table yet.
class LogoutOnANewPhoneTest : public QObject
{
    Q_OBJECT
private slots:
    void warnsOfNothing()
    {
        // Must come first: it turns any warning logged from here to the end of this test into a
        // failure. The pattern matches every message.
        QTest::failOnWarning(QRegularExpression(".*"));
        QVERIFY(AccountEntry::storeLogin(QJsonObject{{"Ticket", "t-1"}, {"UserId", 10086}}));
        // The logout is the step under test. It has to cope with the absent table quietly and
        // still remove the user id.
        AccountEntry::logoutOfDevice();
        QVERIFY(!SaveData::hasValue(SaveData::kUserId));
    }
};

// The include below brings in the meta-object code for the Q_OBJECT classes defined in this .cpp.
// It has to stay after the last of them, since it refers to their full definitions.
ZELVARA_TEST(LoginSocialTest)
ZELVARA_TEST(LoginQuickLoginTest)
ZELVARA_TEST(LoginInputTest)
ZELVARA_TEST(LoginOverAnotherUserTest)
ZELVARA_TEST(OwnedSettingsAcrossLoginsTest)
ZELVARA_TEST(LogoutOnANewPhoneTest)

#include "tst_Login.moc"
