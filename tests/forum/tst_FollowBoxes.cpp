// The follow box of every composer that offers one, alike: "关注<name>" in
// full after its check box (nothing cut to "…"), as wide as the title + 24,
// ending 10 points from the right edge, and "已关注<name>" in full, without
// the box, once the follow is done.
#include "TestRegistry.h"
#include "Shots.h"
#include "app/tst_BaseScreenHelpers.h"

#include "forum/BBSPostAndReviewViewController.h"
#include "forum/BBSReplyViewController.h"

#include "circles/QuanziReplyViewController.h"
#include "messages/MyAtReplyViewController.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextMetrics.h"

#include <QTest>

#include <functional>

namespace {

const QString kProfilePath = QStringLiteral("/api/Mobile_ReadUserInfo");
const QString kFansPath = QStringLiteral("/api/Mobile_Fans");
// Stands for one person throughout: each composer gets it as its follow user, and the served
// profile repeats it as "Id" and as the "Id" inside "UserBase". It must differ from the logged-in
// user's 1024, or the box would offer following oneself.
constexpr int kAuthorId = 20417;

// A composer as its opener presents it, and how to reach its box and tap it.
struct Composer
{
    RootViewController *screen = nullptr;
    // Looked up again on each call instead of being stored, because the test polls it after
    // presenting the screen until the button exists. It captures a bare pointer to the screen, so
    // it may be called just as long as that screen lives.
    std::function<ui::Button *()> box;
};

Composer makeComposer(const QString &kind)
{
    // The two forum kinds share a base class, so the follow id and the box accessor are set once
    // after the branch. A kind that matches none of the names here or below ends up as a circle
    // composer, so a new data row needs its own branch.
    if (kind == QLatin1String("forum reply") || kind == QLatin1String("forum review")) {
        BBSComposerViewController *composer = nullptr;
        if (kind == QLatin1String("forum reply")) {
            auto *reply = new BBSReplyViewController;
            reply->setBbsSubjectId(500);
            composer = reply;
        } else {
            auto *review = new BBSPostAndReviewViewController;
            review->setBbsPostId(501);
            review->setQuoteReviewId(7);
            composer = review;
        }
        composer->setFollowUserId(kAuthorId);
        return {composer, [composer] { return composer->followButton(); }};
    }
    if (kind == QLatin1String("mention reply")) {
        auto *composer = new MyAtReplyViewController;
        composer->setNoticeId(905);
        composer->setFollowUserId(kAuthorId);
        return {composer, [composer] { return composer->followButton(); }};
    }
    auto *composer = new QuanziReplyViewController;
    composer->setQuanziId(9);
    composer->setFollowUserId(kAuthorId);
    // The two circle kinds use the same screen and differ in nothing but this quoted review id.
    if (kind == QLatin1String("circle review reply"))
        composer->setQuoteReviewId(4);
    return {composer, [composer] { return composer->guanzhuButton(); }};
}

// What the box draws as its title: its label's settings laid out in the room
// the box gives the title.
QString drawnTitle(ui::Button *box, bool *cut)
{
    // A separate block repeats the label's layout, since the button's title is the same string
    // whether or not it fits. Font, line count and break mode are copied from the label because
    // each can change where the text is cut.
    ui::TextBlock block;
    block.setText(box->currentTitle());
    block.setFont(box->titleLabel()->font());
    block.setNumberOfLines(box->titleLabel()->numberOfLines());
    block.setLineBreakMode(box->titleLabel()->lineBreakMode());
    block.layout(box->titleRect().width(), 0);
    *cut = block.isTruncated();
    return block.displayedText();
}

qreal titleWidth(ui::Button *box)
{
    // The natural width, measured without any limit, so the frame checks compare against what the
    // text needs and not against the room it was given.
    return ui::TextMetrics::sizeOfText(box->currentTitle(), box->titleLabel()->font()).width();
}

} // namespace

class FollowBoxesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn(); // the user is 1024
        m_server = zt::FakeServices::serve();
        // The follow request answers with state 1 while the profile reports 0. That difference is
        // what turns the box from "关注" to "已关注" during the test.
        m_server->json("POST", kFansPath, basescreen::ok(QJsonObject{{"FansAndFollowState", 1}}));
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    void everyComposersBoxShowsTheWholeName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        // Five kinds times three names give 15 rows. The loops use C strings because addRow
        // formats its row name printf style, where a QString cannot be passed.
        for (const char *kind :
             {"forum reply", "forum review", "mention reply", "circle post reply", "circle review reply"})
            for (const char *name : {"米粒", "小鹿", "一个名字很长的用户"})
                QTest::addRow("%s, %s", kind, name) << QString::fromUtf8(kind) << QString::fromUtf8(name);
    }
    void everyComposersBoxShowsTheWholeName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        // Registered before the composer is built, so the profile request finds its answer
        // whenever the screen sends it.
        m_server->json("GET", kProfilePath,
                       basescreen::ok(QJsonObject{{"Id", kAuthorId},
                                                  {"FansAndFollowState", 0},
                                                  {"UserBase", QJsonObject{{"Id", kAuthorId}, {"Username", name}}}}));
        auto *opener = new RootViewController;
        basescreen::Stage stage(opener);
        const Composer composer = makeComposer(kind);
        auto *nav = new ui::NavigationController(composer.screen);
        RootViewController::applyNavigationStyle(nav);
        opener->presentViewController(nav, false);
        QTRY_VERIFY(composer.box());
        ui::Button *box = composer.box();
        const qreal screenWidth = Function::getScreenWidth();

        // Not followed: the check box, then the whole title.
        bool cut = true;
        // The flag starts as true, so the check after this line passes just when drawnTitle has
        // really written false.
        QCOMPARE(drawnTitle(box, &cut), QStringLiteral("关注") + name);
        QVERIFY(!cut);
        // A title 70 points wide needs a box of 94. With the right edge held 10 points inside the
        // screen, a longer name must move the left edge and leave the right one alone.
        QCOMPARE(box->frame().width(), titleWidth(box) + 24);
        QCOMPARE(box->frame().right(), screenWidth - 10);
        const QRectF mark = box->imageRect();
        QVERIFY(!mark.isEmpty());
        QVERIFY2(mark.left() >= 0 && mark.right() <= box->titleRect().left(), "the mark stays left of the title");
        QVERIFY2(box->titleRect().right() <= box->bounds().right() + 0.01, "the title ends inside the box");
        // replace() edits its string in place, so it works on a copy of the kind: "forum reply"
        // gives "follow_box_forum_reply_" and then the name.
        zt::shoot(&stage.window, QStringLiteral("follow_box_%1_%2").arg(QString(kind).replace(' ', '_'), name));

        // Followed: the longer title, whole, without the mark.
        box->sendActionsForTouchUpInside();
        QTRY_COMPARE(box->currentTitle(), QStringLiteral("已关注") + name);
        QCOMPARE(drawnTitle(box, &cut), QStringLiteral("已关注") + name);
        QVERIFY(!cut);
        QVERIFY(box->imageRect().isEmpty());
        // Without the mark the extra room shrinks from 24 to 2 points: a title 84 wide now needs
        // 86. A box that kept its old frame would fail here or at the right edge.
        QCOMPARE(box->frame().width(), titleWidth(box) + 2);
        QCOMPARE(box->frame().right(), screenWidth - 10);
    }
};

ZELVARA_TEST(FollowBoxesTest)
#include "tst_FollowBoxes.moc"
