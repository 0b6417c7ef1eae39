// A user's name on every row that puts something after it on the same line
// (the time, 回复, badges, a follow button, a rank): nothing limits a name's
// length, so a long one is cut with "…" where the line's next part begins and
// never runs under it or off the row; a short one is shown whole.
#include "../messages/NoticeFixtures.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "account/MyAccountViewController.h"
#include "body/WeightRankViewController.h"
#include "circles/AtTableViewCell.h"
#include "circles/FansAndFollowTableViewCell.h"
#include "circles/FindFriendViewController.h"
#include "circles/QuanziShowTableViewCells.h"
#include "circles/QuanziTableViewCell.h"
#include "circles/SpaceHeaderView.h"
#include "forum/BBSHuifuTableViewCell.h"
#include "forum/BBSListViewController.h"
#include "forum/BBSShowCellAllViewController.h"
#include "messages/MyAtViewController.h"
#include "messages/MySixinViewController.h"
#include "messages/MyZanViewController.h"
#include "plans/ExecuteTask.h"
#include "plans/RenwuPageParts.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

// Ends in an emoji, which takes two UTF-16 units, after wide characters that fill a line quickly.
const QString kLongChinese = QStringLiteral("一个名字特别特别长的减肥达人今天也要加油鸭😄");
// Without spaces there is no word boundary to cut at, so the cut has to fall between letters.
const QString kLongLatin = QStringLiteral("TheVeryLongNicknameWithoutAnySpacesAtAll2026");
// Also steers the test: this name must be shown whole, and no picture is taken of it.
const QString kShort = QStringLiteral("小雨");

QJsonObject userBase(int id, const QString &name)
{
    return {{"Id", id}, {"Username", name}, {"Face", ""}, {"Sex", "女"}};
}

// What a kind of row needs while it is looked at: a fake server and a phone
// window for the rows of a list screen, a host for the rest.
struct Harness
{
    // Members are destroyed in reverse order, so the host and the stage's window go before the
    // server their screens talk to. Keep the server first.
    std::unique_ptr<zt::FakeServer> server;
    std::unique_ptr<basescreen::Stage> stage;
    std::unique_ptr<QWidget> host;

    // The harness keeps ownership; the returned pointer holds until the harness dies or makeHost
    // is called again, which deletes the earlier host.
    QWidget *makeHost()
    {
        host = std::make_unique<QWidget>();
        return host.get();
    }
    // Opens `screen` in a window, its list served `page` from `path`.
    QWidget *open(ui::ViewController *screen, const QString &path, const QJsonObject &page)
    {
        // Login, server and routes all come before the push, so the first request the screen sends
        // already finds its answer.
        basescreen::logIn();
        server = zt::FakeServices::serve();
        server->route("GET", path, [page](const zt::RecordedRequest &r) {
            // Only page 2 is empty. A request with any other page, or with no page parameter at
            // all, gets the content, so this also serves screens that do not ask by page.
            return zt::Reply::json(basescreen::ok(r.queryValue("page") == "2" ? QJsonObject() : page));
        });
        server->json("GET", "/api/Mobile_ReadUserInfo", basescreen::ok(basescreen::userStateContent()));
        // The stage stays in the harness, because the caller only gets a pointer to its window and
        // searches that for labels later.
        stage = std::make_unique<basescreen::Stage>(new RootViewController);
        stage->nav->pushViewControllerAnimated(screen, false);
        return &stage->window;
    }
};

// Where a row's design puts the name line: its y in the view holding it.
using NameY = std::function<qreal(const ui::Label *name)>;

// For rows whose name line stands at a fixed height; the label passed in is ignored. Rows where
// the height depends on other content give their own function instead.
NameY atY(qreal y)
{
    return [y](const ui::Label *) { return y; };
}

// One kind of row: shows `name` and returns where to look for it.
struct RowKind
{
    const char *name;
    // Returns the widget to search, not the row itself: the window for a list screen, the host for
    // a single cell. The harness must outlive every use of it.
    std::function<QWidget *(const QString &name, Harness &h)> show;
    // Called with the label found after the row was filled, so it can measure the label's
    // neighbours as they were laid out.
    NameY y;
};

// The host is the cell's parent and deletes it. The frame is set before the caller fills the cell,
// so the content is set at the full row width. The width is read from Function at each call, which
// is why the test sets the device profile before showing a row.
template <class Cell> Cell *cellIn(QWidget *host, qreal height)
{
    auto *cell = new Cell(host);
    cell->setFrame(QRectF(0, 0, Function::getScreenWidth(), height));
    return cell;
}

// A post with the author's badges (clothing size and level) after the name.
Quanzi postBy(const QString &name)
{
    return Quanzi::initWithAttributes({{"Id", 1},
                                       {"UserId", 7},
                                       {"Content", QStringLiteral("今天跑了五公里")},
                                       {"UserBase", userBase(7, name)},
                                       {"DataCount", QJsonObject{{"Level", 12}}},
                                       {"NewBodyParam", QJsonObject{{"Shengao", 160}, {"Weight", 55.0}}}});
}

QJsonObject noticePart(int id, const QString &name, const QString &content)
{
    return noticefx::part(id, id, name, content);
}

// Built once, but each show function runs anew for every data row. A kind's index here is the
// test's "kind" column and the number in its picture's file name, so a kind inserted in the middle
// renumbers the pictures after it.
const std::vector<RowKind> &rowKinds()
{
    static const std::vector<RowKind> kinds{
        {"private messages",
         [](const QString &name, Harness &h) {
             const QJsonObject topic{{"Id", 1},
                                     {"FriendUserId", 7},
                                     {"FriendUsername", name},
                                     {"Content", QStringLiteral("明天一起去跑步吗")},
                                     {"Datetime", "2015-03-03T08:00:00"}};
             return h.open(new MySixinViewController, "/api/Mobile_PrivateMessage",
                           {{"PrivateMessageTopics", QJsonArray{topic}}});
         },
         atY(10)},
        {"mention notice with 回复",
         [](const QString &name, Harness &h) {
             // Two people appear in this notice. Only the Post part carries the name under test;
             // the Subject part's 六六 is a different text, so its label is not taken for the name.
             const QJsonObject n = noticefx::notice(900, 3,
                                                    {{"Subject", noticePart(300, QStringLiteral("六六"), "打卡贴")},
                                                     {"Post", noticePart(400, name, "加油")}},
                                                    false);
             return h.open(new MyAtViewController, "/api/Mobile_AtMe", {{"Notices", QJsonArray{n}}});
         },
         atY(0)},
        {"like notice",
         [](const QString &name, Harness &h) {
             const QJsonObject n = noticefx::notice(900, 0,
                                                    {{"Subject", noticePart(300, QStringLiteral("六六"), "打卡贴")},
                                                     {"Post", noticePart(700, name, QStringLiteral("赞了你的动态"))}},
                                                    false);
             return h.open(new MyZanViewController, "/api/Mobile_WeiBoLike", {{"Notices", QJsonArray{n}}});
         },
         atY(0)},
        {"feed card",
         [](const QString &name, Harness &h) {
             // The cell is reachable only through the host: the test finds the name's label by its
             // text and climbs from there to the cell.
             cellIn<QuanziTableViewCell>(h.makeHost(), 200)->setQuanzi(postBy(name));
             return h.host.get();
         },
         atY(13)},
        {"post page",
         [](const QString &name, Harness &h) {
             cellIn<QuanziShowMainTableViewCell>(h.makeHost(), 200)->setQuanzi(postBy(name));
             return h.host.get();
         },
         atY(3)},
        {"post review with 回复",
         [](const QString &name, Harness &h) {
             cellIn<QuanziShowReviewTableViewCell>(h.makeHost(), 100)
                 ->setQuanziReview(QuanziReview::initWithAttributes({{"Content", QStringLiteral("加油")},
                                                                     {"Datetime", "2015-03-03T08:00:00"},
                                                                     {"UserBase", userBase(8, name)}}));
             return h.host.get();
         },
         atY(10)},
        {"forum floor",
         [](const QString &name, Harness &h) {
             cellIn<BBSHuifuTableViewCell>(h.makeHost(), 200)
                 ->setBbsHuifu(
                     BBSHuifu::initWithAttributes({{"BBSPost", QJsonObject{{"Content", QStringLiteral("沙发")},
                                                                           {"Datetime", "2015-03-03T08:00:00"},
                                                                           {"UserBase", userBase(8, name)}}}}));
             return h.host.get();
         },
         atY(10)},
        {"forum review",
         [](const QString &name, Harness &h) {
             cellIn<BBSShowCellPostTableViewCell>(h.makeHost(), 200)
                 ->setBbsPost(BBSPost::initWithAttributes({{"Content", QStringLiteral("沙发")},
                                                           {"Datetime", "2015-03-03T08:00:00"},
                                                           {"UserBase", userBase(8, name)}}));
             return h.host.get();
         },
         atY(10)},
        {"forum subject list",
         [](const QString &name, Harness &h) {
             auto *list = new BBSListViewController;
             BBSCategory board;
             board.setThisId(3);
             list->setBbsCategory(board);
             const QJsonObject subject{
                 {"Id", 1},     {"Title", QStringLiteral("早餐打卡")},   {"HuiFu", 12345},
                 {"UserId", 8}, {"LastDatetime", "2015-03-01T09:00:00"}, {"UserBase", userBase(8, name)}};
             // The title above the name may be of any height, so this kind's expected y is worked
             // out from the laid out row: with a title 20 high the name belongs at 34.
             return h.open(list, "/api/Mobile_BBSSubject", {{"BBSSubjects", QJsonArray{subject}}});
         },
         [](const ui::Label *name) {
             // 14 under the title, whose height is its text's.
             return Function::viewFindWithView(name->parentWidget(), 14)->frame().height() + 14;
         }},
        {"fans and follows",
         [](const QString &name, Harness &h) {
             cellIn<FansAndFollowTableViewCell>(h.makeHost(), FansAndFollowTableViewCell::kHeight)
                 ->setFansAndFollow(FansAndFollow::initWithAttributes({{"State", 2}, {"UserBase", userBase(8, name)}}));
             return h.host.get();
         },
         atY(10)},
        {"mention picker",
         [](const QString &name, Harness &h) {
             cellIn<AtTableViewCell>(h.makeHost(), AtTableViewCell::kHeight)
                 ->setFansAndFollow(FansAndFollow::initWithAttributes({{"UserBase", userBase(8, name)}}));
             return h.host.get();
         },
         atY(10)},
        {"find friends",
         [](const QString &name, Harness &h) {
             const QJsonObject user{{"User", QJsonObject{{"UserBase", userBase(9, name)},
                                                         {"Bmi", 21.26},
                                                         {"FansAndFollowState", 2},
                                                         {"NewBodyParam", QJsonObject{{"LossWeight", 2.5}}}}}};
             return h.open(new FindFriendViewController, "/api/Mobile_FindFriend", {{"Users", QJsonArray{user}}});
         },
         atY(10)},
        {"weight ranking",
         [](const QString &name, Harness &h) {
             const QJsonObject row{
                 {"UserId", 7}, {"Rank", 12}, {"Day30LossWeight", 4.6}, {"UserBase", userBase(7, name)}};
             return h.open(new WeightRankViewController, "/api/Mobile_WeightRank", {{"Ranks", QJsonArray{row}}});
         },
         atY(10)},
        {"task's joined users",
         [](const QString &name, Harness &h) {
             // There is no table cell here, only a plain view that the joined users are added to,
             // so rowOf falls back to the view directly around the label, and the checks cover
             // what lies in that view.
             auto *parent = new ui::View(QRectF(0, 0, Function::getScreenWidth(), 200), h.makeHost());
             RenwuPageParts::addJoinUsers(
                 parent,
                 {ExecuteTask::initWithAttributes(
                     {{"Rank", 1}, {"Datetime", "2015-03-03T08:00:00"}, {"UserBase", userBase(7, name)}})},
                 0, Function::getScreenWidth(), {});
             return h.host.get();
         },
         atY(12)},
        {"her account's nickname",
         [](const QString &name, Harness &h) {
             // The name stands directly in the account here, not inside a UserBase as in most
             // other kinds.
             const QJsonObject account{
                 {"IsPassword", true}, {"IsEmail", false}, {"Username", name}, {"Socials", QJsonArray()}};
             return h.open(new MyAccountViewController, "/api/Mobile_SocialLogin", account);
         },
         atY(0)},
        {"her space header",
         [](const QString &name, Harness &h) {
             const UserSpaceInfo info = UserSpaceInfo::initWithAttributes(
                 {{"UserBase", userBase(7, name)}, {"DataCount", QJsonObject{{"Level", 12}}}});
             // The result is not kept because the host, passed as parent, owns the header.
             new SpaceHeaderView(info, false, false, h.makeHost());
             return h.host.get();
         },
         atY(SpaceHeaderView::kTopBand - 60)},
    };
    return kinds;
}

// Where `view` lies in `cell`, from the frames between them.
QRectF inCell(const QWidget *cell, ui::View *view)
{
    // Starts as a rectangle at the origin with the view's size and adds the offset of each parent
    // up to, but not including, the cell. A label at (70, 10) in a holder at (0, 5) comes out at
    // (70, 15).
    QRectF rect(QPointF(0, 0), view->frame().size());
    for (const QWidget *w = view; w && w != cell; w = w->parentWidget()) {
        const auto *v = qobject_cast<const ui::View *>(w);
        // A ui::View's frame may hold fractions, while QWidget::pos() is whole pixels, so pos() is
        // used only for plain widgets in between.
        rect.translate(v ? v->frame().topLeft() : QPointF(w->pos()));
    }
    return rect;
}

// What a view draws in `cell`: a one-line label without a background its
// visible text, placed as it is aligned; any other view its frame.
QRectF drawnRect(const QWidget *cell, ui::View *view)
{
    // Comparing frames alone would report overlaps nobody sees, as a label's frame is often wider
    // than its text.
    const QRectF frame = inCell(cell, view);
    auto *label = qobject_cast<ui::Label *>(view);
    if (!label || label->numberOfLines() != 1 || label->backgroundColor().alpha() > 0)
        return frame;
    // Uses the visible text, so a name cut with "…" counts with its cut width and not its full
    // one. The result is never wider than the frame.
    const qreal width = std::min(frame.width(), label->font().widthOfText(label->visibleText()));
    const qreal height = std::min(frame.height(), label->sizeThatFits(QSizeF()).height());
    // The text's box is moved to where the alignment puts it: an 80 wide text aligned right in a
    // frame from 60 to 260 occupies 180 to 260, so a name may reach into the frame's empty left
    // part.
    const qreal left = label->textAlignment() == ui::TextAlignment::Right    ? frame.right() - width
                       : label->textAlignment() == ui::TextAlignment::Center ? frame.center().x() - width / 2
                                                                             : frame.left();
    const qreal top = label->verticalAlignment() == ui::VerticalAlignment::Bottom   ? frame.bottom() - height
                      : label->verticalAlignment() == ui::VerticalAlignment::Center ? frame.center().y() - height / 2
                                                                                    : frame.top();
    return QRectF(left, top, width, height);
}

// Whether a view draws anything of its own.
bool draws(ui::View *view)
{
    // The order goes from special views to the general case. An empty label or image counts only
    // if it has a background, as a coloured badge would; a button counts in any state.
    if (auto *label = qobject_cast<ui::Label *>(view))
        return !label->text().isEmpty() || view->backgroundColor().alpha() > 0;
    if (auto *image = qobject_cast<ui::ImageView *>(view))
        return !image->image().isNull() || view->backgroundColor().alpha() > 0;
    if (qobject_cast<ui::Button *>(view))
        return true;
    // A plain view counts only if it has a background and no child widgets. Containers are left
    // out, since their children are looked at one by one.
    return view->findChildren<QWidget *>().isEmpty() && view->backgroundColor().alpha() > 0;
}

// The labels showing `name`, whole or cut.
QList<ui::Label *> nameLabels(QWidget *root, const QString &name)
{
    // A name can be cut in the label's text itself or only when drawn. In the first case text()
    // ends in "…" and the rest must be a beginning of the name: "TheVery…" matches kLongLatin. In
    // the second, text() is still the whole name.
    QList<ui::Label *> found;
    for (ui::Label *label : root->findChildren<ui::Label *>()) {
        const QString text = label->text();
        if (!text.isEmpty() && (text == name || (text.endsWith(QChar(0x2026)) && name.startsWith(text.chopped(1)))))
            found << label;
    }
    return found;
}

// The row a name label is on: its table cell, else the view holding it.
QWidget *rowOf(ui::Label *label)
{
    // Climbs to the nearest table cell, so parts of the line in other holders of the same cell are
    // compared too. Outside a table only the label's direct parent is searched.
    for (QWidget *w = label->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<ui::TableViewCell *>(w))
            return w;
    return label->parentWidget();
}

} // namespace

// Each data row is one kind of row, one name and one screen width, shown in a harness of its own.
// The test waits for the name's labels, then compares what each draws with everything else drawn
// on its line.
class NameLinesTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { basescreen::resetStage(); }
    void cleanup() { zt::FakeServices::reset(); }

    void aNameEndsBeforeWhatFollowsIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("screenWidth");
        const QList<QPair<const char *, QString>> names{
            {"long Chinese", kLongChinese}, {"long Latin", kLongLatin}, {"short", kShort}};
        // Crosses the 16 kinds with three names and two widths, 96 data rows. A kind added to
        // rowKinds() is covered without a change here.
        for (int k = 0; k < int(rowKinds().size()); ++k)
            for (const auto &[label, name] : names)
                for (qreal width : {375.0, 320.0})
                    QTest::addRow("%s, %s, %d", rowKinds().at(k).name, label, int(width)) << k << name << width;
    }
    void aNameEndsBeforeWhatFollowsIt()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(qreal, screenWidth);
        sys::DeviceProfile profile;
        profile.screenSize = QSizeF(screenWidth, 568);
        // Has to come before the row is shown, because cells and views take their width from the
        // screen when they are made.
        sys::Device::setProfile(profile);

        // Owns everything the pointers below lead to, so it must live to the end of the function.
        Harness h;
        QWidget *root = rowKinds().at(kind).show(name, h);
        // List screens show the name only after the server's reply, so this polls; a cell filled
        // directly matches at the first look. Without the wait the loop below could run over no
        // labels and pass.
        QTRY_VERIFY(!nameLabels(root, name).isEmpty());
        const QString what = QString::fromUtf8(QTest::currentDataTag());
        // List screens are shot as the whole window, other kinds as the row alone. The data row's
        // name is made fit for a file by turning each run of other characters into one underscore:
        // "feed card, long Chinese, 375" becomes name_line_03_feed_card_long_chinese_375.
        if (name != kShort)
            zt::shoot(h.stage ? static_cast<QWidget *>(&h.stage->window) : rowOf(nameLabels(root, name).first()),
                      QStringLiteral("name_line_%1_%2")
                          .arg(kind, 2, 10, QChar('0'))
                          .arg(what.toLower().replace(QRegularExpression("[^a-z0-9]+"), "_")));

        // Every label with the name is checked, each against its own row, as a screen may show the
        // name in more than one place.
        for (ui::Label *nameLabel : nameLabels(root, name)) {
            QWidget *row = rowOf(nameLabel);
            // Placed at the origin because drawnRect gives positions within the row. The cast is
            // unchecked, so rowOf must have returned a ui::View.
            const QRectF bounds(QPointF(0, 0), static_cast<ui::View *>(row)->frame().size());
            const QRectF drawn = drawnRect(row, nameLabel);
            QVERIFY2(bounds.contains(drawn), qPrintable(QStringLiteral("the name at %1..%2 leaves the row, 0..%3")
                                                            .arg(drawn.left())
                                                            .arg(drawn.right())
                                                            .arg(bounds.width())));
            for (auto *other : row->findChildren<ui::View *>()) {
                // The name's own ancestors and descendants overlap it by nature and say nothing
                // about the line. isVisibleTo(row) asks whether a view would show if the row did;
                // isVisible() would be false for everything in a host that was never shown.
                if (other == nameLabel || other->isAncestorOf(nameLabel) || nameLabel->isAncestorOf(other)
                    || !other->isVisibleTo(row) || !draws(other))
                    continue;
                // Measured the same way as the name, so a time aligned right counts from where its
                // text begins, not from its frame's left edge.
                const QRectF rect = drawnRect(row, other);
                if (rect.contains(drawn)) // what the name is drawn on
                    continue;
                // Only what shares the name's line: the line under it (a time
                // set 18 below a 20-high name) may touch its box.
                const auto across = [](const QRectF &a, const QRectF &b) {
                    // True if the middle of a lies within the height of b.
                    return a.center().y() >= b.top() && a.center().y() <= b.bottom();
                };
                // Asked both ways, since either may be the taller one. For a name from 10 to 30, a
                // badge from 12 to 26 is on its line; a time from 28 to 42 is not, as neither
                // middle (20 and 35) lies within the other.
                if (!across(rect, drawn) && !across(drawn, rect))
                    continue;
                // Rectangles that do not meet give an empty one of size 0, which passes. Up to
                // half a unit is allowed for fractional positions: a name ending at 200.3 beside a
                // time starting at 200 passes, one starting at 190 does not.
                const QRectF common = rect.intersected(drawn);
                // Null for views that are not labels; the message then shows an empty text beside
                // the class name.
                auto *label = qobject_cast<ui::Label *>(other);
                QVERIFY2(common.width() <= 0.5 || common.height() <= 0.5,
                         qPrintable(QStringLiteral("the name (%1..%2) runs under %3 \"%4\" (%5..%6)")
                                        .arg(drawn.left())
                                        .arg(drawn.right())
                                        .arg(other->metaObject()->className(), label ? label->text() : QString())
                                        .arg(rect.left())
                                        .arg(rect.right())));
            }
            // The line stands where the row's design puts it, whatever the name.
            QCOMPARE(nameLabel->frame().y(), rowKinds().at(kind).y(nameLabel));
            // A short name is whole; a long one whole or cut with "…".
            const QString visible = nameLabel->visibleText();
            // Reads the visible text, not text(), so a cut made only while drawing is noticed: a
            // short name must not lose a letter even where the room is narrow.
            if (name == kShort)
                QCOMPARE(visible, name);
            else
                QVERIFY2(visible == name || visible.endsWith(QChar(0x2026)), qPrintable(visible));
        }
    }
};

// The moc file included after this is needed because the Q_OBJECT class is defined in a source
// file, not in a header.
ZELVARA_TEST(NameLinesTest)
#include "tst_NameLines.moc"
