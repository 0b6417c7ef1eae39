// The likes list against the fake server: every card the same height (the
// last one with its gap below), long texts kept to their boxes, the block
// opening the liked post and the avatar the liker's space, an empty first
// page, and the user-state refresh only when the centre asked for it.
#include "NoticeFixtures.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "messages/MyZanViewController.h"
#include "messages/NoticeCard.h"

#include "circles/QuanziShowViewController.h"
#include "circles/SpaceViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QTest>

namespace {

const QString kLikes = QStringLiteral("/api/Mobile_WeiBoLike");

// Every id follows from n, so a test can foresee it: like(3, ...) makes notice 803 about subject
// 303, liked by user 2003 named 点赞者3. The subject's author is 1024, 小美, whatever n is.
QJsonObject like(int n, const QString &likeText, const QString &postText)
{
    using noticefx::part;
    return noticefx::notice(800 + n, 0,
                            {{"Subject", part(300 + n, 1024, "小美", postText)},
                             {"Post", part(700 + n, 2000 + n, QStringLiteral("点赞者%1").arg(n), likeText)}},
                            false, QStringLiteral("2015-03-03T08:30:00"));
}

// Serves as both the like text and the post text of the second row, so one cell puts both boxes to
// the test at once.
const QString kLong = QStringLiteral("这是一条很长很长的动态，讲的是我怎样在三个月里每天早起跑步、晚上少吃主食，"
                                     "最后瘦了十斤的故事，还配了好几张对比照片，大家都来看看吧，一起加油！");

} // namespace

class LikesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    // Gives null when no view has the tag or the view is of another class. The tests use the
    // result unchecked, so T has to fit what the screen puts under that tag.
    template <class T> static T *tagged(ui::TableViewCell *cell, int tag)
    {
        return qobject_cast<T *>(ui::View::viewWithTag(cell->contentView(), tag));
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        // Only page 1 has notices. Another page gets an empty array, so paging can end instead of
        // repeating the same three rows.
        m_server->route("GET", kLikes, [](const zt::RecordedRequest &r) {
            const QJsonArray page{like(1, "赞了你的动态", "今天跑了五公里"), like(2, kLong, kLong), like(3, "赞", "")};
            return zt::Reply::json(
                basescreen::ok(QJsonObject{{"Notices", r.queryValue("page") == "1" ? page : QJsonArray()}}));
        });
        m_server->json("GET", "/api/Mobile_ReadUserInfo", basescreen::ok(basescreen::userStateContent()));
    }
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void cardsKeepOneHeightAndTheirBoxes()
    {
        basescreen::Stage stage(new RootViewController);
        auto *list = new MyZanViewController;
        stage.nav->pushViewControllerAnimated(list, false);
        // The rows come with an asynchronous reply, so the test waits for all three before it
        // measures; until then there is no third row to ask about.
        QTRY_COMPARE(list->list().dataList().size(), 3);
        ui::TableView *table = list->tableView();
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).height(), 185.0);
        QCOMPARE(table->rectForRowAtIndexPath({0, 1}).height(), 185.0); // long texts change nothing
        QCOMPARE(table->rectForRowAtIndexPath({0, 2}).height(), 195.0);
        zt::shoot(&stage.window, "likes");

        ui::TableViewCell *cell = table->cellForRowAtIndexPath({0, 1});
        QCOMPARE(tagged<ui::Label>(cell, NoticeCard::NameTag)->text(), QString("点赞者2"));
        auto *likeText = tagged<ui::Label>(cell, MyZanViewController::LikeTextTag);
        QCOMPARE(likeText->numberOfLines(), 1);
        // The one line ends at 55 + 20 = 75, above the block, which starts at 84 and ends at 84 +
        // 70 = 154. A like text that grew with its content would run into the block.
        QCOMPARE(likeText->frame(), QRectF(0, 55, 355, 20));
        QCOMPARE(tagged<ui::Label>(cell, MyZanViewController::BlockAuthorTag)->text(), QString("@小美"));
        auto *postText = tagged<ui::Label>(cell, MyZanViewController::BlockTextTag);
        QCOMPARE(postText->frame().height(), 40.0);
        // The box stays 40 high whatever the text needs, so clipping is what keeps further lines
        // from being drawn over the rest of the card.
        QVERIFY(postText->clipsToBounds());
        QCOMPARE(tagged<ui::View>(cell, MyZanViewController::BlockTag)->frame(), QRectF(0, 84, 355, 70));
    }

    void blockOpensThePostAvatarTheLiker()
    {
        basescreen::Stage stage(new RootViewController);
        auto *list = new MyZanViewController;
        stage.nav->pushViewControllerAnimated(list, false);
        QTRY_COMPARE(list->list().dataList().size(), 3);
        ui::TableViewCell *cell = list->tableView()->cellForRowAtIndexPath({0, 2});

        tagged<ui::Button>(cell, MyZanViewController::BlockButtonTag)->sendActionsForTouchUpInside();
        auto *post = qobject_cast<QuanziShowViewController *>(stage.nav->topViewController());
        QVERIFY(post);
        QCOMPARE(post->weiboId(), 303);
        QCOMPARE(post->title(), QString("详情"));
        QVERIFY(post->hidesBottomBarWhenPushed());
        // The list has to be on top again before the avatar is tapped, so that the next look at
        // the top controller finds what that tap opened.
        stage.nav->popViewControllerAnimated(false);

        tagged<ui::Button>(cell, NoticeCard::AvatarTag)->sendActionsForTouchUpInside();
        auto *space = qobject_cast<SpaceViewController *>(stage.nav->topViewController());
        QVERIFY(space);
        QCOMPARE(space->userId(), 2003);
        QCOMPARE(space->title(), QString("点赞者3"));
    }

    void theUserStateIsRefreshedOnlyWhenAsked()
    {
        basescreen::Stage stage(new RootViewController);
        auto *plain = new MyZanViewController;
        stage.nav->pushViewControllerAnimated(plain, false);
        QTRY_COMPARE(plain->list().dataList().size(), 3);
        QCOMPARE(m_server->requestCount("/api/Mobile_ReadUserInfo"), 0);

        auto *asked = new MyZanViewController;
        asked->setUpdateUserState(true);
        stage.nav->pushViewControllerAnimated(asked, false);
        // The list clears the flag itself, which gives the test something to wait for. The count
        // covers the whole server, so 1 also shows that the plain list below has still not asked.
        QTRY_VERIFY(!asked->updateUserState());
        QCOMPARE(m_server->requestCount("/api/Mobile_ReadUserInfo"), 1);
    }

    void anEmptyFirstPageShowsTheTipAndEndsPaging()
    {
        // Takes the place of the three-row route from init, and has to do so before the push
        // starts the first request.
        m_server->json("GET", kLikes, basescreen::ok(QJsonObject{{"Notices", QJsonArray()}}));
        basescreen::Stage stage(new RootViewController);
        auto *list = new MyZanViewController;
        stage.nav->pushViewControllerAnimated(list, false);
        // The data list is empty before any reply too, so its size could not tell when loading is
        // done; the page-over flag can.
        QTRY_VERIFY(list->list().isPageOver());
        QVERIFY(list->noDataTipsView());
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 0);
    }
};

ZELVARA_TEST(LikesTest)

#include "tst_Likes.moc"
