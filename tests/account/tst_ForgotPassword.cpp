/*
 * Tests both steps of recovering a password: step 1 sends a nickname and gets the bound email
 * address, step 2 shows that address masked and sends the one the user types. A fake server gives
 * the replies and records the requests, so a test that expects an answer sets its route first,
 * then opens the screens with a local Opened helper, acts, and waits for an alert or a new top
 * screen. Both steps call the same path and differ in the query item they send. The masking is
 * also tested alone as a plain function, and the typing limits without the server.
 */
#include "TestRegistry.h"
#include "tst_AccountHelpers.h"

#include "account/ForgotPassword1ViewController.h"
#include "account/ForgotPassword2ViewController.h"
#include "app/util/Function.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollView.h"

#include <QJsonObject>
#include <QTest>

using accounttest::PlainScreen;
using accounttest::Stage;
using accounttest::topAlert;

namespace {

// Shared by both steps: a username query asks for the bound address, an email query asks for the
// mail to be sent.
const QString kPath = QStringLiteral("/api/mobile_findpassword");

} // namespace

// The bound address shown as a hint on step 2, masked.
class ForgotPasswordMaskTest : public QObject
{
    Q_OBJECT
private slots:
    // The name is the part before the first @, or the whole text when there is none. Up to two
    // characters stay as they are, three to five keep one at each end, and six to eight, the
    // longest here, keep two. Every hidden character becomes one star, so the length stays the
    // same: abcdefg keeps ab and fg and hides three.
    void masksTheNameBeforeTheAt_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("hint");

        QTest::newRow("two characters stay") << "ab@qq.com"
                                             << "ab@qq.com";
        QTest::newRow("three") << "abc@qq.com"
                               << "a*c@qq.com";
        QTest::newRow("five") << "abcde@qq.com"
                              << "a***e@qq.com";
        QTest::newRow("six keeps two each side") << "abcdef@qq.com"
                                                 << "ab**ef@qq.com";
        QTest::newRow("seven") << "abcdefg@example.com"
                               << "ab***fg@example.com";
        QTest::newRow("Chinese name") << "小美丽@qq.com"
                                      << "小*丽@qq.com";
        QTest::newRow("a character beyond the basic plane stays whole") << "😀bc😀@qq.com"
                                                                        << "😀**😀@qq.com";
        QTest::newRow("the domain is never touched") << "abc@a.b.c"
                                                     << "a*c@a.b.c";
        QTest::newRow("several @: the first one counts") << "abcd@ef@qq.com"
                                                         << "a**d@ef@qq.com";
        QTest::newRow("@ last") << "abcdef@"
                                << "ab**ef@";
        QTest::newRow("@ first") << "@qq.com"
                                 << "@qq.com";
        // The name is empty here, so there is nothing to mask; the text must come back whole and
        // not be taken for one without an @.
        QTest::newRow("one character before @") << "a@qq.com"
                                                << "a@qq.com";
        QTest::newRow("no @: masked as a whole") << "abcdefgh"
                                                 << "ab****gh";
        QTest::newRow("no @, three characters") << "abc"
                                                << "a*c";
        QTest::newRow("one character") << "a"
                                       << "a";
        QTest::newRow("only @") << "@"
                                << "@";
        QTest::newRow("empty") << ""
                               << "";
    }

    void masksTheNameBeforeTheAt()
    {
        QFETCH(QString, email);
        QFETCH(QString, hint);
        QCOMPARE(ForgotPassword2ViewController::maskedEmail(email), hint);
    }
};

// Step 1: the nickname, the bound address from the server, step 2.
class ForgotPasswordStep1Test : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        accounttest::resetStage();
        // Each test gets a fresh server, so request counts start at 0 and no route is left from
        // the test before. QTest calls cleanup() after a failed test too, so the server goes away
        // then as well.
        m_server = zt::FakeServices::serve();
    }
    void cleanup() { m_server.reset(); }

    void anEmptyNicknameIsRefusedOnTheDevice()
    {
        Opened opened;
        opened.step1->handleButtonClickEvent();
        QVERIFY(topAlert());
        QCOMPARE(topAlert()->title(), QString("提示"));
        QCOMPARE(topAlert()->message(), QString("昵称不能为空。"));
        QCOMPARE(m_server->requestCount(), 0);
        QVERIFY(!opened.step1->HUD()->isShowing());
    }

    void theNicknameGoesAsTypedAndTheBoundAddressOpensStep2()
    {
        m_server->json("GET", kPath, accounttest::ok(QJsonObject{{"Email", "xiaomei@example.com"}}));
        // The reply is held back so that the waiting state can be seen. Without this the answer
        // might arrive before the check that the HUD is showing, and step 2 could already be open.
        m_server->hold();
        Opened opened;
        accounttest::type(opened.step1->username(), " 小 美 ");
        opened.step1->nextButton()->sendActionsForTouchUpInside();

        QVERIFY(m_server->waitForRequests(1));
        QVERIFY(opened.step1->HUD()->isShowing());
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, kPath);
        // A single query item shows that nothing else travels in the query with the nickname; its
        // spaces, leading, inner and trailing, must survive the trip.
        QCOMPARE(request.queryItems.size(), 1);
        QCOMPARE(request.queryValue("username"), QString(" 小 美 "));
        m_server->release();

        QTRY_VERIFY(qobject_cast<ForgotPassword2ViewController *>(opened.stage.nav->topViewController()));
        auto *step2 = static_cast<ForgotPassword2ViewController *>(opened.stage.nav->topViewController());
        QVERIFY(!opened.step1->HUD()->isShowing());
        QCOMPARE(step2->title(), QString("找回密码"));
        QVERIFY(step2->hidesBottomBarWhenPushed());
        // Step 1 hands over the full address and step 2 does the masking: the name xiaomei has
        // seven characters, so xi and ei stay around three stars.
        QCOMPARE(step2->registerEmail(), QString("xiaomei@example.com"));
        QVERIFY(step2->hintLabel());
        QCOMPARE(step2->hintLabel()->text(), QString("提示：xi***ei@example.com"));
        QVERIFY(!topAlert());
    }

    // Three shapes of no address are treated alike. An undefined value stands for a missing key,
    // as the test below then leaves Email out of the reply.
    void noBoundAddressKeepsTheUserOnStep1_data()
    {
        QTest::addColumn<QJsonValue>("email");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty") << QJsonValue("");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
    }

    void noBoundAddressKeepsTheUserOnStep1()
    {
        QFETCH(QJsonValue, email);
        QJsonObject content;
        if (!email.isUndefined())
            content.insert("Email", email);
        m_server->json("GET", kPath, accounttest::ok(content));
        Opened opened;
        accounttest::type(opened.step1->username(), "小美");
        opened.step1->handleButtonClickEvent();

        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->message(), QString("你未绑定邮箱，无法找回密码。"));
        QCOMPARE(opened.stage.nav->topViewController(), opened.step1);
        QVERIFY(!opened.step1->HUD()->isShowing());
    }

    void aRefusalShowsTheServersMessageAndKeepsTheNickname()
    {
        m_server->json("GET", kPath, accounttest::refused({{"ErrorMessage", "该昵称不存在。"}, {"ErrorType", 0}}));
        Opened opened;
        accounttest::type(opened.step1->username(), "无名");
        opened.step1->handleButtonClickEvent();

        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->title(), QString("提示"));
        QCOMPARE(topAlert()->message(), QString("该昵称不存在。"));
        QCOMPARE(opened.step1->username()->text(), QString("无名"));
        QCOMPARE(opened.stage.nav->topViewController(), opened.step1);
        QVERIFY(!opened.step1->HUD()->isShowing());
    }

    // The way on for a user who cannot give a nickname: step 2 opens without a request and with an
    // empty registerEmail, and then has no hint label at all, rather than an empty one.
    void forgottenNicknameOpensStep2WithoutAHint()
    {
        Opened opened;
        opened.step1->forgotUsernameButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<ForgotPassword2ViewController *>(opened.stage.nav->topViewController()));
        auto *step2 = static_cast<ForgotPassword2ViewController *>(opened.stage.nav->topViewController());
        QCOMPARE(step2->title(), QString("找回密码"));
        QVERIFY(step2->registerEmail().isEmpty());
        QVERIFY(!step2->hintLabel());
        QCOMPARE(m_server->requestCount(), 0);
        // Without the hint row the content ends under the address row.
        QCOMPARE(step2->rootScrollView()->contentSize().height(), 10 + 44 + 2 * ui::View::hairline());
    }

    void layout()
    {
        Opened opened;
        const qreal width = Function::getScreenWidth();
        const qreal content = Function::getScreenHeight(opened.step1);
        QCOMPARE(content, 667.0 - 20 - 44);
        // "下一步" is pinned to the bottom, outside the scrolling content.
        QCOMPARE(opened.step1->nextButton()->frame(), QRectF(10, content - 54, width - 20, 44));
        QCOMPARE(opened.step1->nextButton()->superview(), opened.step1->view());
        QCOMPARE(opened.step1->username()->tag(), 100);
        QCOMPARE(opened.step1->username()->placeholder(), QString("请输入昵称"));
        QCOMPARE(opened.step1->username()->textAlignment(), ui::TextAlignment::Right);
        QCOMPARE(opened.step1->username()->returnKeyType(), ui::ReturnKeyType::Done);
        // The button is 100 wide and ends 10 points from the right edge, directly under the
        // 44-point row and its two hairlines.
        QCOMPARE(opened.step1->forgotUsernameButton()->frame(),
                 QRectF(width - 110, 10 + 44 + 2 * ui::View::hairline(), 100, 44));
        zt::shoot(&opened.stage.window, "forgot_password_step1");
    }

    void aTapBesideTheFieldPutsTheKeyboardAway()
    {
        Opened opened;
        QVERIFY(opened.step1->username()->becomeFirstResponder());
        QVERIFY(ui::Keyboard::instance()->isVisible());
        // The point (100, 300) lies below the row and the forgotten-nickname button and above
        // "下一步", so the tap lands on neither the field nor a button.
        accounttest::tap(opened.step1->view(), QPointF(100, 300));
        QTRY_VERIFY(!opened.step1->username()->isFirstResponder());
        QTRY_VERIFY(!ui::Keyboard::instance()->isVisible());
        // The return key does the same.
        QVERIFY(opened.step1->username()->becomeFirstResponder());
        QVERIFY(opened.step1->textFieldShouldReturn(opened.step1->username()));
        QVERIFY(!opened.step1->username()->isFirstResponder());
    }

private:
    // The login screen's stand-in with step 1 pushed on it.
    struct Opened
    {
        // The push is not animated and settle() follows, so a test can press and measure right
        // after construction. step1 is a plain pointer to the pushed screen, which this struct
        // never deletes.
        Opened() : stage(new PlainScreen(QStringLiteral("登录")))
        {
            step1 = new ForgotPassword1ViewController;
            step1->setTitle(QStringLiteral("找回密码"));
            step1->setHidesBottomBarWhenPushed(true);
            stage.nav->pushViewController(step1, false);
            accounttest::settle();
        }
        Stage stage;
        ForgotPassword1ViewController *step1 = nullptr;
    };

    std::unique_ptr<zt::FakeServer> m_server;
};

// Step 2: the full address, the mail sent, back to step 1.
class ForgotPasswordStep2Test : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        accounttest::resetStage();
        m_server = zt::FakeServices::serve();
    }
    void cleanup() { m_server.reset(); }

    void anEmptyAddressIsRefusedOnTheDevice()
    {
        Opened opened("xiaomei@example.com");
        opened.step2->handleButtonClickEvent();
        QVERIFY(topAlert());
        QCOMPARE(topAlert()->message(), QString("邮箱不能为空。"));
        QCOMPARE(m_server->requestCount(), 0);
    }

    void theMailIsSentAndItsAlertLeadsBackToStep1()
    {
        const QString message = QStringLiteral("重置密码的邮件已发送，请在24小时内登录邮箱按提示设置新密码。");
        m_server->json("GET", kPath, accounttest::ok(QJsonObject{{"SuccessMessage", message}}));
        Opened opened("xiaomei@example.com");
        // Not checked for being an address: the server decides.
        accounttest::type(opened.step2->email(), "Xiaomei at example");
        opened.step2->nextButton()->sendActionsForTouchUpInside();

        // Waiting for the alert comes first: it shows that the reply has arrived, so the request
        // is surely recorded by then.
        QTRY_VERIFY(topAlert());
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.path, kPath);
        QCOMPARE(request.queryItems.size(), 1);
        QCOMPARE(request.queryValue("email"), QString("Xiaomei at example"));
        QVERIFY(!opened.step2->HUD()->isShowing());

        ui::AlertView *alert = topAlert();
        QCOMPARE(alert->title(), QString("提示"));
        QCOMPARE(alert->message(), message);
        QCOMPARE(alert->numberOfButtons(), 1);
        QCOMPARE(alert->buttonTitleAtIndex(0), QString("返回登录"));
        QCOMPARE(alert->tag(), 400);
        alert->pressButtonAtIndex(0);
        // Back to step 1, not to the login screen.
        QTRY_COMPARE(opened.stage.nav->topViewController(), opened.step1);
        QCOMPARE(opened.stage.nav->viewControllers().size(), 2);
    }

    void aRefusalShowsTheServersMessageAndKeepsTheAddress()
    {
        m_server->json("GET", kPath, accounttest::refused({{"ErrorMessage", "该邮箱没有绑定任何帐号。"}}));
        // Braces matter here: with round brackets, Opened opened(QString()) would be read as a
        // function declaration. The empty address means step 2 opens without a hint.
        Opened opened{QString()};
        accounttest::type(opened.step2->email(), "nobody@example.com");
        opened.step2->handleButtonClickEvent();
        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->message(), QString("该邮箱没有绑定任何帐号。"));
        QCOMPARE(topAlert()->buttonTitleAtIndex(0), QString("确定"));
        // The button of a refusal only closes the alert; unlike the one after a sent mail it must
        // not go back to step 1.
        topAlert()->pressButtonAtIndex(0);
        QCOMPARE(opened.stage.nav->topViewController(), opened.step2);
        QCOMPARE(opened.step2->email()->text(), QString("nobody@example.com"));
    }

    // An HTML page with status 500 is not handled like a refusal, so neither its text nor the
    // title 提示 appears; a fixed message titled 错误 does, and the HUD still has to go away.
    void aServerFaultGoesToTheErrorDisplay()
    {
        m_server->route("GET", kPath, zt::Reply::html("<h1>busy</h1>", 500));
        Opened opened{QString()};
        accounttest::type(opened.step2->email(), "a@b.c");
        opened.step2->handleButtonClickEvent();
        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->title(), QString("错误"));
        QCOMPARE(topAlert()->message(), QString("服务器暂时无法响应，请稍后再试。"));
        QVERIFY(!opened.step2->HUD()->isShowing());
    }

    void theHintRow()
    {
        Opened opened("abcdef@qq.com");
        const qreal width = Function::getScreenWidth();
        const qreal line = ui::View::hairline();
        ui::Label *hint = opened.step2->hintLabel();
        QVERIFY(hint);
        QCOMPARE(hint->text(), QString("提示：ab**ef@qq.com"));
        // The hint row adds a second 44 to the content: 10 + 88 and two hairlines, against 10 + 44
        // and two hairlines when step 2 has no address.
        QCOMPARE(hint->frame(), QRectF(10, 10 + 44 + 2 * line, width - 20, 44));
        QCOMPARE(hint->textAlignment(), ui::TextAlignment::Right);
        QCOMPARE(hint->textColor(), Function::getColorForTitle3());
        QCOMPARE(opened.step2->rootScrollView()->contentSize().height(), 10 + 88 + 2 * line);
        QCOMPARE(opened.step2->email()->tag(), 300);
        QCOMPARE(opened.step2->email()->placeholder(), QString("请输入邮箱"));
        QCOMPARE(opened.step2->email()->keyboardType(), ui::KeyboardType::EmailAddress);
        zt::shoot(&opened.stage.window, "forgot_password_step2");
    }

    // maskedEmail() returns this address unchanged, and the hint depends on an address being
    // there, not on a name to mask.
    void anAddressWithoutANameBeforeTheAtStillShowsAHint()
    {
        Opened opened("@qq.com");
        QVERIFY(opened.step2->hintLabel());
        QCOMPARE(opened.step2->hintLabel()->text(), QString("提示：@qq.com"));
    }

private:
    // Login stand-in, step 1, and step 2 with the bound address (or none).
    struct Opened
    {
        explicit Opened(const QString &registerEmail) : stage(new PlainScreen(QStringLiteral("登录")))
        {
            step1 = new ForgotPassword1ViewController;
            step1->setTitle(QStringLiteral("找回密码"));
            step1->setHidesBottomBarWhenPushed(true);
            stage.nav->pushViewController(step1, false);
            step2 = new ForgotPassword2ViewController;
            step2->setTitle(QStringLiteral("找回密码"));
            // Set before the push, so the address is in place when step 2 appears and it is
            // settled whether there is a hint row.
            step2->setRegisterEmail(registerEmail);
            step2->setHidesBottomBarWhenPushed(true);
            stage.nav->pushViewController(step2, false);
            accounttest::settle();
        }
        Stage stage;
        ForgotPassword1ViewController *step1 = nullptr;
        ForgotPassword2ViewController *step2 = nullptr;
    };

    std::unique_ptr<zt::FakeServer> m_server;
};

// Typing stops at the limit; deleting never does.
class ForgotPasswordLimitsTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { accounttest::resetStage(); }

    void typingStopsAtTheLimit_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("limit");
        QTest::newRow("nickname") << 1 << 21;
        QTest::newRow("address") << 2 << 101;
    }

    void typingStopsAtTheLimit()
    {
        QFETCH(int, step);
        QFETCH(int, limit);
        // One branch is cast so that the two screens share a type; the other then converts to the
        // base class by itself.
        ui::ViewController *screen = step == 1 ? static_cast<ui::ViewController *>(new ForgotPassword1ViewController)
                                               : new ForgotPassword2ViewController;
        Stage stage(new PlainScreen(QStringLiteral("登录")));
        stage.nav->pushViewController(screen, false);
        // The casts must follow the same test of step as the creation above, since static_cast
        // checks nothing at run time.
        auto *field = step == 1 ? static_cast<ForgotPassword1ViewController *>(screen)->username()
                                : static_cast<ForgotPassword2ViewController *>(screen)->email();

        accounttest::checkTypingStopsAt(field, limit);
    }
};

// The generated moc source below has to follow the class definitions, since it implements the
// meta-objects of the Q_OBJECT classes declared above.
ZELVARA_TEST(ForgotPasswordMaskTest)
ZELVARA_TEST(ForgotPasswordStep1Test)
ZELVARA_TEST(ForgotPasswordStep2Test)
ZELVARA_TEST(ForgotPasswordLimitsTest)

#include "tst_ForgotPassword.moc"
