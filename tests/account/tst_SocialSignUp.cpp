/*
 * Walks the sign-up of someone who comes with a social account, from the short form through sex,
 * height and weight to the registration. Two things travel together from screen to screen: the
 * SocialAccount and the shared record the steps fill in. The form checks its entries locally, then
 * asks the fake server about the name, and only an accepted reply opens the sex step. The last
 * step posts record and account in one form. Area and birthday have to be filled in before the
 * form's button leads anywhere, which is what pickAreaAndBirthday is for.
 */
#include "TestRegistry.h"
#include "tst_SignUpHelpers.h"

#include "account/AddInfoHeightViewController.h"
#include "account/AddInfoSexViewController.h"
#include "account/AddInfoViewController.h"
#include "account/AddInfoWeightViewController.h"
#include "app/util/Function.h"
#include "shell/RootTabBarController.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QTest>

#include <memory>

using signuptest::Stage;

namespace {

// The blank in the user name matters: later tests expect "MeiMei" from it, which shows that blanks
// are removed.
SocialAccount qqAccount()
{
    SocialAccount account;
    account.usid = QStringLiteral("QQ-8812");
    account.platformName = QStringLiteral("qq");
    account.userName = QStringLiteral("Mei Mei");
    account.iconURL = QStringLiteral("http://q.example.com/face/8812.png");
    return account;
}

// "完善信息" pushed as the login screen pushes it.
struct Opened
{
    // The stage is built first, since the screen is pushed onto its navigation stack. The account
    // is set before the push, so the form has the name to fill in by the time it is shown.
    explicit Opened(const SocialAccount &account = qqAccount()) : stage(new RootViewController)
    {
        screen = new AddInfoViewController;
        screen->setTitle(QStringLiteral("完善信息"));
        screen->setSnsAccount(account);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewController(screen, false);
    }
    Stage stage;
    // A guarded pointer, as the screen can be destroyed while this struct lives on, for instance
    // when the tabs replace the stack. It then reads as null.
    QPointer<AddInfoViewController> screen;
};

// Fills in what the social account does not bring along. The function returns void because a
// failing QTRY_COMPARE leaves it with a plain return.
void pickAreaAndBirthday(AddInfoViewController *screen)
{
    screen->birthday()->setText(QStringLiteral("1992-11-02"));
    screen->selectAddress();
    QTRY_COMPARE(ui::AlertController::visibleAlertControllers().size(), 1);
    // The first action of the picker yields 北京市 and 东城区, which the tests look for in the record
    // and in the posted form.
    ui::AlertController::visibleAlertControllers().first()->pressActionAtIndex(0);
}

// Serves the query of the GET check as well as the form of the POST registration. The order of the
// items is lost, and of two items with one name the later stays.
QMap<QString, QString> itemsOf(const QList<QPair<QString, QString>> &items)
{
    QMap<QString, QString> map;
    for (const auto &item : items)
        map.insert(item.first, item.second);
    return map;
}

} // namespace

// The social sign-up's first screen.
class SocialSignUpFormTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        signuptest::resetStage();
        m_server = zt::FakeServices::serve();
    }
    void cleanup() { m_server.reset(); }

    void theFormHasThreeRowsAndTheNote()
    {
        Opened opened;
        AddInfoViewController *screen = opened.screen;
        QVERIFY(screen->username());
        // Password and email have no row here, so their accessors return null, and the tags go
        // from 100 straight to 400 and 500.
        QVERIFY(!screen->password());
        QVERIFY(!screen->email());
        QCOMPARE(screen->rootView()->viewWithTag(100), screen->username());
        QCOMPARE(screen->rootView()->viewWithTag(400), screen->birthday());
        QCOMPARE(screen->rootView()->viewWithTag(500), screen->area());
        QCOMPARE(screen->username()->text(), QString("Mei Mei"));
        QCOMPARE(screen->birthday()->placeholder(), QString("请选择出生日期"));

        // The note is found by its exact text among all labels of the screen, so a change of
        // wording ends in the QVERIFY below.
        ui::Label *note = nullptr;
        for (ui::Label *label : screen->rootView()->findChildren<ui::Label *>())
            if (label->text() == QStringLiteral("注意：昵称确定后不能修改"))
                note = label;
        QVERIFY(note);
        const qreal line = ui::View::hairline();
        // Above the note lie the margin of 10, three rows of 44 and the four hairlines around
        // them: 142 points plus the lines.
        QCOMPARE(note->frame(), QRectF(10, 10 + 4 * line + 3 * 44, 300, 44));
        QCOMPARE(note->textColor(), Function::getColorForTitle1());
        // The content ends 10 points below the note, which is itself 44 high.
        QCOMPARE(screen->rootScrollView()->contentSize().height(), 10 + 4 * line + 3 * 44 + 44 + 10);

        // Only the nickname has a limit.
        QVERIFY(!screen->textFieldShouldChangeCharactersInRangeReplacementString(screen->username(), {21, 0}, "a"));
        QVERIFY(screen->textFieldShouldChangeCharactersInRangeReplacementString(screen->username(), {20, 0}, "a"));
        QVERIFY(screen->textFieldShouldChangeCharactersInRangeReplacementString(screen->birthday(), {200, 0}, "a"));
        zt::shoot(&opened.stage.window, "social_signup_form");
    }

    // Qt Test runs the test of the same name once for each row. The first row leaves everything
    // empty and still expects only the nickname's message, so the nickname is checked first and
    // one alert is shown at a time.
    void theChecksAskForTheThreeEntriesInOrder_data()
    {
        QTest::addColumn<QStringList>("entries"); // nickname, birthday, area
        QTest::addColumn<QString>("message");
        QTest::newRow("cleared nickname") << QStringList{"", "", ""} << "昵称不能为空。";
        QTest::newRow("birthday") << QStringList{"小美", "", "北京市-东城区"} << "请选择生日。";
        QTest::newRow("area") << QStringList{"小美", "1992-11-02", ""} << "请选择地区。";
    }
    void theChecksAskForTheThreeEntriesInOrder()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        Opened opened;
        // The form starts with the account's name in this field, so the empty entry of the first
        // row really has to clear it.
        opened.screen->username()->setText(entries.at(0));
        opened.screen->birthday()->setText(entries.at(1));
        opened.screen->area()->setText(entries.at(2));
        opened.screen->continueButton()->sendActionsForTouchUpInside();
        QCOMPARE(signuptest::alertMessages(), QStringList{message});
        // Lets the event loop run once, so that a request sent by mistake has a chance to arrive
        // before the count is taken.
        QTest::qWait(0);
        QCOMPARE(m_server->requestCount(), 0);
    }

    void anAcceptedCheckLeadsStraightToTheSexStep()
    {
        m_server->json("GET", "/api/Mobile_CheckUsernameAndEmail", signuptest::ok());
        Opened opened;
        AddInfoViewController *screen = opened.screen;
        pickAreaAndBirthday(screen);
        screen->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<AddInfoSexViewController *>(opened.stage.top()));
        // No confirmation alert stands between the accepted check and the sex step, unlike in the
        // sign-up with a password.
        QVERIFY(signuptest::alertMessages().isEmpty());

        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.path, QString("/api/Mobile_CheckUsernameAndEmail"));
        // Blanks of the platform's name are gone; only two parameters travel.
        QCOMPARE(itemsOf(request.queryItems),
                 (QMap<QString, QString>{{"username", "MeiMei"}, {"birthday", "1992-11-02"}}));

        auto *sex = static_cast<AddInfoSexViewController *>(opened.stage.top());
        QCOMPARE(sex->title(), QString("性别"));
        QVERIFY(sex->hidesBottomBarWhenPushed());
        QCOMPARE(sex->snsAccount().usid, QString("QQ-8812"));
        // The reference stays valid because the sex step holds on to the record while it is on the
        // stack.
        const RegisterDataClass &data = *sex->registerData();
        QCOMPARE(data.username, QString("MeiMei"));
        QVERIFY(data.password.isEmpty());
        QVERIFY(data.email.isEmpty());
        QCOMPARE(data.area1, QString("北京市"));
        QCOMPARE(data.area2, QString("东城区"));
    }

    void aRefusedCheckShowsTheServersMessage()
    {
        m_server->json("GET", "/api/Mobile_CheckUsernameAndEmail", signuptest::refused("该昵称已被注册，请换一个。"));
        Opened opened;
        pickAreaAndBirthday(opened.screen);
        opened.screen->continueButton()->sendActionsForTouchUpInside();
        QTRY_COMPARE(signuptest::alertMessages(), QStringList{"该昵称已被注册，请换一个。"});
        // data() takes the plain pointer out of the guarded one, so both sides of the comparison
        // are ordinary pointers.
        QCOMPARE(opened.stage.top(), opened.screen.data());
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};

// The social twins of the later steps and the registration they send.
class SocialSignUpWizardTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        signuptest::resetStage();
        m_server = zt::FakeServices::serve();
    }
    void cleanup() { m_server.reset(); }

    void theRegistrationCarriesTheSocialAccountAndEntersTheTabs()
    {
        m_server->json("GET", "/api/Mobile_CheckUsernameAndEmail", signuptest::ok());
        m_server->json("POST", "/api/Mobile_Register", signuptest::ok(QJsonObject{{"Ticket", "t-qq"}, {"UserId", 31}}));
        m_server->json("GET", "/api/Mobile_ReadUserInfo", signuptest::ok(signuptest::newUserState(31)));

        Opened opened;
        pickAreaAndBirthday(opened.screen);
        opened.screen->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<AddInfoSexViewController *>(opened.stage.top()));
        auto *sex = static_cast<AddInfoSexViewController *>(opened.stage.top());
        QVERIFY(sex->selectGirl());
        // The girl is the starting choice, so switching to the boy proves that the posted "男"
        // comes from this step and not from a default.
        sex->handleButtonBoyClickEvent();
        sex->continueButton()->sendActionsForTouchUpInside();

        QTRY_VERIFY(qobject_cast<AddInfoHeightViewController *>(opened.stage.top()));
        auto *height = static_cast<AddInfoHeightViewController *>(opened.stage.top());
        QCOMPARE(height->title(), QString("身高"));
        QCOMPARE(height->snsAccount().platformName, QString("qq"));
        // Both steps must point to the same record; the account is checked separately because it
        // is not part of it.
        QCOMPARE(height->registerData(), sex->registerData());
        QCOMPARE(height->height()->text(), QString("160"));
        height->continueButton()->sendActionsForTouchUpInside();

        QTRY_VERIFY(qobject_cast<AddInfoWeightViewController *>(opened.stage.top()));
        auto *weight = static_cast<AddInfoWeightViewController *>(opened.stage.top());
        QCOMPARE(weight->title(), QString("体重"));
        QCOMPARE(weight->snsAccount().iconURL, QString("http://q.example.com/face/8812.png"));
        weight->registerButton()->sendActionsForTouchUpInside();

        QTRY_COMPARE(m_server->requestCount("/api/Mobile_Register"), 1);
        // Nine fields come from the record and three from the account. Password and email are sent
        // as empty fields, not left out, and 160 and 60.0 are the values of untouched rulers.
        const QMap<QString, QString> expected{
            {"username", "MeiMei"}, {"password", ""},
            {"email", ""},          {"birthday", "1992-11-02"},
            {"area1", "北京市"},    {"area2", "东城区"},
            {"sex", "男"},          {"height", "160"},
            {"weight", "60.0"},     {"usid", "QQ-8812"},
            {"platformname", "qq"}, {"iconurl", "http://q.example.com/face/8812.png"},
        };
        QCOMPARE(itemsOf(m_server->requests("/api/Mobile_Register").first().formItems), expected);

        QTRY_VERIFY(qobject_cast<RootTabBarController *>(opened.stage.window.rootViewController()));
        QVERIFY(!static_cast<RootTabBarController *>(opened.stage.window.rootViewController())->checkLockscreen());
        QCOMPARE(SaveData::stringValue(SaveData::kTicket), QString("t-qq"));
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt(), 31);
    }

    void aRefusedRegistrationKeepsTheButton()
    {
        m_server->json("POST", "/api/Mobile_Register", signuptest::refused("该第三方帐号已注册，请直接登录。"));
        Stage stage(new RootViewController);
        auto *weight = new AddInfoWeightViewController;
        weight->setSnsAccount(qqAccount());
        auto data = std::make_shared<RegisterDataClass>();
        // The weight step is opened on its own with a nearly empty record, which is enough here:
        // the test is about the handling of the refusal, not about the fields sent.
        data->username = QStringLiteral("MeiMei");
        weight->setRegisterData(data);
        stage.nav->pushViewController(weight, false);
        weight->registerButton()->sendActionsForTouchUpInside();
        QTRY_COMPARE(signuptest::alertMessages(), QStringList{"该第三方帐号已注册，请直接登录。"});
        QVERIFY(weight->registerButton()->isEnabled());
        // No ticket may be stored after a refusal, since the settings would otherwise hold a login
        // for an account that was not created.
        QVERIFY(!SaveData::hasValue(SaveData::kTicket));
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};

// As both classes with Q_OBJECT are defined in a .cpp, the .moc has to be included after them.
ZELVARA_TEST(SocialSignUpFormTest)
ZELVARA_TEST(SocialSignUpWizardTest)

#include "tst_SocialSignUp.moc"
