// The mentions list and its reply composer as the user meets them, against
// the fake server: each notice type's card (what it shows, its height
// against what it draws), the taps, the reply with its three fields and the
// row then answered, a part missing from the notice, and the composer's
// rules (length, insertion at the cursor, one send per tap, the follow box).
#include "NoticeFixtures.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "messages/MyAtReplyViewController.h"
#include "messages/MyAtViewController.h"
#include "messages/NoticeCard.h"

#include "circles/AtListViewController.h"
#include "circles/QuanziShowViewController.h"
#include "circles/SpaceViewController.h"
#include "forum/BBSShowViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QTest>

namespace {

const QString kAtMe = QStringLiteral("/api/Mobile_AtMe");

using noticefx::notice;
using noticefx::part;

// The same without the key of one part at all.
QJsonObject withoutPart(QJsonObject notice, const QString &key)
{
    // QJsonObject gives its values out as copies, so the key is removed from a copy that must be
    // put back to have any effect. The notice itself came by value, so the caller's object stays
    // as it was.
    QJsonObject content = notice.value("ContentJson").toObject();
    content.remove(key);
    notice.insert("ContentJson", content);
    return notice;
}

// Long enough to need more than one line in the card, with an @ name in the middle; row 3 uses it
// to check that the row height follows the text.
const QString kLongPost
    = QStringLiteral("楼上说得对，每天晚饭少吃一点，坚持三个月一定能看到变化，@小美 你也一起来吧，我们互相监督！");

// Rows: one of each type, a quote with empty text, a type the app does not
// know, and a floor review whose "Review" key is missing (last).
QJsonArray notices()
{
    // The row is the notice id minus 901, so 905 is row 4. The tests use these rows by number, so
    // a new notice in between would shift them; row 7 has to stay last because of its larger gap.
    const QJsonObject post = part(300, 2001, "阿青", "今天跑了五公里");
    return {
        notice(901, 0, {{"Subject", post}}),
        notice(902, 1,
               {{"Subject", part(301, 1024, "小美", "早餐吃什么")},
                {"Post", part(401, 2003, "大熊", "@小美 试试燕麦")},
                {"Quote", part(501, 1024, "小美", "燕麦太干了")}}),
        notice(903, 2, {{"Subject", part(302, 2004, "圆圆", "晒晒我的减脂餐")}}),
        notice(904, 3, {{"Subject", part(303, 2005, "六六", "打卡贴")}, {"Post", part(402, 2006, "木木", kLongPost)}}),
        notice(905, 4,
               {{"Subject", part(304, 2007, "七七", "平台期怎么办")},
                {"Post", part(403, 2008, "八宝", "第一次打卡")},
                {"Review", part(601, 2009, "九九", "@小美 加油")}},
               true),
        notice(906, 1,
               {{"Subject", part(305, 1024, "小美", "周末爬山")},
                {"Post", part(404, 2010, "十一", "带上我")},
                {"Quote", part(502, 1024, "小美", "")}}),
        notice(907, 9, {{"Subject", part(306, 2011, "十二", "未知")}}),
        withoutPart(
            notice(908, 4,
                   {{"Subject", part(307, 2012, "十三", "减脂餐")}, {"Post", part(405, 2013, "十四", "被评论的楼")}}),
            "Review")};
}

} // namespace

class MentionsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    // The row's cell, scrolled into view.
    static ui::TableViewCell *cellAt(ui::TableView *table, int row)
    {
        // The furthest the table can scroll, and 0 when the content is shorter than the view. With
        // 1500 of content in a view of 600 the end is 900, so a row at 1200 is reached by
        // scrolling to 900 and not past the end.
        const qreal end = std::max<qreal>(0, table->contentSize().height() - table->bounds().height());
        table->setContentOffset(QPointF(0, std::min(end, table->rectForRowAtIndexPath({0, row}).y())));
        // Asked for after the scrolling, so that the row is on screen and has a cell. The tests
        // call this again for each tap and do not hold on to a cell across scrolling.
        return table->cellForRowAtIndexPath({0, row});
    }
    // Null when the tag is not in the cell or belongs to another class, so T must match the view.
    // A base class will do as well as the exact one.
    template <class T> static T *tagged(ui::TableViewCell *cell, int tag)
    {
        return qobject_cast<T *>(ui::View::viewWithTag(cell->contentView(), tag));
    }

    MyAtViewController *openList(basescreen::Stage &stage)
    {
        auto *list = new MyAtViewController;
        list->setTitle("提到我的");
        stage.nav->pushViewControllerAnimated(list, false);
        // QTRY_COMPARE leaves the function with a plain return when it fails, which a function
        // returning a pointer does not allow, hence the lambda. A failure is recorded but ends
        // only the lambda, and the list is returned all the same.
        [&] { QTRY_COMPARE(list->list().dataList().size(), 8); }();
        return list;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        // The list is served on the same path that takes the replies, but under GET. Pages after
        // the first are empty, so the eight rows do not repeat.
        m_server->route("GET", kAtMe, [](const zt::RecordedRequest &r) {
            return zt::Reply::json(
                basescreen::ok(QJsonObject{{"Notices", r.queryValue("page") == "1" ? notices() : QJsonArray()}}));
        });
        // The answer is the same whichever user is asked about, so the follow box of a composer
        // opened from here offers 大熊, not yet followed.
        m_server->json("GET", "/api/Mobile_ReadUserInfo",
                       basescreen::ok(QJsonObject{{"Id", 2003},
                                                  {"FansAndFollowState", 0},
                                                  {"UserBase", QJsonObject{{"Id", 2003}, {"Username", "大熊"}}}}));
    }
    void cleanup()
    {
        // The visible alerts are kept outside the stage, so one left open could be taken for the
        // next test's own.
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void eachTypeDrawsItsCard_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("reply");
        // Type 0 takes the name from the subject's author but shows a fixed sentence, not the
        // post's text 今天跑了五公里.
        QTest::newRow("0 circle post") << 0 << "阿青"
                                       << "Zelvarian圈中提到了你"
                                       << ""
                                       << "回复";
        // Type 1 is told from the post: its author and text fill the card, and the quote part
        // supplies the quoted text.
        QTest::newRow("1 review, quoted") << 1 << "大熊"
                                          << "@小美 试试燕麦"
                                          << "燕麦太干了"
                                          << "回复";
        QTest::newRow("2 forum subject") << 2 << "圆圆"
                                         << "圈子主题中提到了你"
                                         << ""
                                         << "回复";
        QTest::newRow("3 floor, long") << 3 << "木木" << kLongPost << ""
                                       << "回复";
        // Type 4 moves everything one step: the review gives name and text, and the post, here the
        // floor it answers, becomes the quote. The notice is marked as answered, so the button
        // reads 已回复.
        QTest::newRow("4 review, floor quoted") << 4 << "九九"
                                                << "@小美 加油"
                                                << "第一次打卡"
                                                << "已回复";
        // The quote part is there but its text is empty. That counts as no quote, and the box is
        // hidden.
        QTest::newRow("1 empty quote") << 5 << "十一"
                                       << "带上我"
                                       << ""
                                       << "回复";
        // The subject has an author, yet for an unknown type neither name nor text is taken from
        // it. The card still has its block and its reply button.
        QTest::newRow("unknown type") << 6 << ""
                                      << ""
                                      << ""
                                      << "回复";
        // Name and text would come from the review and stay empty without it, while the quote
        // still shows the floor.
        QTest::newRow("4 review missing") << 7 << ""
                                          << ""
                                          << "被评论的楼"
                                          << "回复";
    }
    void eachTypeDrawsItsCard()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, quote);
        QFETCH(QString, reply);
        basescreen::Stage stage(new RootViewController);
        MyAtViewController *list = openList(stage);
        ui::TableView *table = list->tableView();
        ui::TableViewCell *cell = cellAt(table, row);
        QVERIFY(cell);
        QCOMPARE(tagged<ui::Label>(cell, NoticeCard::NameTag)->text(), name);
        QCOMPARE(tagged<ui::Label>(cell, MyAtViewController::TextTag)->text(), text);
        QCOMPARE(tagged<ui::Button>(cell, MyAtViewController::ReplyTag)->titleForState(ui::ControlState::Normal),
                 reply);
        ui::View *box = tagged<ui::View>(cell, MyAtViewController::QuoteBoxTag);
        QCOMPARE(box->isHidden(), quote.isEmpty());
        if (!quote.isEmpty())
            QCOMPARE(tagged<ui::Label>(cell, MyAtViewController::QuoteTextTag)->text(), quote);

        // The row measures what it draws: the text label fits its text, and
        // the quote box (or else the block) ends at the inner area's bottom.
        const qreal rowHeight = table->rectForRowAtIndexPath({0, row}).height();
        const bool last = row == 7;
        ui::View *card = tagged<ui::View>(cell, MyAtViewController::CardTag);
        // The row is the card plus its gap, 10 for an ordinary row and 20 for the last. A row of
        // 165 thus holds a card of 155.
        QCOMPARE(card->frame().height(), rowHeight - (last ? 20 : 10));
        ui::Label *label = tagged<ui::Label>(cell, MyAtViewController::TextTag);
        // The height 100000 stands for no limit, so the result is what the text needs at this
        // width. Being equal means the label neither cuts the text nor leaves empty space under
        // it.
        QCOMPARE(label->frame().height(), label->sizeThatFits({label->frame().width(), 100000}).height());
        ui::View *inner = tagged<ui::View>(cell, MyAtViewController::InnerTag);
        const QRectF bottom
            = quote.isEmpty() ? tagged<ui::View>(cell, MyAtViewController::BlockTag)->frame() : box->frame();
        // A hidden quote box must not count, so the block is then the lowest view. If the height
        // calculation and the layout drift apart, the difference shows here.
        QCOMPARE(bottom.bottom(), inner->frame().height());
        if (text.isEmpty() && quote.isEmpty())
            QCOMPARE(rowHeight, last ? 175.0 : 165.0);
    }

    void theLastRowKeepsAGapBelow()
    {
        basescreen::Stage stage(new RootViewController);
        MyAtViewController *list = openList(stage);
        zt::shoot(&stage.window, "mentions");
        const AtAndLikeMessage &last = list->list().dataList().last();
        // Ties the static height calculation to the table: the last row is the card's height plus
        // 20. The row before it keeps 165, so the larger gap goes to the last row alone.
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 7}).height(), MyAtViewController::cardHeight(last) + 20);
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 6}).height(), 165.0);
    }

    void tapsOpenThePostThreadOrUser()
    {
        basescreen::Stage stage(new RootViewController);
        MyAtViewController *list = openList(stage);
        ui::TableView *table = list->tableView();
        const auto top = [&] { return stage.nav->topViewController(); };
        // Pops without animation, so the list is on top again at once and the next check of the
        // top controller sees only what the next tap opened.
        const auto back = [&] { stage.nav->popViewControllerAnimated(false); };

        tagged<ui::Button>(cellAt(table, 0), MyAtViewController::BlockButtonTag)->sendActionsForTouchUpInside();
        auto *post = qobject_cast<QuanziShowViewController *>(top());
        QVERIFY(post);
        QCOMPARE(post->weiboId(), 300);
        QCOMPARE(post->title(), QString("详情"));
        back();

        // Type 2 opens the forum thread, and so does the unknown type 9 in row 6. Both pass on the
        // subject's id, not the notice's.
        for (const auto &[row, subject] : {std::pair{2, 302}, std::pair{6, 306}}) {
            tagged<ui::Button>(cellAt(table, row), MyAtViewController::BlockButtonTag)->sendActionsForTouchUpInside();
            auto *thread = qobject_cast<BBSShowViewController *>(top());
            QVERIFY(thread);
            QCOMPARE(thread->bbsSubjectId(), subject);
            back();
        }

        tagged<ui::Button>(cellAt(table, 1), NoticeCard::AvatarTag)->sendActionsForTouchUpInside();
        auto *space = qobject_cast<SpaceViewController *>(top());
        QVERIFY(space);
        // The avatar belongs to whoever the card names, here the post's author 2003, and not to
        // the subject's author 1024.
        QCOMPARE(space->userId(), 2003);
        QCOMPARE(space->title(), QString("大熊"));
        back();

        // An "@name" in the text opens that user's space by name.
        auto *text = tagged<EmojiLabel>(cellAt(table, 1), MyAtViewController::TextTag);
        // The text is @小美 试试燕麦, so the name is the single link.
        QCOMPARE(text->links().size(), 1);
        // Calls the label's delegate method directly with the link's own text and type, which
        // avoids having to work out where on the label the link is drawn.
        list->emojiLabelDidSelectLinkWithType(text, text->links().first().text, text->links().first().type);
        space = qobject_cast<SpaceViewController *>(top());
        QVERIFY(space);
        QCOMPARE(space->username(), QString("小美"));
        // The text holds a name and no id, so the space gets the username and its user id stays 0.
        QCOMPARE(space->userId(), 0);
        back();

        // A missing review is nobody: its avatar opens nothing.
        tagged<ui::Button>(cellAt(table, 7), NoticeCard::AvatarTag)->sendActionsForTouchUpInside();
        // QCOMPARE wants the same type on both sides, hence the cast to the base class that top()
        // returns.
        QCOMPARE(top(), static_cast<ui::ViewController *>(list));
    }

    void aReplyPostsItsThreeFieldsAndTheRowIsAnswered()
    {
        m_server->json("POST", kAtMe, basescreen::ok(QJsonValue::Null));
        basescreen::Stage stage(new RootViewController);
        MyAtViewController *list = openList(stage);
        tagged<ui::Button>(cellAt(list->tableView(), 1), MyAtViewController::ReplyTag)->sendActionsForTouchUpInside();
        auto *nav = qobject_cast<ui::NavigationController *>(list->presentedViewController());
        QVERIFY(nav);
        auto *composer = qobject_cast<MyAtReplyViewController *>(nav->topViewController());
        QVERIFY(composer);
        QCOMPARE(composer->title(), QString("回复"));
        QCOMPARE(composer->noticeId(), 902);
        // 501 is the id of the quote part, which is also sent along with the reply; the user to
        // follow is the post's author, the same 大熊 the text starts with.
        QCOMPARE(composer->quoteReviewId(), 501);
        QCOMPARE(composer->followUserId(), 2003);
        QTRY_VERIFY(composer->contentView());
        QCOMPARE(composer->contentView()->text(), QString("@大熊 "));
        QCOMPARE(composer->placeholder()->text(), QString());
        // The box needs the answer to the profile request, so it comes later than the text view
        // and is waited for separately.
        QTRY_VERIFY(composer->followButton());
        QCOMPARE(composer->followButton()->titleForState(ui::ControlState::Normal), QString("关注大熊"));
        QTRY_VERIFY(composer->contentView()->isFirstResponder());
        composer->contentView()->insertText("明天就试");
        zt::shoot(&stage.window, "mention_reply");

        QCOMPARE(composer->contentView()->text(), QString("@大熊 明天就试"));
        composer->handleRightItemClickEvent();
        QTRY_VERIFY(!list->presentedViewController());
        // The list's own requests went to the same path, so the method is checked first to make
        // sure that the last one is the reply.
        const zt::RecordedRequest sent = m_server->requests(kAtMe).last();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.formValue("ReplyContent"), QString("@大熊 明天就试"));
        QCOMPARE(sent.formValue("NoticeId"), QString("902"));
        QCOMPARE(sent.formValue("QuoteReviewId"), QString("501"));
        // The server's notices still say that 902 is unanswered, so this can only come from the
        // app marking its own row after the reply.
        QVERIFY(list->list().dataList().at(1).isReply());
        QCOMPARE(tagged<ui::Button>(cellAt(list->tableView(), 1), MyAtViewController::ReplyTag)
                     ->titleForState(ui::ControlState::Normal),
                 QString("已回复"));
    }

    void composerStartsFromTheNoticeType_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("follow");
        QTest::addColumn<int>("quote");
        QTest::newRow("0: empty, follows the subject's author") << 0 << "" << 2001 << 0;
        // The quote id is 0 although the card shows a quoted text: that text is the floor, not a
        // quote part.
        QTest::newRow("4: the reviewer") << 4 << "@九九 " << 2009 << 0;
        // Without a review to answer, the composer falls back to the post's author for both the
        // name and the user to follow.
        QTest::newRow("review missing: the floor's author") << 7 << "@十四 " << 2013 << 0;
    }
    void composerStartsFromTheNoticeType()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, follow);
        QFETCH(int, quote);
        basescreen::Stage stage(new RootViewController);
        MyAtViewController *list = openList(stage);
        tagged<ui::Button>(cellAt(list->tableView(), row), MyAtViewController::ReplyTag)->sendActionsForTouchUpInside();
        auto *nav = qobject_cast<ui::NavigationController *>(list->presentedViewController());
        QVERIFY(nav);
        auto *composer = qobject_cast<MyAtReplyViewController *>(nav->topViewController());
        QTRY_VERIFY(composer->contentView());
        QCOMPARE(composer->contentView()->text(), text);
        // The placeholder is emptied as soon as there is text, including the name filled in at the
        // start; only row 0 starts with it showing.
        QCOMPARE(composer->placeholder()->text(), text.isEmpty() ? QString("写回复...") : QString());
        QCOMPARE(composer->followUserId(), follow);
        QCOMPARE(composer->quoteReviewId(), quote);
    }
};

ZELVARA_TEST(MentionsTest)

#include "tst_Mentions.moc"
