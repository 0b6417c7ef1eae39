/*
 * Runs one scenario against four list screens fed by a fake server: rows first show a picture, are
 * then redrawn for records without one, and are finally redrawn while slow pictures are still
 * loading. screens() describes each screen as a set of functions, so the test body stays the same
 * for all of them apart from installing a list's route. Paged lists are answered according to
 * m_picture, which must be set before the screen reloads; the catalogue picks the kind by category
 * instead. What the rows show is read back through the screen's table and checked only for an
 * image being there or not.
 */
#include "Pngs.h"
#include "TestRegistry.h"
#include "ListGestures.h"
#include "app/tst_BaseScreenHelpers.h"

#include "forum/BBSListViewController.h"
#include "messages/MySixinViewController.h"
#include "plans/PeriodTableViewCell.h"
#include "plans/RenwuAllZhouqiViewController.h"
#include "plans/RenwuCategoryViewController.h"

#include "app/store/AFLocalImageCache.h"
#include "app/widgets/WebImage.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QBuffer>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using zt::pullDown;

// What the rows of the fake server's lists carry as their picture (for the
// catalogue: the category at that position).
enum Picture { Face, NoPicture, SlowFace };

// The enum value doubles as the catalogue's category id, hence the int. For a base ending in /p,
// Face gives /p/face.png and SlowFace /p/slow.png, the two routes init() serves; any other value
// gives a null string.
QString pictureAddress(const QString &base, int picture)
{
    switch (picture) {
    case Face:
        return base + "/face.png";
    case SlowFace:
        return base + "/slow.png";
    default:
        return QString();
    }
}

// A record without a picture keeps the key and carries JSON null in it, not an address.
QJsonValue pictureValue(const QString &base, int picture)
{
    return picture == NoPicture ? QJsonValue(QJsonValue::Null) : QJsonValue(pictureAddress(base, picture));
}

// The colour and size do not matter to the checks, which ask only whether a view holds an image.
QByteArray png()
{
    return zt::pngBytes(8, 8, Qt::red);
}

ui::Image imageOfView(QWidget *view)
{
    // qobject_cast gives null for a null view too, so a tag that was not found falls through both
    // casts to the placeholder.
    if (auto *image = qobject_cast<ui::ImageView *>(view))
        return image->image();
    if (auto *button = qobject_cast<ui::Button *>(view))
        return button->backgroundImageForState(ui::ControlState::Normal);
    return ui::Image::placeholder(); // no such view: never taken for "no picture"
}

// A list screen whose rows show a picture by address: how its server answers,
// how it is made to show rows with another picture, and where a row's
// picture is.
struct PictureScreen
{
    QString path;
    // Builds the list's payload for one picture kind. It is empty for the catalogue, whose route
    // init() installs, and the test checks for that before calling it.
    std::function<QJsonValue(const QString &base, int picture)> content;
    std::function<RootViewController *()> make;
    // Makes the screen show the rows of `picture` (the server already does).
    std::function<void(RootViewController *, int picture)> show;
    std::function<QWidget *(ui::TableViewCell *)> pictureView;
    std::function<ui::TableView *(RootViewController *)> table;
};

// Screen must offer tableView() and a list() with generation() and isLoading(). The static casts
// are valid only for a controller that the same entry's make() created, as nothing checks the
// type.
template <class Screen> PictureScreen pagedScreen(const QString &path,
                                                 std::function<QJsonValue(const QString &, int)> content,
                                                 std::function<QWidget *(ui::TableViewCell *)> pictureView)
{
    return PictureScreen{path,
                         std::move(content),
                         [] { return new Screen; },
                         [](RootViewController *screen, int) {
                             auto *s = static_cast<Screen *>(screen);
                             // Taken before the pull, so the wait below compares with the rows as
                             // they were and cannot end on the old state. The picture argument
                             // goes unused: the server builds its answer from m_picture, which the
                             // test has already switched.
                             const int generation = s->list().generation();
                             pullDown(s->tableView());
                             // Both conditions must hold before the rows are inspected: a newer
                             // generation, and no load still running.
                             QTRY_VERIFY(s->list().generation() > generation && !s->list().isLoading());
                         },
                         std::move(pictureView),
                         [](RootViewController *screen) { return static_cast<Screen *>(screen)->tableView(); }};
}

// Ids start at 1, so a count of 6 calls row with 1 to 6, and a count of 0 gives an empty array.
// The callback runs only during this call, which is why callers can capture their locals by
// reference.
QJsonArray rows(int count, const std::function<QJsonObject(int id)> &row)
{
    QJsonArray out;
    for (int id = 1; id <= count; ++id)
        out.append(row(id));
    return out;
}

// Built on the first call and kept for the run. The test's data rows refer to entries by position,
// so adding or moving one means changing the indexes there as well.
const QList<PictureScreen> &screens()
{
    static const QList<PictureScreen> all{
        // The task catalogue: one category a picture kind.
        PictureScreen{"/api/Mobile_Task",
                      nullptr, // served by category, below
                      [] { return new RenwuCategoryViewController; },
                      [](RootViewController *screen, int picture) {
                          auto *s = static_cast<RenwuCategoryViewController *>(screen);
                          // The picture kind is passed as the category to click: categories 0, 1
                          // and 2 are served in that order and match Face, NoPicture and SlowFace.
                          s->taskCategoriesClick(picture);
                          // The first row's id tells whose rows are in place: 1 for Face, 101 for
                          // NoPicture, 201 for SlowFace. Without this wait the caller could look
                          // at the rows of the category just left.
                          QTRY_COMPARE(s->dataList().value(0).thisId(), 100 * picture + 1);
                      },
                      [](ui::TableViewCell *cell) {
                          return ui::View::viewWithTag(cell, RenwuCategoryViewController::PictureTag);
                      },
                      [](RootViewController *s) { return static_cast<RenwuCategoryViewController *>(s)->tableView(); }},
        pagedScreen<RenwuAllZhouqiViewController>(
            "/api/Mobile_UserFitnessWay",
            [](const QString &base, int picture) -> QJsonValue {
                return rows(6, [&](int id) {
                    return QJsonObject{{"Title", QStringLiteral("计划%1").arg(id)},
                                       {"Image", pictureValue(base, picture)},
                                       {"UserFitnessWay", QJsonObject{{"Id", id}}}};
                });
            },
            [](ui::TableViewCell *cell) { return ui::View::viewWithTag(cell, PeriodTableViewCell::PictureTag); }),
        pagedScreen<MySixinViewController>(
            "/api/Mobile_PrivateMessage",
            [](const QString &base, int picture) -> QJsonValue {
                return QJsonObject{{"PrivateMessageTopics", rows(6, [&](int id) {
                                        return QJsonObject{{"Id", id},
                                                           {"FriendUsername", QStringLiteral("好友%1").arg(id)},
                                                           {"FriendSFace", pictureValue(base, picture)}};
                                    })}};
            },
            [](ui::TableViewCell *cell) { return ui::View::viewWithTag(cell, MySixinViewController::AvatarTag); }),
        pagedScreen<BBSListViewController>(
            "/api/Mobile_BBSSubject",
            [](const QString &base, int picture) -> QJsonValue {
                return QJsonObject{{"BBSSubjects", rows(6, [&](int id) {
                                        return QJsonObject{{"Id", id},
                                                           {"Title", QStringLiteral("第%1帖").arg(id)},
                                                           {"UserBase", QJsonObject{{"Id", 2000 + id},
                                                                                    {"Username", "用户"},
                                                                                    {"Face", pictureValue(base, picture)}}}};
                                    })}};
            },
            [](ui::TableViewCell *cell) -> QWidget * {
                // The author's face: the card, its inner box, the button.
                ui::View *inner = ui::View::viewWithTag(ui::View::viewWithTag(cell, 10), 11);
                // A null from here becomes the placeholder in imageOfView(), so a changed cell
                // layout fails the check for rows without a picture.
                return inner ? ui::View::viewWithTag(inner, 12) : nullptr;
            }),
    };
    return all;
}

} // namespace

// A row drawn again for another record shows that record's picture or none:
// never the one the row showed before, nor one that was still on its way.
class RowPicturesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;
    // Read anew for each list request, so the test changes the answer without installing the route
    // again. The route's handler shares ownership, and the atomic lets it read on another thread
    // than the one that writes.
    std::shared_ptr<std::atomic<int>> m_picture;

    QList<ui::Image> shownPictures(const PictureScreen &entry, RootViewController *screen)
    {
        QList<ui::Image> out;
        for (ui::TableViewCell *cell : entry.table(screen)->visibleCells())
            out << imageOfView(entry.pictureView(cell));
        return out;
    }
    // A row passes when isNull() differs from withPicture: an image with true, no image with
    // false. The empty case is refused separately, because all_of holds for an empty range and a
    // table without cells would otherwise pass.
    bool allShown(const PictureScreen &entry, RootViewController *screen, bool withPicture)
    {
        const QList<ui::Image> pictures = shownPictures(entry, screen);
        return !pictures.isEmpty()
               && std::all_of(pictures.begin(), pictures.end(),
                              [withPicture](const ui::Image &p) { return p.isNull() != withPicture; });
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        // Both the memory and the disk cache are emptied, so that pictures left by an earlier data
        // row cannot stand in for ones this row has to fetch.
        WebImage::clearCache();
        AFLocalImageCache().deleteDirInCache(AFLocalImageCache::cacheDirectoryName());
        m_picture = std::make_shared<std::atomic<int>>(Face);
        m_server = zt::FakeServices::serve();
        m_server->route("GET", "/p/face.png", zt::Reply::text(png(), 200, "image/png"));
        // The delay leaves time to switch the list to records without pictures before this answer
        // arrives.
        m_server->route("GET", "/p/slow.png", zt::Reply::text(png(), 200, "image/png").withDelay(300));
        // The catalogue's categories, one a picture kind.
        m_server->json("GET", "/api/Mobile_TaskCategory",
                       basescreen::ok(QJsonObject{{"TaskCategories", QJsonArray{QJsonObject{{"Id", 0}, {"Title", "饮食"}},
                                                                                QJsonObject{{"Id", 1}, {"Title", "运动"}},
                                                                                QJsonObject{{"Id", 2}, {"Title", "心情"}}}}}));
        const QString base = m_server->url("/p").toString();
        // The category in the query decides both ids and pictures: category 2 gives ids 201 to
        // 206, all with /p/slow.png. The base is captured by value because requests come after
        // init() has returned.
        m_server->route("GET", "/api/Mobile_Task", [base](const zt::RecordedRequest &r) {
            const int category = r.queryValue("taskcategoryId").toInt();
            return zt::Reply::json(basescreen::ok(QJsonObject{{"Tasks", rows(6, [&](int id) {
                                                                   return QJsonObject{
                                                                       {"Id", 100 * category + id},
                                                                       {"Title", QStringLiteral("任务%1").arg(id)},
                                                                       {"Image", pictureValue(base, category)}};
                                                               })}}));
        });
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    // Each number is an index into screens() and must follow the order of its entries.
    void rowsDrawnAgainDropTheirOldPicture_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("task catalogue") << 0;
        QTest::newRow("plan history") << 1;
        QTest::newRow("private messages") << 2;
        QTest::newRow("board") << 3;
    }
    void rowsDrawnAgainDropTheirOldPicture()
    {
        QFETCH(int, screen);
        const PictureScreen &entry = screens().at(screen);
        // The catalogue has no content function and keeps the route from init(). For the others
        // the handler takes copies, so it depends neither on this function's locals nor on the
        // test object.
        if (entry.content) {
            const QString base = m_server->url("/p").toString();
            auto picture = m_picture;
            auto content = entry.content;
            m_server->route("GET", entry.path, [base, picture, content](const zt::RecordedRequest &) {
                return zt::Reply::json(basescreen::ok(content(base, picture->load())));
            });
        }
        basescreen::Stage stage(new RootViewController);
        RootViewController *list = entry.make();
        list->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(list, false);
        // The rows must have had a picture first; otherwise the later checks would also pass for
        // rows that never show one.
        QTRY_VERIFY(allShown(entry, list, true));

        // The same rows, now for records with no picture.
        *m_picture = NoPicture;
        entry.show(list, NoPicture);
        // Checked at once, without retrying: show() has already waited for the new rows, and an
        // old picture that vanishes a moment later would still be wrong.
        QVERIFY(allShown(entry, list, false));

        // Records whose pictures are on their way when the list changes again:
        // what arrives late goes to no row.
        *m_picture = SlowFace;
        entry.show(list, SlowFace);
        // Changing the list before a slow picture has been requested would leave nothing on its
        // way, and the late arrival would go untested.
        QTRY_VERIFY(m_server->requestCount("/p/slow.png") > 0);
        *m_picture = NoPicture;
        entry.show(list, NoPicture);
        // The last check means something only once the slow answer has come in. First no request
        // may be running, then the cache must hold the picture, which shows that it was received
        // and not merely dropped.
        QTRY_COMPARE(WebImage::client()->runningCount(), 0);
        QTRY_VERIFY(!WebImage::cachedImageForURL(m_server->url("/p/slow.png")).isNull());
        QVERIFY(allShown(entry, list, false));
    }
};

ZELVARA_TEST(RowPicturesTest)
#include "tst_RowPictures.moc"
