// A pushed feed of posts on its own: what each mode asks for, where the
// newest post's date is kept, a row opening its detail page, the photo
// viewer from a card (paging, saving, failing to save) and sharing a card.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziShare.h"
#include "circles/QuanziShowViewController.h"
#include "circles/QuanziTableViewCell.h"
#include "circles/QuanziViewController.h"

#include "app/util/Function.h"
#include "app/widgets/ImgScrollView.h"

#include "platform/sys/PhotoAlbum.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Items = QList<QPair<QString, QString>>;

// Builds a post in the wrapped form, with its fields under "WeiBo". The id doubles as the day of
// the month, so 2 gives 2015-03-02; the pattern has room for one digit, which keeps ids within 1
// to 9. All photos of a post share one big picture.
QJsonObject post(int id, int photos, const QString &bigPhoto)
{
    QJsonArray images;
    for (int i = 0; i < photos; ++i)
        images.append(QJsonObject{{"Id", i + 1}, {"SmallImage", ""}, {"BigImage", bigPhoto}});
    return {{"WeiBo", QJsonObject{{"Id", id},
                                  {"UserId", 7},
                                  {"Content", QStringLiteral("第%1条").arg(id)},
                                  {"Datetime", QStringLiteral("2015-03-0%1T10:00:00").arg(id)},
                                  {"UserBase", QJsonObject{{"Username", "小雨"}}},
                                  {"Images", images}}}};
}

// Two posts on page 1 (the first with five photos), none after.
zt::Reply page(const zt::RecordedRequest &r, const QString &bigPhoto)
{
    // Any page but the first is empty, and that empty answer is what tells the feed to stop
    // paging.
    const QJsonArray items
        = r.queryValue("page") == "1" ? QJsonArray{post(1, 5, bigPhoto), post(2, 0, bigPhoto)} : QJsonArray{};
    return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBos", items}}));
}

} // namespace

// The tests share the routes set in init(): three list paths answer through page(), and "/big.png"
// serves a real picture, so the viewer has something to decode and save. The screen under test is
// the root of its stage and is fetched back as the navigation's top controller.
class CircleFeedTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // An empty topic with favourites off is the feed of all posts. Both are set before the screen
    // goes on a stage, because they decide which path its first request uses.
    static QuanziViewController *feed(const QString &topic = {}, bool favourites = false)
    {
        auto *screen = new QuanziViewController;
        screen->setTopicTitle(topic);
        screen->setIsFav(favourites);
        return screen;
    }

    // Null until the row has a cell of this class, so tests poll it with QTRY_VERIFY to wait for
    // the feed to load.
    static QuanziTableViewCell *card(QuanziViewController *screen, int row)
    {
        return qobject_cast<QuanziTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, row}));
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        // The address is known only once the server runs. The handlers keep a copy, since they are
        // called after init() has returned.
        const QString bigPhoto = m_server->url("/big.png").toString();
        for (const char *path : {"/api/Mobile_WeiBo", "/api/Mobile_WeiBoFav", "/api/Mobile_WeiBoTopic"})
            m_server->route("GET", path, [bigPhoto](const zt::RecordedRequest &r) { return page(r, bigPhoto); });
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QByteArray png;
        // The buffer writes straight into png, so the picture has to be saved before the bytes are
        // given to the route.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
        m_server->route("GET", "/big.png", zt::Reply::text(png, 200, "image/png"));
    }
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        // The album folder is static and outlasts the test, while the QTemporaryDir it pointed to
        // is removed when the test function returns.
        sys::PhotoAlbum::setFolder(QString());
        m_server.reset();
        zt::FakeServices::reset();
    }

    void eachModeAsksForItsPosts_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("favourites");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Items>("query");
        QTest::addColumn<bool>("keepsNewestDate");
        QTest::newRow("all posts") << "" << false << "/api/Mobile_WeiBo"
                                   << Items{{"page", "1"}, {"type", "all"}, {"userId", "1024"}} << true;
        QTest::newRow("a topic") << "打卡" << false << "/api/Mobile_WeiBoTopic"
                                 << Items{{"page", "1"}, {"title", "打卡"}} << false;
        QTest::newRow("favourites") << "" << true << "/api/Mobile_WeiBoFav" << Items{{"page", "1"}} << false;
    }
    void eachModeAsksForItsPosts()
    {
        QFETCH(QString, topic);
        QFETCH(bool, favourites);
        QFETCH(QString, path);
        QFETCH(Items, query);
        QFETCH(bool, keepsNewestDate);
        basescreen::Stage stage(feed(topic, favourites));
        auto *screen = qobject_cast<QuanziViewController *>(stage.nav->topViewController());
        QTRY_COMPARE(screen->list().dataList().size(), 2);
        QCOMPARE(m_server->requestCount(path), 1);
        QCOMPARE(m_server->lastRequest().queryItems, query);
        // The date kept is that of the first post in the list: post 1 has 2015-03-01 and is
        // expected although post 2 carries the later 2015-03-02. Topic and favourites feeds must
        // leave the stored value empty.
        QCOMPARE(SaveData::stringValue(SaveData::kLastWeiboDatetime),
                 keepsNewestDate ? QString("2015-03-01T10:00:00") : QString());

        // Scrolling past the end asks for page 2; an empty page ends paging.
        ui::TableView *table = screen->tableView();
        // Content shorter than the table would give a negative offset, hence the larger of the two
        // heights. With a table 700 high, content of 500 scrolls to 30 and content of 900 to 230,
        // in both cases 30 past the end.
        const qreal end = std::max(table->contentSize().height(), table->bounds().height());
        table->setContentOffset(QPointF(0, end + 30 - table->bounds().height()));
        QTRY_VERIFY(screen->list().isPageOver());
        QCOMPARE(m_server->lastRequest().queryValue("page"), QString("2"));
        QCOMPARE(screen->list().dataList().size(), 2);
    }

    void aRowOpensItsDetailPage()
    {
        basescreen::Stage stage(feed());
        auto *screen = qobject_cast<QuanziViewController *>(stage.nav->topViewController());
        QTRY_COMPARE(screen->list().dataList().size(), 2);
        // Section 0, row 1 is the second post, whose id is 2.
        screen->tableView()->delegate()->tableViewDidSelectRowAtIndexPath(screen->tableView(), {0, 1});
        QTRY_COMPARE(stage.nav->viewControllers().size(), 2);
        auto *detail = qobject_cast<QuanziShowViewController *>(stage.nav->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->title(), QString("详情"));
        QCOMPARE(detail->weiboId(), 2);
        QCOMPARE(detail->optionalQuanzi()->thisId(), 2);
        // QCOMPARE needs the same type on both sides, so the feed is cast to the delegate
        // interface that the detail page holds.
        QCOMPARE(detail->delegateReload(), static_cast<ReloadTheDataDelegate *>(screen));
    }

    void photoViewerPagesSavesAndCloses()
    {
        QTemporaryDir album;
        sys::PhotoAlbum::setFolder(album.path());
        basescreen::Stage stage(feed());
        auto *screen = qobject_cast<QuanziViewController *>(stage.nav->topViewController());
        QTRY_VERIFY(card(screen, 0));
        QuanziTableViewCell *cell = card(screen, 0);
        // Starts from the first thumbnail found, or null if there is none, and the loop then looks
        // for the tag. The tag check after it catches a search that found no match.
        auto *third = cell->picView()->findChildren<TapImageView *>().value(0);
        for (TapImageView *thumb : cell->picView()->findChildren<TapImageView *>())
            if (thumb->tag() == QuanziTableViewCell::kThumbnailTagBase + 2)
                third = thumb;
        QCOMPARE(third->tag(), QuanziTableViewCell::kThumbnailTagBase + 2);

        // Opening the third of five starts two screens in, every page at full size.
        third->Tapped();
        QuanziPhotoViewer &viewer = screen->photoViewer();
        QTRY_VERIFY(viewer.isOpen());
        const qreal width = Function::getScreenWidth();
        // Tags count from 0, so the third thumbnail is page 2. On a screen 320 wide the offset is
        // 640 and the content of five pages is 1600.
        QCOMPARE(viewer.myScrollView()->contentOffset().x(), 2 * width);
        QCOMPARE(viewer.myScrollView()->contentSize().width(), 5 * width);
        // All five pages must exist from the start, not only the one on view.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(viewer.page(i));
            QCOMPARE(viewer.page(i)->imgView()->frame(), viewer.page(i)->scaleOriginRect());
        }
        QTRY_VERIFY(!viewer.saveImgButton()->isHidden());
        zt::shoot(&stage.window, "circles_photo_viewer");

        // Between two pages nothing is saved; at rest the photo is written.
        viewer.myScrollView()->setContentOffset(QPointF(2.5 * width, 0));
        viewer.saveImaButtonClick();
        QCOMPARE(QDir(album.path()).entryList(QDir::Files).size(), 0);
        viewer.myScrollView()->setContentOffset(QPointF(3 * width, 0));
        // The photo is loaded over the network, so the save has to wait until page 3 has its
        // image.
        QTRY_VERIFY(!viewer.page(3)->imgView()->image().isNull());
        QTest::mouseClick(viewer.saveImgButton(), Qt::LeftButton);
        QCOMPARE(QDir(album.path()).entryList(QDir::Files).size(), 1);
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());

        // An album that cannot be written says so.
        sys::PhotoAlbum::setFolder(album.filePath("file"));
        // A plain file now sits where the album folder should be, so no photo can be written
        // beneath that path. This makes the save fail without touching permissions.
        QFile blocker(album.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        viewer.saveImaButtonClick();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QVERIFY(ui::AlertView::visibleAlerts().first()->message().contains("保存失败"));
        ui::AlertView::visibleAlerts().first()->dismissWithClickedButtonIndexAnimated(0, false);

        // A tap on the page closes the viewer.
        viewer.tapImageViewTappedWithObject(viewer.page(3));
        QTRY_VERIFY(!viewer.isOpen());
        // Closing drops the pages, so a pointer from page() must not be used after it.
        QVERIFY(!viewer.page(3));
    }

    void sharingACardLinksToThePostsPage()
    {
        auto social = zt::FakeServices::installSocial();
        basescreen::Stage stage(feed());
        auto *screen = qobject_cast<QuanziViewController *>(stage.nav->topViewController());
        QTRY_VERIFY(card(screen, 1));
        QTest::mouseClick(card(screen, 1)->shareButton(), Qt::LeftButton);
        QCOMPARE(social->shares.size(), 1);
        QCOMPARE(social->shares.first().text, QString("第2条"));
        QCOMPARE(social->shares.first().channels, (QStringList{"sina", "wxtimeline", "wxsession", "qq"}));
        // Post 2 has no photos of its own, yet the share still has to carry an image.
        QVERIFY(!social->shares.first().image.isNull());
        QCOMPARE(social->qqTitle, QString("小雨的作品"));
        QCOMPARE(social->shareUrl, QuanziShare::linkForPost(2));
        QVERIFY(social->shareUrl.endsWith("/mobile/weiboshared?id=2"));
    }
};

ZELVARA_TEST(CircleFeedTest)

#include "tst_CircleFeed.moc"
