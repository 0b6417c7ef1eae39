/*
 * Drives the sex, height and weight steps of the sign-up by pressing their buttons and moving
 * their rulers, and checks what each step shows, stores and hands on. One shared RegisterDataClass
 * record goes from step to step, and a step writes its value into it when its button is pressed.
 * The last step posts the record to a fake server; the tests then follow the reply into the saved
 * settings and the main tabs, or find the same screen still on top. Next screens and replies may
 * need the event loop, so the tests poll for them with the QTRY macros.
 */
#include "TestRegistry.h"
#include "tst_SignUpHelpers.h"

#include "account/RegisterViewController.h"
#include "account/SelectHeightViewController.h"
#include "account/SelectSexViewController.h"
#include "account/SelectWeightViewController.h"
#include "app/util/Function.h"
#include "shell/RootTabBarController.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QTest>

#include <memory>

using signuptest::Stage;

namespace {

// Sex, height and weight stay empty, so a value found in them later must have been written by a
// step or by the test itself.
RegisterDataPtr filledRecord()
{
    auto data = std::make_shared<RegisterDataClass>();
    data->username = QStringLiteral("小美");
    data->password = QStringLiteral("secret12");
    data->email = QStringLiteral("xiaomei@example.com");
    data->birthday = QStringLiteral("1990-05-20");
    data->area1 = QStringLiteral("北京市");
    data->area2 = QStringLiteral("东城区");
    return data;
}

// Puts a step on the stack without the screens before it. Title, record and bottom bar flag are
// set before the push, so the step has them by the time it is shown. The caller gets a plain
// pointer for looking at the step and does not delete it.
template <class Step> Step *pushed(Stage &stage, RegisterDataPtr data, const QString &title)
{
    auto *step = new Step;
    step->setTitle(title);
    step->setRegisterData(std::move(data));
    step->setHidesBottomBarWhenPushed(true);
    stage.nav->pushViewController(step, false);
    return step;
}

// Turns the posted fields into a map, so that comparisons don't depend on the order they were sent
// in. If a field came twice, the later value would replace the earlier one.
QMap<QString, QString> formOf(const zt::RecordedRequest &request)
{
    QMap<QString, QString> form;
    for (const auto &item : request.formItems)
        form.insert(item.first, item.second);
    return form;
}

} // namespace

// The sex step and the hand-over through height and weight.
class SignUpStepsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, so no test inherits settings, alerts or a
    // device profile from the one before. No fake server is needed, as these tests stop short of
    // pressing the register button.
    void init() { signuptest::resetStage(); }

    void theSexStepStartsWithTheGirlChosen()
    {
        Stage stage(new RootViewController);
        auto *sex = pushed<SelectSexViewController>(stage, filledRecord(), QStringLiteral("性别"));
        // The girl is only the screen's starting choice here; the record's sex is still empty
        // until the continue button is pressed below.
        QVERIFY(sex->selectGirl());
        QCOMPARE(sex->buttonGirlFace()->currentImage().name(), QString("face_girl_xuan"));
        QCOMPARE(sex->buttonBoyFace()->currentImage().name(), QString("face_boy_xuanno"));
        QCOMPARE(sex->buttonGirl()->currentTitle(), QString("女"));
        QCOMPARE(sex->buttonGirl()->currentTitleColor(), QColor("#ffffff"));
        QCOMPARE(sex->buttonGirl()->backgroundColor(), QColor("#ff527b"));
        QCOMPARE(sex->buttonBoy()->currentTitle(), QString("男"));
        QCOMPARE(sex->buttonBoy()->currentTitleColor(), QColor("#666666"));
        QCOMPARE(sex->buttonBoy()->backgroundColor(), QColor("#f0e8e2"));
        // Side by side 120 points down, each centred in its half.
        const QRectF boy = sex->buttonBoyFace()->frame();
        const QRectF girl = sex->buttonGirlFace()->frame();
        QCOMPARE(boy.top(), 120.0);
        QCOMPARE(girl.top(), 120.0);
        // The screen is 320 wide with 10 points of margin on both sides, which leaves two halves
        // of 150. The centres are therefore at 85 for the boy and 235 for the girl.
        QCOMPARE(boy.center().x(), 10 + 150 / 2.0);
        QCOMPARE(girl.center().x(), 10 + 150 + 150 / 2.0);
        QCOMPARE(boy.size(), sex->buttonBoyFace()->currentImage().size());
        // The caption hangs 10 points below its face and is 10 points narrower on each side, so it
        // follows the size of the face image.
        QCOMPARE(sex->buttonGirl()->frame(), QRectF(girl.left() + 10, girl.bottom() + 10, girl.width() - 20, 22));
        const float usable = Function::getScreenHeight(sex);
        // 54 is the button's height of 44 plus a gap of 10 to the lower edge of the usable area.
        QCOMPARE(sex->continueButton()->frame(), QRectF(10, usable - 54, 300, 44));
        zt::shoot(&stage.window, "signup_sex");

        // Untouched, "继续" stores "女".
        sex->continueButton()->sendActionsForTouchUpInside();
        // The cast yields null until the height step is on top, so this line waits for the change
        // of screen and also proves the type, which makes the static_cast below valid.
        QTRY_VERIFY(qobject_cast<SelectHeightViewController *>(stage.top()));
        QCOMPARE(sex->registerData()->sex, QString("女"));
        auto *height = static_cast<SelectHeightViewController *>(stage.top());
        QCOMPARE(height->title(), QString("身高"));
        QCOMPARE(height->faceView()->image().name(), QString("face_girl_xuan"));
    }

    void choosingTheBoyShowsHisFaceOnTheLaterSteps()
    {
        Stage stage(new RootViewController);
        auto *sex = pushed<SelectSexViewController>(stage, filledRecord(), QStringLiteral("性别"));
        // Only the captioned button is pressed, yet both faces and both captions must change,
        // since the choice is a single flag with two looks.
        sex->buttonBoy()->sendActionsForTouchUpInside();
        QVERIFY(!sex->selectGirl());
        QCOMPARE(sex->buttonBoyFace()->currentImage().name(), QString("face_boy_xuan"));
        QCOMPARE(sex->buttonGirlFace()->currentImage().name(), QString("face_girl_xuanno"));
        QCOMPARE(sex->buttonBoy()->backgroundColor(), QColor("#ff527b"));
        QCOMPARE(sex->buttonGirl()->backgroundColor(), QColor("#f0e8e2"));
        QCOMPARE(sex->buttonGirl()->currentTitleColor(), QColor("#666666"));
        // The faces choose too.
        sex->buttonGirlFace()->sendActionsForTouchUpInside();
        // The boy is chosen at this point, so pressing the girl's face and then the boy's makes
        // each press change the choice; a face that did nothing would be noticed.
        QVERIFY(sex->selectGirl());
        sex->buttonBoyFace()->sendActionsForTouchUpInside();
        QVERIFY(!sex->selectGirl());

        sex->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<SelectHeightViewController *>(stage.top()));
        auto *height = static_cast<SelectHeightViewController *>(stage.top());
        QCOMPARE(sex->registerData()->sex, QString("男"));
        // Compares the record pointers, not their contents: both steps must hold the same object,
        // or values written later would miss the earlier steps.
        QCOMPARE(height->registerData(), sex->registerData());
        QCOMPARE(height->faceView()->image().name(), QString("face_boy_xuan"));
        QCOMPARE(height->height()->text(), QString("160"));

        // Untouched rulers store 160 and 60.0.
        height->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<SelectWeightViewController *>(stage.top()));
        auto *weight = static_cast<SelectWeightViewController *>(stage.top());
        QCOMPARE(weight->title(), QString("体重"));
        QVERIFY(weight->hidesBottomBarWhenPushed());
        // Read through the sex step on purpose: the height step wrote the value, and it shows up
        // here because the record is shared.
        QCOMPARE(sex->registerData()->height, QString("160"));
        QCOMPARE(weight->registerData(), sex->registerData());
        QCOMPARE(weight->faceView()->image().name(), QString("face_boy_xuan"));
        QCOMPARE(weight->faceView()->frame().top(), 80.0);
        QCOMPARE(weight->weight()->text(), QString("60.0"));
        QCOMPARE(weight->registerButton()->currentTitle(), QString("注册"));
    }

    void goingBackAndOnOverwritesTheStepsValue()
    {
        Stage stage(new RootViewController);
        // The test keeps its own pointer to the record, so it can read what the steps write even
        // after they have been popped.
        RegisterDataPtr data = filledRecord();
        auto *sex = pushed<SelectSexViewController>(stage, data, QStringLiteral("性别"));
        sex->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<SelectHeightViewController *>(stage.top()));
        auto *height = static_cast<SelectHeightViewController *>(stage.top());
        // The height ruler runs downwards from large to small at 5 points per centimetre: 200 -
        // 100 / 5 = 180. By the same rule the untouched 160 lies at offset 200.
        height->sv()->setContentOffset(QPointF(0, 100)); // 180 cm
        height->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<SelectWeightViewController *>(stage.top()));
        QCOMPARE(data->height, QString("180"));

        // Back to the sex step: the record keeps its height until the height
        // step writes it again; the new height step starts at 160.
        stage.nav->popViewController(false);
        // Two pops are needed, one for the weight step and one for the height step.
        stage.nav->popViewController(false);
        QTRY_COMPARE(stage.top(), sex);
        sex->handleButtonBoyClickEvent();
        sex->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<SelectHeightViewController *>(stage.top()));
        QCOMPARE(data->sex, QString("男"));
        // The new height step has been pushed but its button not pressed, so the old 180 must
        // survive. The label below shows 160 all the same, because the ruler does not start from
        // the record.
        QCOMPARE(data->height, QString("180"));
        auto *again = static_cast<SelectHeightViewController *>(stage.top());
        QVERIFY(again != height);
        QCOMPARE(again->height()->text(), QString("160"));
    }

    void theHeightStepIsLaidOutAsItsHeading()
    {
        Stage stage(new RootViewController);
        auto *height = pushed<SelectHeightViewController>(stage, filledRecord(), QStringLiteral("身高"));
        const float usable = Function::getScreenHeight(height);
        // The label is 50 high and starts 123 points above the middle of the usable area, so it
        // ends 73 points above the middle.
        QCOMPARE(height->height()->frame(), QRectF(70, usable / 2 - 123, 70, 50));
        QCOMPARE(height->height()->textColor(), QColor("#ff527b"));
        QCOMPARE(height->faceView()->frame().left(), 60.0);
        // A record without a sex shows the boy.
        QCOMPARE(height->faceView()->image().name(), QString("face_boy_xuan"));
        QCOMPARE(height->continueButton()->frame(), QRectF(10, usable - 54, 300, 44));
    }
};

// The last step's registration and the way into the main tabs.
class SignUpRegistrationTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        signuptest::resetStage();
        m_server = zt::FakeServices::serve();
    }
    // Runs after each test function, failed ones included, so the server with its routes and
    // recorded requests ends with the test that set it up.
    void cleanup() { m_server.reset(); }

    void theWholeWizardCreatesTheAccountAndEntersTheTabs()
    {
        // All three replies are laid out before the first press: the name check, the registration,
        // and the user state that is read with the new account. The user id 2048 is the same in
        // the last two.
        m_server->json("GET", "/api/Mobile_CheckUsernameAndEmail", signuptest::ok());
        m_server->json("POST", "/api/Mobile_Register",
                       signuptest::ok(QJsonObject{{"Ticket", "t-9f3"}, {"UserId", 2048}}));
        m_server->json("GET", "/api/Mobile_ReadUserInfo", signuptest::ok(signuptest::newUserState(2048)));

        Stage stage(new RootViewController);
        auto *form = new RegisterViewController;
        form->setTitle(QStringLiteral("注册"));
        form->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewController(form, false);
        form->username()->setText(QStringLiteral("小美"));
        form->password()->setText(QStringLiteral("secret12"));
        form->email()->setText(QStringLiteral("xiaomei@example.com"));
        form->birthday()->setText(QStringLiteral("1990-05-20"));
        // The area comes from a picker rather than from typed text. Its first action stands for
        // 北京市 and 东城区, the values expected in the posted form further down.
        form->selectAddress();
        QTRY_COMPARE(ui::AlertController::visibleAlertControllers().size(), 1);
        ui::AlertController::visibleAlertControllers().first()->pressActionAtIndex(0);
        form->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(signuptest::lastAlert());
        // This form asks for a confirmation after the accepted check, and the button at index 1 is
        // the one that leads on to the sex step.
        signuptest::lastAlert()->pressButtonAtIndex(1);

        QTRY_VERIFY(qobject_cast<SelectSexViewController *>(stage.top()));
        static_cast<SelectSexViewController *>(stage.top())->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<SelectHeightViewController *>(stage.top()));
        auto *height = static_cast<SelectHeightViewController *>(stage.top());
        // 200 - 165 / 5 = 167, an offset that is neither the start value nor a round number, so a
        // default cannot pass for it.
        height->sv()->setContentOffset(QPointF(0, 165)); // 167 cm
        height->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<SelectWeightViewController *>(stage.top()));
        QPointer<SelectWeightViewController> weight = static_cast<SelectWeightViewController *>(stage.top());
        // The weight ruler has 50 points per kilogram, so 2605 / 50 = 52.1; one tenth of a
        // kilogram is 5 points.
        weight->sv()->setContentOffset(QPointF(2605, 0)); // 52.1 kg
        weight->registerButton()->sendActionsForTouchUpInside();
        // Must be checked before the next QTRY line, which runs the event loop and may let the
        // reply in and end the waiting display.
        QVERIFY(weight->HUD()->isShowing());

        QTRY_COMPARE(m_server->requestCount("/api/Mobile_Register"), 1);
        const zt::RecordedRequest request = m_server->requests("/api/Mobile_Register").first();
        QCOMPARE(request.method, QByteArray("POST"));
        // The whole map is compared, so a missing, renamed or additional field fails the test as
        // surely as a wrong value.
        const QMap<QString, QString> expected{
            {"username", "小美"},
            {"password", "secret12"},
            {"email", "xiaomei@example.com"},
            {"birthday", "1990-05-20"},
            {"area1", "北京市"},
            {"area2", "东城区"},
            {"sex", "女"},
            {"height", "167"},
            {"weight", "52.1"},
        };
        QCOMPARE(formOf(request), expected);
        // The fields, the password among them, travel in the body and must not appear in the
        // address.
        QVERIFY(request.rawQuery.isEmpty());

        // Stored, refreshed, and the tabs replace everything, lock not armed.
        QTRY_VERIFY(qobject_cast<RootTabBarController *>(stage.window.rootViewController()));
        auto *tabs = static_cast<RootTabBarController *>(stage.window.rootViewController());
        QVERIFY(!tabs->checkLockscreen());
        QCOMPARE(SaveData::stringValue(SaveData::kTicket), QString("t-9f3"));
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt(), 2048);
        QCOMPARE(m_server->requestCount("/api/Mobile_ReadUserInfo"), 1);
        QVERIFY(SaveData::hasValue(SaveData::kUserState));
        // Once the tabs are the window's root, the old navigation stack has to be destroyed too.
        // This is polled because the deletion may come after the switch.
        QTRY_VERIFY(!stage.nav);
    }

    void aRefusalLeavesTheButtonForASecondTry()
    {
        m_server->json("POST", "/api/Mobile_Register", signuptest::refused("身高不正确。"));
        Stage stage(new RootViewController);
        RegisterDataPtr data = filledRecord();
        // Sex and height are filled in by hand, since this test starts directly at the weight
        // step.
        data->sex = QStringLiteral("女");
        data->height = QStringLiteral("160");
        auto *weight = pushed<SelectWeightViewController>(stage, data, QStringLiteral("体重"));
        weight->registerButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(signuptest::lastAlert());
        QCOMPARE(signuptest::lastAlert()->message(), QString("身高不正确。"));
        QVERIFY(!weight->HUD()->isShowing());
        QVERIFY(weight->registerButton()->isEnabled());
        QVERIFY(!SaveData::hasValue(SaveData::kTicket));
        // The first alert is closed before the second press, as a user would have to do.
        signuptest::lastAlert()->pressButtonAtIndex(0);

        weight->registerButton()->sendActionsForTouchUpInside();
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_Register"), 2);
        const QList<zt::RecordedRequest> sent = m_server->requests("/api/Mobile_Register");
        // A refusal must not change the record: the second try sends the same fields as the first,
        // again with the untouched ruler's 60.0.
        QCOMPARE(formOf(sent.at(1)), formOf(sent.at(0)));
        QCOMPARE(formOf(sent.at(1)).value("weight"), QString("60.0"));
        QCOMPARE(stage.top(), weight);
    }

    void aLostConnectionLeavesTheButtonEnabled()
    {
        // The connection breaks without any reply. The test asks only that some alert appears, not
        // for its wording, and that the button can be pressed again.
        m_server->route("POST", "/api/Mobile_Register", zt::Reply::dropped());
        Stage stage(new RootViewController);
        auto *weight = pushed<SelectWeightViewController>(stage, filledRecord(), QStringLiteral("体重"));
        weight->registerButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(signuptest::lastAlert());
        QVERIFY(weight->registerButton()->isEnabled());
        QVERIFY(!SaveData::hasValue(SaveData::kTicket));
        QCOMPARE(stage.top(), weight);
    }

    void aFailedRefreshKeepsTheTicketAndTheScreen()
    {
        m_server->json("POST", "/api/Mobile_Register", signuptest::ok(QJsonObject{{"Ticket", "t-77"}, {"UserId", 77}}));
        m_server->json("GET", "/api/Mobile_ReadUserInfo", signuptest::refused("服务器忙"));
        Stage stage(new RootViewController);
        auto *weight = pushed<SelectWeightViewController>(stage, filledRecord(), QStringLiteral("体重"));
        weight->registerButton()->sendActionsForTouchUpInside();
        // The registration itself was accepted, so the one alert carries the message of the user
        // state request that followed.
        QTRY_COMPARE(signuptest::alertMessages(), QStringList{"服务器忙"});
        QCOMPARE(SaveData::stringValue(SaveData::kTicket), QString("t-77"));
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt(), 77);
        // Unlike after a refusal, the button stays disabled: the account exists by now, and
        // another press would try to register it again. Ticket and user id are already stored.
        QVERIFY(!weight->registerButton()->isEnabled());
        QCOMPARE(stage.top(), weight);
        QVERIFY(!qobject_cast<RootTabBarController *>(stage.window.rootViewController()));
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};

// Both classes carry Q_OBJECT inside a .cpp, so the .moc included below must stay after them; it
// supplies the meta-object code through which Qt Test finds the slots.
ZELVARA_TEST(SignUpStepsTest)
ZELVARA_TEST(SignUpRegistrationTest)

#include "tst_SignUpWizard.moc"
