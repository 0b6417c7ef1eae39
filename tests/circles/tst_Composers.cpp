// The post and reply composers as a user meets them: the photo upload's
// wire form, the length checks, one request per double tap, the follow
// check box, and the topic and friend pickers handing back their pick.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/AtListViewController.h"
#include "circles/QuanziCompose.h"
#include "circles/QuanziPubViewController.h"
#include "circles/QuanziReplyViewController.h"
#include "circles/TopicListViewController.h"

#include "platform/net/NetworkActivity.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

namespace {

const QString kPostPath = QStringLiteral("/api/Mobile_WeiBo");
const QString kReviewPath = QStringLiteral("/api/Mobile_WeiBoReview");
const QString kTopicPath = QStringLiteral("/api/Mobile_WeiBoTopic");
const QString kFansPath = QStringLiteral("/api/Mobile_Fans");
const QString kUserPath = QStringLiteral("/api/Mobile_ReadUserInfo");

// Serves both as the screen beneath a composer and as the delegate told to reload once something
// was sent.
class Opener : public RootViewController,
               public ReloadTheDataDelegate
{
public:
    int reloads = 0;
    bool reloadTheData(bool flag) override
    {
        // A bool adds 1 or 0, so only calls with true are counted. Tests wait for the count to
        // reach 1 as the sign that a send has gone through.
        reloads += flag;
        return true;
    }
};

// The size is what tells one picture from another in these tests, both in the composer's array and
// in the uploaded files.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

ui::AlertView *onlyAlert()
{
    // Null for no alert and also for two or more, so waiting on it means waiting for exactly one.
    // Callers use the pointer only after such a wait.
    return ui::AlertView::visibleAlerts().size() == 1 ? ui::AlertView::visibleAlerts().first() : nullptr;
}

// The follow box's width beyond its title: 24 with the check box, 2 without.
qreal followBoxSlack(ui::Button *box)
{
    // The title's own width is subtracted because the title changes when the author is followed,
    // so the frame widths could not be compared directly. The font size here has to match the
    // button's, or the difference would vary with the text.
    return box->frame().width() - ui::TextMetrics::sizeOfText(box->currentTitle(), ui::Font::systemFontOfSize(14)).width();
}

QJsonObject friendRow(int id, const QString &name)
{
    return {{"UserId", id}, {"State", 1}, {"UserBase", QJsonObject{{"Id", id}, {"Username", name}}}};
}

} // namespace

class ComposersTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    std::shared_ptr<zt::FakePhotoPicker> m_picker;

    // Puts the composer in a navigation controller of its own and presents that over the stage's
    // top screen. Tests set ids, delegate and default topic before calling this, so the composer
    // has them when its view loads.
    template <class C> C *present(basescreen::Stage &stage, C *composer)
    {
        auto *nav = new ui::NavigationController(composer);
        ZelvaraAppDelegate::applyNavigationStyle(nav);
        stage.nav->topViewController()->presentViewController(nav, false);
        // On failure QTRY_VERIFY expands to a plain return, which does not compile in a function
        // that returns a pointer. The lambda gives it a void function to leave; after a failure
        // the composer is still returned and the test goes on.
        [&] { QTRY_VERIFY(composer->isViewLoaded()); }();
        return composer;
    }
    // Goes through the action sheet as a user would, and the fake picker hands over whatever
    // m_picker->picture holds, so a test sets that first. It waits until the array has grown by
    // one, which keeps several photos in the order they were added.
    void addPhoto(QuanziPubViewController *composer)
    {
        const int before = int(composer->picArray().size());
        composer->handleAddPhotoClickEvent();
        QTRY_COMPARE(ui::ActionSheet::visibleActionSheets().size(), 1);
        ui::ActionSheet::visibleActionSheets().first()->pressButtonAtIndex(1);
        QTRY_COMPARE(int(composer->picArray().size()), before + 1);
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_picker = zt::FakeServices::installPhotoPicker();
        m_server->json("POST", kPostPath, basescreen::ok(QJsonObject{}));
        m_server->json("POST", kReviewPath, basescreen::ok(QJsonObject{}));
    }
    // Runs after failed tests too. An alert left over would make onlyAlert return null in the next
    // test, as there would be two.
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void photosGoAsFilePartsAfterTheFields()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        auto *composer = new QuanziPubViewController;
        composer->setDelegateReload(opener);
        composer->setDefaultTopic(QStringLiteral("#打卡#"));
        present(stage, composer);
        m_picker->picture = picture(1600, 1200);
        addPhoto(composer);
        m_picker->picture = picture(640, 1136);
        addPhoto(composer);
        // The same picture is added a second time on purpose: equal photos are kept and sent
        // separately.
        addPhoto(composer);
        QCOMPARE(composer->picView()->frame().height(), 55.0);
        composer->content()->setText(QStringLiteral("跑步"));
        composer->textViewDidChange(composer->content());
        zt::shoot(&stage.window, "composer_photos");

        // A double tap sends one post.
        composer->handleRightItemClickEvent();
        // The second call comes before the event loop has run, so the first request cannot have
        // been answered yet.
        composer->handleRightItemClickEvent();
        QTRY_COMPARE(opener->reloads, 1);
        // Checked after the reload was reported, when a second post would have been sent as well.
        QCOMPARE(m_server->requestCount(kPostPath), 1);
        const zt::RecordedRequest sent = m_server->lastRequest();
        QCOMPARE(sent.parts.size(), 4);
        QCOMPARE(sent.parts.at(0).name, QString("Content"));
        // setText replaced the whole text and yet the topic is sent, so the default topic is held
        // apart from the text and put in front, with a space, on sending.
        QCOMPARE(QString::fromUtf8(sent.parts.at(0).data), QString("#打卡# 跑步"));
        // The 1600 x 1200 picture arrives at half its size, while 640 x 1136 is left alone
        // although it is higher than 800: the longer side alone does not decide the scaling.
        const QList<QSize> sizes{{800, 600}, {640, 1136}, {640, 1136}};
        for (int i = 0; i < 3; ++i) {
            // Part 0 is the text, so photo i is part i + 1, while the file names count from 0.
            const zt::RecordedPart &part = sent.parts.at(i + 1);
            QCOMPARE(part.name, QString("file"));
            QCOMPARE(part.fileName, QStringLiteral("image%1.jpg").arg(i));
            QCOMPARE(part.contentType, QByteArray("image/jpg"));
            // QBuffer takes a pointer to a non-const array, hence the cast; the reader opens the
            // buffer for reading only, so the recorded data is not changed.
            QBuffer buffer(const_cast<QByteArray *>(&part.data));
            QImageReader reader(&buffer);
            // The format is detected from the bytes, so this shows the data is really JPEG
            // whatever the file name says.
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.size(), sizes.at(i));
        }
        QTRY_VERIFY(!stage.nav->presentedViewController());
    }

    void aTenthPhotoAndAShortTextAreRefused()
    {
        basescreen::Stage stage(new Opener);
        auto *composer = present(stage, new QuanziPubViewController);
        m_picker->picture = picture(100, 100);
        for (int i = 0; i < 9; ++i)
            addPhoto(composer);
        // Nine photos are still accepted, and the grid is 60 higher than the 55 it has for three.
        QCOMPARE(composer->picView()->frame().height(), 115.0);
        // Called directly because addPhoto waits for the action sheet, which must not open for the
        // tenth photo.
        composer->handleAddPhotoClickEvent();
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->message(), QString("目前最多只能发9张图片哦"));
        QVERIFY(ui::ActionSheet::visibleActionSheets().isEmpty());
        onlyAlert()->pressButtonAtIndex(0);

        // One character is below the minimum of two, and the nine photos already attached do not
        // make up for it.
        composer->content()->setText(QStringLiteral("a"));
        composer->handleRightItemClickEvent();
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->message(), QString("内容不能少于2个字哦。"));
        QCOMPARE(m_server->requestCount(kPostPath), 0);
    }

    void removingAPhotoKeepsTheOthersInOrder()
    {
        basescreen::Stage stage(new Opener);
        auto *composer = present(stage, new QuanziPubViewController);
        // The widths 101, 102 and 103 mark the photos, so the array shows later which one has
        // gone.
        for (int width : {101, 102, 103}) {
            m_picker->picture = picture(width, 50);
            addPhoto(composer);
        }
        // Three photo buttons and the add tile, once the old grid is gone.
        QTRY_COMPARE(composer->picView()->findChildren<ui::Button *>().size(), 4);
        // Tags follow the photo's index, so 1 is the second photo, the one 102 wide. The test on x
        // passes over a button with the same tag at the left edge of the grid.
        for (ui::Button *button : composer->picView()->findChildren<ui::Button *>())
            if (button->tag() == 1 && button->frame().x() > 10)
                button->sendActionsForTouchUpInside();
        QTRY_VERIFY(onlyAlert());
        // The tap alone removes nothing: the photo goes only after button 1 of this alert.
        QCOMPARE(onlyAlert()->tag(), QuanziPubViewController::kRemovePhotoAlertTag);
        onlyAlert()->pressButtonAtIndex(1);
        QTRY_COMPARE(composer->picArray().size(), 2);
        QCOMPARE(composer->picArray().at(0).width(), 101);
        QCOMPARE(composer->picArray().at(1).width(), 103);
    }

    void aTopicPickedIsInsertedAtTheCursor()
    {
        // The second group has no topics. The picker is expected to show one group, so an empty
        // group is left out of its list.
        m_server->json(
            "GET", kTopicPath,
            basescreen::ok(QJsonObject{
                {"WeiBoTopicTitles",
                 QJsonArray{QJsonObject{{"Title", "热门"}, {"Topics", QJsonArray{QJsonObject{{"Title", "早餐"}}}}},
                            QJsonObject{{"Title", "空"}, {"Topics", QJsonArray{}}}}}}));
        basescreen::Stage stage(new Opener);
        auto *composer = present(stage, new QuanziPubViewController);
        composer->content()->setText(QStringLiteral("今天吃了"));
        // A cursor with no selection after the second character, between "今天" and "吃了".
        composer->content()->setSelectedRange({2, 0});
        composer->handleTopicButtonClickEvent();
        auto *nav = qobject_cast<ui::NavigationController *>(composer->presentedViewController());
        QVERIFY(nav);
        auto *picker = qobject_cast<TopicListViewController *>(nav->topViewController());
        QTRY_COMPARE(picker->dataList().size(), 1);
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"orderby", "weibos"}}));
        picker->tableViewDidSelectRowAtIndexPath(picker->tableView(), {0, 0});
        QTRY_VERIFY(!composer->presentedViewController());
        // The title goes in between "#" signs with a space behind it, and the text on both sides
        // of the cursor is kept.
        QTRY_COMPARE(composer->content()->text(), QString("今天#早餐# 吃了"));
        QVERIFY(composer->topicList().isEmpty());
    }

    void theTopicSearchWaitsASecondAndDropsOlderReplies()
    {
        m_server->route("GET", kTopicPath, [](const zt::RecordedRequest &r) {
            // The reply carries the searched title back as its only topic, so the list shows which
            // search it came from.
            const QString title = r.queryValue("title");
            zt::Reply reply = zt::Reply::json(basescreen::ok(QJsonObject{
                {"WeiBoTopicTitles",
                 QJsonArray{QJsonObject{{"Title", "结果"}, {"Topics", QJsonArray{QJsonObject{{"Title", title}}}}}}}}));
            // The first search answers late, after the second.
            if (title == "跑")
                reply.heldUntilRelease();
            return reply;
        });
        basescreen::Stage stage(new Opener);
        auto *picker = new TopicListViewController;
        // Test and picker share this list; the picker puts its pick there, and the last check
        // reads it.
        auto list = std::make_shared<QStringList>();
        picker->setTopicList(list);
        present(stage, picker);
        // Opening the picker loads the list once, so the counts below start from 1.
        QTRY_COMPARE(m_server->requestCount(kTopicPath), 1);
        for (const QString &text : {QStringLiteral("跑"), QStringLiteral("跑步")}) {
            picker->searchBar()->setText(text);
            picker->searchBarTextDidChange(picker->searchBar(), text);
        }
        // One pending search, a second away; nothing sent yet.
        QVERIFY(picker->searchTimer()->isActive());
        QCOMPARE(picker->searchTimer()->interval(), 1000);
        QCOMPARE(m_server->requestCount(kTopicPath), 1);
        picker->searchBar()->setText(QStringLiteral("跑"));
        // Called directly so the test need not wait out the second. The method takes the title
        // from the search bar, which is why the text is set before each call.
        picker->searchTopic();
        picker->searchBar()->setText(QStringLiteral("跑步"));
        picker->searchTopic();
        // The load on opening plus the two searches, with the first search still unanswered.
        QTRY_COMPARE(m_server->requestCount(kTopicPath), 3);
        // The emptiness checks come first because first() must not be called on an empty list, and
        // the list may be empty while a search is running.
        QTRY_VERIFY(!picker->dataList().isEmpty() && !picker->dataList().first().topics().isEmpty()
                    && picker->dataList().first().topics().first().title() == QStringLiteral("跑步"));
        // The late reply of "跑" arrives last and never joins the list.
        m_server->release();
        // No request is active any more, so the late reply has been dealt with before the list is
        // looked at; without the wait the checks could pass simply by being early.
        QTRY_COMPARE(net::NetworkActivity::instance()->activeCount(), 0);
        QCOMPARE(picker->dataList().size(), 1);
        QCOMPARE(picker->dataList().size(), 1);
        QCOMPARE(picker->dataList().first().topics().first().title(), QString("跑步"));

        picker->searchBar()->setText(QStringLiteral("  新话题 "));
        // The search button takes the typed text itself as a topic: the spaces at both ends are
        // cut off and "#" signs are put around it.
        picker->searchBarSearchButtonClicked(picker->searchBar());
        QCOMPARE(*list, QStringList{"#新话题#"});
    }

    void theFriendPickerAsksWithoutTypeAndHandsBackTheName()
    {
        m_server->json("GET", kFansPath,
                       basescreen::ok(QJsonObject{{"Users", QJsonArray{friendRow(5, "小雨"), friendRow(6, "阿青")}}}));
        basescreen::Stage stage(new Opener);
        auto *composer = present(stage, new QuanziPubViewController);
        composer->handleAtButtonClickEvent();
        auto *nav = qobject_cast<ui::NavigationController *>(composer->presentedViewController());
        auto *picker = qobject_cast<AtListViewController *>(nav->topViewController());
        QTRY_COMPARE(picker->list().dataList().size(), 2);
        // The whole query is compared, so an added type parameter would fail here.
        QCOMPARE(m_server->requests(kFansPath).first().queryItems,
                 (QList<QPair<QString, QString>>{{"page", "1"}, {"userId", "1024"}}));
        // Row 1 is "阿青". The call goes through the table's own delegate, so it also shows that the
        // picker has set one.
        picker->tableView()->delegate()->tableViewDidSelectRowAtIndexPath(picker->tableView(), {0, 1});
        QTRY_VERIFY(!composer->presentedViewController());
        // The name is handed back with "@" in front and a space behind, so typing can go on
        // straight after it.
        QTRY_COMPARE(composer->content()->text(), QString("@阿青 "));
    }

    void aReplyToAReviewQuotesItAndFollowsTheAuthorOnTap()
    {
        // State 0 makes the composer offer to follow the author; the follow request below answers
        // with state 2, which turns the title into "已关注".
        m_server->json("GET", kUserPath,
                       basescreen::ok(QJsonObject{{"Id", 8},
                                                  {"FansAndFollowState", 0},
                                                  {"UserBase", QJsonObject{{"Id", 8}, {"Username", "评论者"}}}}));
        m_server->json("POST", kFansPath, basescreen::ok(QJsonObject{{"FansAndFollowState", 2}}));
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        auto *composer = new QuanziReplyViewController;
        composer->setQuanziId(9);
        composer->setQuoteReviewId(4);
        composer->setFollowUserId(8);
        composer->setUserList({QStringLiteral("评论者")});
        composer->setDelegateReload(opener);
        present(stage, composer);
        QTRY_COMPARE(composer->content()->text(), QString("@评论者 "));
        // The button is made only once the author's profile is in, so it has to be waited for.
        QTRY_VERIFY(composer->guanzhuButton());
        QCOMPARE(composer->guanzhuButton()->currentTitle(), QString("关注评论者"));
        QCOMPARE(followBoxSlack(composer->guanzhuButton()), 24.0);
        // The text is added to the mention already there, since setText alone would wipe it out.
        composer->content()->setText(composer->content()->text() + QStringLiteral("同意"));
        composer->content()->resignFirstResponder();
        zt::shoot(&stage.window, "reply_composer");

        composer->handleGuanzhuButtonClickEvent();
        QTRY_COMPARE(composer->guanzhuButton()->currentTitle(), QString("已关注评论者"));
        QCOMPARE(followBoxSlack(composer->guanzhuButton()), 2.0);
        QCOMPARE(m_server->lastRequest().formItems, (QList<QPair<QString, QString>>{{"FriendUserId", "8"}}));
        // The author is followed by now, so this press must send nothing. The count of follow
        // requests is checked only after the reply has gone out and come back, which gives a stray
        // one time to arrive.
        composer->handleGuanzhuButtonClickEvent();

        composer->handleRightItemClickEvent();
        composer->handleRightItemClickEvent();
        QTRY_COMPARE(opener->reloads, 1);
        QCOMPARE(m_server->requestCount(kReviewPath), 1);
        QCOMPARE(m_server->requestCount(kFansPath), 1);
        const zt::RecordedRequest sent = m_server->requests(kReviewPath).first();
        // The post's id travels in the query, while the text and the quoted review's id are in the
        // form body.
        QCOMPARE(sent.queryItems, (QList<QPair<QString, QString>>{{"weiBoId", "9"}}));
        QCOMPARE(sent.formItems, (QList<QPair<QString, QString>>{{"Content", "@评论者 同意"}, {"QuoteReviewId", "4"}}));
    }

    void aFailedAuthorProfileIsSaid_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message"); // empty: any message
        QTest::newRow("refused") << true << "用户不存在";
        QTest::newRow("server error") << false << "";
    }
    void aFailedAuthorProfileIsSaid()
    {
        QFETCH(bool, refused);
        QFETCH(QString, message);
        // The refusal brings its own message, which must be shown word for word. The 500 reply is
        // an HTML page with no message field, so there the test asks only that some alert appears.
        m_server->route("GET", kUserPath,
                        refused ? zt::Reply::json(basescreen::refused({{"ErrorMessage", "用户不存在"}, {"ErrorType", 0}}))
                                : zt::Reply::html("<h1>oops</h1>", 500));
        basescreen::Stage stage(new Opener);
        auto *composer = new QuanziReplyViewController;
        composer->setQuanziId(9);
        composer->setFollowUserId(8);
        present(stage, composer);
        QTRY_VERIFY(onlyAlert());
        if (!message.isEmpty())
            QCOMPARE(onlyAlert()->message(), message);
        // Without a profile there is no follow state or name for the button to show, so it is not
        // made.
        QVERIFY(!composer->guanzhuButton());
        onlyAlert()->pressButtonAtIndex(0);
    }

    void aReplyToOnesOwnPostOffersNoFollowAndNeedsTwoCharacters()
    {
        basescreen::Stage stage(new Opener);
        auto *composer = new QuanziReplyViewController;
        composer->setQuanziId(9);
        // 1024 is the logged-in user, so the author is the user himself.
        composer->setFollowUserId(1024);
        present(stage, composer);
        // One space is one character and is refused, while the two spaces further down are sent:
        // the length is counted without trimming.
        composer->content()->setText(QStringLiteral(" "));
        composer->handleRightItemClickEvent();
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->message(), QString("回复内容不能少于2个字符。"));
        onlyAlert()->pressButtonAtIndex(0);
        QVERIFY(!composer->guanzhuButton());
        // A sent reply closes the composer: it is not read after this.
        composer->content()->setText(QStringLiteral("  "));
        composer->handleRightItemClickEvent();
        QTRY_COMPARE(m_server->requestCount(kReviewPath), 1);
        // No review id was set in this test, and the field is then left out rather than sent with
        // a zero.
        QVERIFY(!m_server->lastRequest().hasFormField("QuoteReviewId"));
        // The composer knows its own user's id and does not ask for the profile at all, which is
        // why no follow button can turn up late.
        QCOMPARE(m_server->requestCount(kUserPath), 0);
    }
};

ZELVARA_TEST(ComposersTest)
#include "tst_Composers.moc"
