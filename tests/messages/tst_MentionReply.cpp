// The mention reply composer on its own, against the fake server: the
// length rule (UTF-16 units, blanks count), insertion at the cursor of what
// a picker left, the return key, one send per tap, a failure that keeps the
// text, and the follow box (none for oneself, "已关注" without action, a
// follow that turns it).
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "messages/MyAtReplyViewController.h"

#include "circles/AtListViewController.h"
#include "circles/TopicListViewController.h"

#include "app/util/Function.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include <QPointer>
#include <QTest>

namespace {

const QString kAtMe = QStringLiteral("/api/Mobile_AtMe");
const QString kProfile = QStringLiteral("/api/Mobile_ReadUserInfo");

// The reply for user 2003. With state 0 the follow box reads 关注大熊 and can be tapped; with state 2
// it reads 已关注大熊 from the start.
QJsonObject profile(int state)
{
    return basescreen::ok(QJsonObject{
        {"Id", 2003}, {"FansAndFollowState", state}, {"UserBase", QJsonObject{{"Id", 2003}, {"Username", "大熊"}}}});
}

// Plays both parts the composer needs around it: the screen that presents it and the delegate it
// reports to after a reply has gone out.
struct Opener : RootViewController,
                ReloadTheDataDelegate
{
    // Counts only calls with a true flag, so a test that expects 1 also checks the argument.
    int reloads = 0;
    // The composer's state when it told the opener: it closes (and goes)
    // right after.
    QPointer<MyAtReplyViewController> composer;
    bool composerBackRefresh = false;
    bool composerAnswered = false;
    bool reloadTheData(bool flag) override
    {
        reloads += flag ? 1 : 0;
        // The state is copied here, inside the callback, because the composer may be deleted
        // before the test looks. The QPointer turns null by itself in that case, and the copies
        // then keep their last values.
        if (composer) {
            composerBackRefresh = composer->backRefresh();
            composerAnswered = composer->atAndLikeMessage().isReply();
        }
        return true;
    }
};

} // namespace

class MentionReplyTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    // Everything is set before the composer is presented, since it acts on these values when it
    // comes up: it fills in the first name and asks for the profile behind the follow box. The
    // stage parameter is not used; it only makes the caller have a stage holding the opener.
    MyAtReplyViewController *open(basescreen::Stage &stage, Opener *opener, int followUserId, QStringList names = {})
    {
        auto *composer = new MyAtReplyViewController;
        composer->setTitle("回复");
        composer->setDelegateReload(opener);
        composer->setNoticeId(905);
        composer->setFollowUserId(followUserId);
        opener->composer = composer;
        // Without names the composer keeps whatever user list it has of its own, and the text
        // starts empty.
        if (!names.isEmpty())
            composer->setUserList(std::make_shared<QStringList>(names));
        auto *nav = new ui::NavigationController(composer);
        RootViewController::applyNavigationStyle(nav); // as the app's openers present it
        opener->presentViewController(nav, false);
        (void)stage;
        return composer;
    }
    // Gives an empty string when no alert is up, so it can be polled with QTRY_COMPARE while a
    // reply is still on its way.
    static QString alertText()
    {
        const auto alerts = ui::AlertView::visibleAlerts();
        return alerts.isEmpty() ? QString() : alerts.first()->message();
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        // The default is a user not yet followed. A test that needs another state replaces this
        // before it opens the composer.
        m_server->json("GET", kProfile, profile(0));
    }
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void tooShortIsRefusedTwoBlanksAreSent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one character") << "好" << false;
        QTest::newRow("one blank") << " " << false;
        QTest::newRow("two blanks") << "  " << true;
        // The four UTF-8 bytes make one visible character but a QString of length 2, which just
        // reaches the minimum. 好 is one unit and is refused.
        QTest::newRow("one emoji, two units") << QString::fromUtf8("\xF0\x9F\x98\x80") << true;
    }
    void tooShortIsRefusedTwoBlanksAreSent()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        m_server->json("POST", kAtMe, basescreen::ok(QJsonValue::Null));
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        MyAtReplyViewController *composer = open(stage, opener, 0);
        composer->contentView()->setText(text);
        composer->handleRightItemClickEvent();
        if (!sent) {
            // The refusal is there as soon as the tap returns, so no wait is needed. The turn of
            // the event loop after it gives a request sent by mistake the chance to be counted.
            QCOMPARE(alertText(), QString("回复内容不能少于2个字符。"));
            QTest::qWait(0);
            QCOMPARE(m_server->requestCount(kAtMe), 0);
            return;
        }
        // The opener is told only after the server has accepted the reply, so this wait also makes
        // sure that the request can be read below.
        QTRY_COMPARE(opener->reloads, 1);
        // Compared with the untouched input: the two blanks must arrive as two blanks, so trimming
        // before sending would fail here.
        QCOMPARE(m_server->lastRequest().formValue("ReplyContent"), text);
        QCOMPARE(m_server->lastRequest().formValue("QuoteReviewId"), QString("0"));
        QVERIFY(opener->composerBackRefresh);
        QVERIFY(opener->composerAnswered);
        QTRY_VERIFY(!opener->presentedViewController());
    }

    void pickedNamesAndTopicsGoInAtTheCursor()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        MyAtReplyViewController *composer = open(stage, opener, 0, {"大熊", "多余的"});
        ui::TextView *text = composer->contentView();
        QCOMPARE(text->text(), QString("@大熊 "));
        QVERIFY(composer->userList()->isEmpty()); // only the first goes in

        text->setText("早上好晚上好");
        // An empty selection after the third of six characters puts the cursor between 早上好 and
        // 晚上好.
        text->setSelectedRange({3, 0});
        composer->handleAtButtonClickEvent();
        auto *nav
            = qobject_cast<ui::NavigationController *>(composer->navigationController()->presentedViewController());
        QVERIFY(nav);
        auto *picker = qobject_cast<AtListViewController *>(nav->topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->userId(), 1024);
        // Compares the shared pointers, not the contents. What the picker appends is therefore in
        // the composer's list without being handed back.
        QCOMPARE(picker->userList(), composer->userList()); // the same list
        picker->userList()->append("圆圆");
        composer->topicList()->append("#平台期#");
        picker->dismissViewController(false);
        // The composer takes in both lists when it appears: the topic goes first, then the name
        // with its @ and a blank, so 早上好 and 晚上好 end up around #平台期#@圆圆 and the blank.
        composer->viewWillAppear(false);
        QCOMPARE(text->text(), QString("早上好#平台期#@圆圆 晚上好"));
        QCOMPARE(composer->placeholder()->text(), QString());

        composer->handleTopicButtonClickEvent();
        nav = qobject_cast<ui::NavigationController *>(composer->navigationController()->presentedViewController());
        QVERIFY(nav && qobject_cast<TopicListViewController *>(nav->topViewController()));
        QCOMPARE(qobject_cast<TopicListViewController *>(nav->topViewController())->topicList(), composer->topicList());
    }

    void theReturnKeyHidesTheKeyboardAndStays()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        MyAtReplyViewController *composer = open(stage, opener, 0);
        ui::TextView *text = composer->contentView();
        QTRY_VERIFY(text->isFirstResponder());
        const qreal usable = Function::getScreenHeight(composer);
        // With the keyboard up the menu bar rests on it: its top is 44 plus the keyboard's height
        // above the bottom of the usable area. With the keyboard gone only the 44 remain.
        QTRY_COMPARE(composer->menuView()->frame().y(), usable - 44 - ui::Keyboard::kPhoneHeight);
        text->insertText("好");
        // A line break typed into the view stands for the return key. It gives up the focus at
        // once, yet the break itself stays in the text.
        text->insertText("\n");
        QVERIFY(!text->isFirstResponder());
        QCOMPARE(text->text(), QString("好\n"));
        QTRY_COMPARE(composer->menuView()->frame().y(), usable - 44);
    }

    void oneTapSendsOnceAndAFailureKeepsTheText()
    {
        // The delay of 200 ms keeps the first request open while the second tap comes in. With an
        // immediate answer the test could not tell a blocked second tap from a late one.
        m_server->route(
            "POST", kAtMe,
            zt::Reply::json(basescreen::refused({{"ErrorMessage", "回复失败"}, {"ErrorType", 0}})).withDelay(200));
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        MyAtReplyViewController *composer = open(stage, opener, 0);
        composer->contentView()->setText("明天一起");
        composer->handleRightItemClickEvent();
        composer->handleRightItemClickEvent();
        QTRY_COMPARE(alertText(), QString("回复失败"));
        // Checked after the alert, when the first request is finished: the second tap was dropped
        // and not kept for later.
        QCOMPARE(m_server->requestCount(kAtMe), 1);
        QCOMPARE(composer->contentView()->text(), QString("明天一起"));
        QCOMPARE(opener->reloads, 0);
        QVERIFY(opener->presentedViewController());
        // Sending again is possible.
        ui::AlertView::visibleAlerts().first()->dismissWithClickedButtonIndexAnimated(0, false);
        m_server->json("POST", kAtMe, basescreen::ok(QJsonValue::Null));
        composer->handleRightItemClickEvent();
        QTRY_COMPARE(opener->reloads, 1);
        // One request from the double tap and one from the retry. The failure must have lifted the
        // block on sending, or this would stay at 1.
        QCOMPARE(m_server->requestCount(kAtMe), 2);
    }

    void followBoxForSomebodyElseOnly()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        // Oneself (and nobody): no box, no request.
        MyAtReplyViewController *self = open(stage, opener, 1024);
        // A turn of the event loop, so that a profile request started by mistake would show up in
        // the count.
        QTest::qWait(0);
        QVERIFY(!self->followButton());
        QCOMPARE(m_server->requestCount(kProfile), 0);
        // This composer has to be gone before the next one opens, as the opener presents them one
        // at a time.
        self->handleLeftItemClickEvent(nullptr);
        QTRY_VERIFY(!opener->presentedViewController());

        m_server->json("POST", "/api/Mobile_Fans", basescreen::ok(QJsonObject{{"FansAndFollowState", 1}}));
        MyAtReplyViewController *composer = open(stage, opener, 2003);
        QTRY_VERIFY(composer->followButton());
        ui::Button *box = composer->followButton();
        QCOMPARE(box->titleForState(ui::ControlState::Normal), QString("关注大熊"));
        // The right edge is the fixed one, at 365. When the title changes the width, the box has
        // to move its left edge.
        QCOMPARE(box->frame().right(), 375.0 - 10);
        // The title + 24 with the check box, + 2 once followed.
        const ui::Font font = ui::Font::systemFontOfSize(14);
        QCOMPARE(box->frame().width(), ui::TextMetrics::sizeOfText("关注大熊", font).width() + 24);
        box->sendActionsForTouchUpInside();
        // The same button object is asked again: the follow changes it in place and does not build
        // a new one, so the pointer taken above still holds.
        QTRY_COMPARE(box->titleForState(ui::ControlState::Normal), QString("已关注大熊"));
        QCOMPARE(m_server->lastRequest().formValue("FriendUserId"), QString("2003"));
        QCOMPARE(box->frame().right(), 375.0 - 10);
        QCOMPARE(box->frame().width(), ui::TextMetrics::sizeOfText("已关注大熊", font).width() + 2);
        box->sendActionsForTouchUpInside(); // followed: one-way, nothing more
        QTest::qWait(0);
        QCOMPARE(m_server->requestCount("/api/Mobile_Fans"), 1);
    }

    void alreadyFollowedReadsSoAndDoesNothing()
    {
        // Has to come before the composer opens, because the profile is asked for then and decides
        // the title.
        m_server->json("GET", kProfile, profile(2));
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        MyAtReplyViewController *composer = open(stage, opener, 2003);
        QTRY_VERIFY(composer->followButton());
        QCOMPARE(composer->followButton()->titleForState(ui::ControlState::Normal), QString("已关注大熊"));
        composer->followButton()->sendActionsForTouchUpInside();
        QTest::qWait(0);
        QCOMPARE(m_server->requestCount("/api/Mobile_Fans"), 0);
    }
};

ZELVARA_TEST(MentionReplyTest)

#include "tst_MentionReply.moc"
