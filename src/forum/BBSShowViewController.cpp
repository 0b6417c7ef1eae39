/*
 * Shows a forum thread, with the subject in row 0 and its floors below, and lets the user reply,
 * favourite, report and delete. BBSThreadList fetches the pages and hands each one to the page
 * through threadArrived, which enables the bottom bar and, for page 1, builds the floating title
 * header that scrolling then shows or hides. Menus work in two steps: opening one stores the ids
 * of the tapped floor or review, and the alert callback acts on those ids. Before a composer
 * opens, the page stores a finder for the new text, which reloadTheData uses once the composer
 * reports back. Changes worth a refresh are remembered in m_backRefresh and passed to the opener
 * on leaving.
 */
#include "forum/BBSShowViewController.h"

#include "forum/BBSDetailTitleView.h"
#include "forum/BBSPostAndReviewViewController.h"
#include "forum/BBSReplyViewController.h"
#include "forum/BBSRowKit.h"
#include "forum/BBSShowCellAllViewController.h"
#include "forum/BBSSubject.h"

#include "circles/JuBaoInformationViewController.h"
#include "circles/SpaceViewController.h"

#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/ToggleGuard.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollDirection.h"
#include "platform/ui/TableView.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The table is shortened by the same amount in viewDidLoad, so its last row is not covered by the
// bar.
constexpr qreal kBottomBarHeight = 44;
constexpr qreal kEstimatedFloorHeight = 160;
constexpr qreal kFlickSpeed = 1200; // points per second that bring the header back
// Index 0 is oldest first and index 1 newest first. didSelectItemAtIndex relies on this order, and
// kOrderIcons has to match it entry by entry.
const QStringList kOrders = {QStringLiteral("升序"), QStringLiteral("降序")};
const QStringList kOrderIcons = {QStringLiteral("luntan_top_tubiao_shun"), QStringLiteral("luntan_top_tubiao_ni")};

// The floating header's scroll tracking, shared by every thread page of a
// run: a new page goes on from what the last one left.
struct HeaderTracking
{
    ui::ScrollDirection direction;
    // Offset and time of the last step back, from which trackHeader works out the speed of the
    // next one.
    qreal stepOffset = 0;
    qreal stepTime = 0;
};
// A function-local static, made on first use and kept until the program ends, so it outlives each
// page.
HeaderTracking &tracking()
{
    static HeaderTracking shared;
    return shared;
}
// Seconds on a clock that starts at the first call, so only differences between two readings mean
// anything: 1,500,000,000 ns reads as 1.5.
qreal mediaClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return qreal(clock.nsecsElapsed()) / 1e9;
}

} // namespace

// ---- The thread's rows -------------------------------------------------------------

BBSThreadList::BBSThreadList(BBSShowViewController *screen) : PagedListCore(screen), m_screen(screen) { }

// The order is read from the screen when the request is made, so didSelectItemAtIndex has to
// change it before it reloads.
void BBSThreadList::requestPage(int page, int generation)
{
    const QVariantMap parameters{
        {QStringLiteral("page"), page},
        {QStringLiteral("bbsSubjectId"), m_screen->bbsSubjectId()},
        {QStringLiteral("userId"), QString()},
        {QStringLiteral("isDesc"), m_screen->isDesc() ? QStringLiteral("True") : QStringLiteral("False")}};
    BBSSubject::detailWithParameters(
        parameters, m_screen,
        [this, page, generation](const std::optional<BBSDetail> &detail, const net::Error &error) {
            // Matters most after a change of order: a late page in the old order would otherwise
            // be mixed in with the new rows.
            if (!isExpected(page, generation))
                return;
            // An answer without a detail counts as a failure even if no error came with it,
            // because the code below reads the detail.
            if (error || !detail) {
                pageFailed(error);
                return;
            }
            // Only page 1 replaces the subject and empties the floors; later pages add to them. A
            // failed reload returns above and leaves the rows as they were.
            if (page == 1) {
                m_subject = detail->bbsDetailSubject();
                m_floors.clear();
            }
            // A floor the server repeats is shown once; a page of none new ends paging.
            const QList<BBSHuifu> fresh = paging::unseen(m_floors, detail->bbsHuifus());
            m_floors.append(fresh);
            // Called once m_subject is set, so the buttons it enables find a subject to act on.
            m_screen->threadArrived(*detail, page);
            pageArrived(page, int(fresh.size()));
            // The subject is a row of its own: a thread without floors is not empty.
            m_screen->clearNoDataTips();
        });
}

// No rows at all until the subject is known, then the subject plus its floors: 3 floors make 4
// rows.
int BBSThreadList::itemCount() const
{
    return m_subject ? int(m_floors.size()) + 1 : 0;
}

ui::TableViewCell *BBSThreadList::cellAt(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    if (indexPath.row == 0) {
        auto *cell = static_cast<BBSDetailSubjectTableViewCell *>(
            tableView->dequeueReusableCellWithIdentifier(BBSDetailSubjectTableViewCell::kReuseIdentifier));
        if (!cell)
            cell = new BBSDetailSubjectTableViewCell;
        cell->setTag(0);
        // Row 0 exists only while m_subject has a value, since itemCount is 0 otherwise; that is
        // what allows reading it unchecked here and in heightAt.
        cell->setBbsDetailSubject(*m_subject);
        cell->setDelegate(m_screen);
        return cell;
    }
    auto *cell = static_cast<BBSHuifuTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(BBSHuifuTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new BBSHuifuTableViewCell;
    cell->setTag(indexPath.row); // before the model: the floor label reads it
    // The subject takes row 0, so row 1 shows floor 0.
    cell->setBbsHuifu(m_floors.at(indexPath.row - 1));
    cell->setDelegate(m_screen);
    return cell;
}

std::optional<qreal> BBSThreadList::heightAt(const ui::IndexPath &indexPath) const
{
    if (indexPath.row == 0)
        return BBSDetailSubjectTableViewCell::heightForCellWithClass(*m_subject);
    // The last floor gets 10 points more below it. With 3 floors there are 4 rows, so row 3 is the
    // last and a height of 160 becomes 170. A subject without floors returned above and gets no
    // extra.
    const bool last = indexPath.row == itemCount() - 1;
    return BBSHuifuTableViewCell::heightForCellWithClass(m_floors.at(indexPath.row - 1)) + (last ? 10 : 0);
}

void BBSThreadList::selectAt(const ui::IndexPath &indexPath)
{
    if (tableView())
        tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
}

void BBSThreadList::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    // The header follows the scroll first; the base class is then called as well, so the list's
    // own scroll handling still runs.
    m_screen->trackHeader(scrollView);
    PagedListCore::scrollViewDidScroll(scrollView);
}

// ---- The page ----------------------------------------------------------------------

BBSShowViewController::BBSShowViewController(QObject *parent) : RootViewController(parent), m_list(this) { }

BBSShowViewController::~BBSShowViewController() = default;

// A missing or unreadable stored id converts to 0. Without the test for 0, content whose user id
// is 0 would count as one's own while no user id is stored.
bool BBSShowViewController::isOwn(int userId)
{
    const int me = SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt();
    return me != 0 && userId == me;
}

void BBSShowViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());

    m_orderButton = new ui::Button(ui::ButtonType::Custom);
    m_orderButton->setFrame(QRectF(0, 0, 160, 44));
    m_orderButton->setTitleForState(kOrders.at(0) + QStringLiteral(" ▾"));
    m_orderButton->setImageForState(ui::Image::named(kOrderIcons.at(0)));
    m_orderButton->setTitleEdgeInsets(ui::EdgeInsets(0, 4, 0, 0));
    m_orderButton->setTitleColorForState(Qt::white);
    m_orderButton->setTitleFont(ui::Font::boldSystemFontOfSize(17));
    m_orderButton->onTouchUpInside([this](ui::Button *) {
        // This sheet has no delegate and answers through its own handler, so
        // actionSheetClickedButtonAtIndex does not hear of it.
        auto *sheet = new ui::ActionSheet(QString(), nullptr, QStringLiteral("取消"), QString(), kOrders);
        sheet->setClickedHandler([this](ui::ActionSheet *s, int index) {
            // Cancel changes nothing. The other indexes are shifted to start at 0: if the first
            // order sits at sheet index 1, a tap on index 2 becomes 1, newest first.
            if (index != s->cancelButtonIndex())
                didSelectItemAtIndex(index - s->firstOtherButtonIndex());
        });
        sheet->show();
    });
    navigationItem()->setTitleView(m_orderButton);
    CustomBarItem *more = NavigationItemCustomItem::setItemWithImage(navigationItem(), QStringLiteral("nav_more"),
                                                                     QSizeF(22, 20), CustomBarItem::ItemTypeRight);
    more->setOffset(5);
    more->addTarget(this, [this] { handleRightItemClickEvent(); });

    // What the bottom bar leaves of the screen.
    const qreal height = Function::getScreenHeight(this) - kBottomBarHeight;
    auto *table = new ui::TableView(QRectF(0, 0, Function::getScreenWidth(), height), ui::TableViewStyle::Plain);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(true);
    table->setAlwaysBounceVertical(true);
    // Floors are as tall as their texts: only those near sight are measured.
    table->setEstimatedRowHeight(kEstimatedFloorHeight);
    view()->addSubview(table);
    m_list.attach(table);
    // Made before the load starts, so threadArrived finds the buttons it has to enable.
    createBottomBar(kBottomBarHeight);
    m_list.reloadData();
}

// Puts a bar across the bottom of the view, with a hairline on top and two buttons of half the
// width each.
void BBSShowViewController::createBottomBar(qreal height)
{
    const qreal w = Function::getScreenWidth();
    auto *bar = new ui::View(QRectF(0, Function::getScreenHeight(this) - height, w, height));
    bar->setBackgroundColor(Function::getColorForBarBg());
    view()->addSubview(bar);
    const qreal line = ui::View::hairline();
    auto *top = new ui::View(QRectF(0, 0, w, line), bar);
    top->setBackgroundColor(Function::getColorForLine());
    // The divider covers the middle half of the bar: in a bar of 44 it runs from 11 to 33.
    auto *middle = new ui::View(QRectF(w / 2, height / 4, line, height / 2), bar);
    middle->setBackgroundColor(Function::getColorForLine());

    auto makeButton = [&](qreal x, const QString &title, const QString &icon) {
        auto *button = new ui::Button(ui::ButtonType::Custom, bar);
        // Starts below the top hairline, so a button does not cover it.
        button->setFrame(QRectF(x, line, w / 2, height - line));
        button->setImageForState(ui::Image::named(icon));
        button->setTitleForState(title);
        button->setTitleColorForState(Function::getColorForContent3());
        button->setTitleFont(ui::Font::systemFontOfSize(13));
        button->setTitleEdgeInsets(ui::EdgeInsets(0, 6, 0, 0));
        return button;
    };
    m_replyButton = makeButton(0, QStringLiteral("回复楼主"), QStringLiteral("icon_huifu"));
    m_replyButton->onTouchUpInside([this](ui::Button *) { bottomBarHuifuButtonClickEvent(); });
    m_favButton = makeButton(w / 2, QStringLiteral("收藏"), QStringLiteral("icon_shoucang"));
    ToggleGuard::dress(m_favButton);
    m_favButton->onTouchUpInside([this](ui::Button *) { bottomBarShoucangButtonClickEvent(); });
    // Both act on the subject: usable once the first page is in.
    m_replyButton->setEnabled(false);
    m_favButton->setEnabled(false);
}

// Changes just the icon. The state itself is m_isFav, which callers set alongside.
void BBSShowViewController::showFavourite(bool on)
{
    if (m_favButton)
        m_favButton->setImageForState(
            ui::Image::named(on ? QStringLiteral("icon_shoucang_ok") : QStringLiteral("icon_shoucang")));
}

// Each page that arrives brings the favourite state up to date, while the header is rebuilt for
// page 1 alone, when the subject may have changed.
void BBSShowViewController::threadArrived(const BBSDetail &detail, int page)
{
    m_isFav = detail.isFav();
    showFavourite(m_isFav);
    if (m_replyButton)
        m_replyButton->setEnabled(true);
    if (m_favButton)
        m_favButton->setEnabled(true);
    if (page != 1)
        return;
    // A reload brings page 1 again, so the former header is deleted first; otherwise one more
    // would pile up in the view each time. On the first load the pointer is null and the delete
    // does nothing.
    delete m_fixHeadView.data();
    m_fixHeadView = new BBSDetailTitleView(view());
    m_fixHeadView->setBbsDetailSubject(detail.bbsDetailSubject());
    // Starts hidden, as the subject's own row is in sight at the top; trackHeader decides when it
    // appears. Raising it puts it above the table.
    m_fixHeadView->setHidden(true);
    m_fixHeadView->raise();
}

bool BBSShowViewController::handleLeftItemClickEvent(QObject *sender)
{
    // The opener is told before the base class handles the tap, which may take this page away.
    tellOpener();
    return RootViewController::handleLeftItemClickEvent(sender);
}

// Passes the flag even when it is false; a receiver such as this page's own reloadTheData then
// does nothing.
void BBSShowViewController::tellOpener()
{
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(m_backRefresh);
}

// Called by a composer opened from here, with false when there is nothing to reload. The stored
// composer serves as a mark that one was opened: it is cleared on the first true report, and the
// finder is handed over with it, so a later report without a new composer is a plain reload.
bool BBSShowViewController::reloadTheData(bool flag)
{
    if (!flag)
        return true;
    // A composer sent: the rows are read again up to what she wrote, which
    // is then shown where it belongs.
    if (std::exchange(m_composer, nullptr) && m_writing)
        m_list.reloadToShow(std::exchange(m_writing, nullptr), m_writingPastPageOne,
                            ui::TableViewScrollPosition::Bottom);
    else
        m_list.reloadData();
    return true;
}

void BBSShowViewController::expectOwnFloor()
{
    // A new floor is the last one of the oldest-first order, the first of
    // the newest-first one.
    m_writingPastPageOne = !m_isDesc;
    // The finder reads the floors each time it is called, so it sees the rows loaded by then, not
    // those present when the composer opened.
    m_writing = [this](bool listEnded) -> std::optional<ui::IndexPath> {
        const QList<BBSHuifu> &floors = m_list.floors();
        const std::optional<int> index
            = ListLanding::newestOwnIndex(int(floors.size()), m_isDesc, listEnded,
                                          [&floors](int i) { return isOwn(floors.at(i).bbsPost().userId()); });
        // No index means that the user's floor has not been found among the rows loaded so far.
        if (!index)
            return std::nullopt;
        return ui::IndexPath{0, *index + 1}; // row 0 is the subject
    };
}

// Looks for a floor by its id, so the order and listEnded play no part in the match. A floor found
// at index 2 is shown in row 3, after the subject. Later pages may be needed in either order,
// since the floor can be anywhere in the thread.
void BBSShowViewController::expectFloor(int postId)
{
    // A review shows in its floor's row, below the floor's text.
    m_writingPastPageOne = true;
    m_writing = [this, postId](bool) -> std::optional<ui::IndexPath> {
        const QList<BBSHuifu> &floors = m_list.floors();
        for (int i = 0; i < floors.size(); ++i)
            if (floors.at(i).bbsPost().thisId() == postId)
                return ui::IndexPath{0, i + 1};
        return std::nullopt;
    };
}

void BBSShowViewController::didSelectItemAtIndex(int index)
{
    // Set before the reload at the end, because requestPage reads it for the new request.
    m_isDesc = index != 0;
    if (m_orderButton) {
        // value() gives an empty text for an index outside the list, where at() would be out of
        // bounds.
        m_orderButton->setTitleForState(kOrders.value(index) + QStringLiteral(" ▾"));
        m_orderButton->setImageForState(ui::Image::named(kOrderIcons.value(index)));
    }
    // The thread in its new order reads from the subject on.
    m_list.reloadFromTop();
}

// ---- Bottom bar --------------------------------------------------------------------

void BBSShowViewController::bottomBarHuifuButtonClickEvent()
{
    // The composer needs the subject's id, which is unknown until the first page is in. The
    // subject menu comes through here too.
    if (!m_list.subject())
        return;
    auto *composer = new BBSReplyViewController;
    composer->setTitle(QStringLiteral("回复楼主"));
    composer->setBbsSubjectId(m_list.subject()->thisId());
    composer->setFollowUserId(m_list.subject()->userId());
    composer->setDelegateReload(this);
    // The finder and the composer mark are both stored before the composer is shown, so they are
    // ready when it reports back.
    expectOwnFloor();
    m_composer = composer;
    presentInNavigation(composer);
}

void BBSShowViewController::bottomBarShoucangButtonClickEvent()
{
    if (!m_list.subject() || !m_favButton || !m_favButton->isEnabled())
        return;
    // One request at a time: the button waits for the answer.
    m_favButton->setEnabled(false);
    // The star and the state switch at once, ahead of the answer. The closure keeps the direction
    // in a copy, so a failure can turn back exactly this change.
    const bool adding = !m_isFav;
    m_isFav = adding;
    showFavourite(adding);
    const int subjectId = m_list.subject()->thisId();
    auto done = [this, adding](bool ok) {
        if (m_favButton)
            m_favButton->setEnabled(true);
        if (!ok) {
            // The star and the state turn back, so the next tap tries again.
            m_isFav = !adding;
            showFavourite(!adding);
            return;
        }
        // Reached only on success: the opener then gets true when this page is left.
        m_backRefresh = true;
        successTipsWithText(adding ? QStringLiteral("收藏成功") : QStringLiteral("已取消收藏"));
    };
    showHud();
    // Runs for success and failure alike: it takes the progress display away first, shows an error
    // if there is one, then lets done settle the button and the star.
    auto block = [this, done](const net::Error &error) {
        hideHud();
        if (error)
            handleError(error);
        done(!error);
    };
    if (adding)
        BBSSubject::addFavWithParameters({{QStringLiteral("BBSSubjectId"), subjectId}}, this, block);
    else
        BBSSubject::deleteFavWithParameters({{QStringLiteral("bbsSubjectId"), subjectId}}, this, block);
}

// ---- Floating header ---------------------------------------------------------------

void BBSShowViewController::trackHeader(const ui::ScrollView *scrollView)
{
    // Null until the first page has arrived. The tracking below still goes on without a header, so
    // each use of it is tested.
    BBSDetailTitleView *header = m_fixHeadView;
    HeaderTracking &t = tracking();
    const qreal offset = scrollView->contentOffset().y();
    const int y = int(offset);
    const qreal h = header ? header->frame().height() : 0;
    auto moveTo = [header](qreal top) {
        QRectF frame = header->frame();
        frame.moveTop(top);
        header->setFrame(frame);
    };
    // Read on every scroll, so that the direction goes on from here; a
    // spring back from past an end is no step (the reader drops those
    // offsets), and the header stays where the user's own scroll left it.
    const ui::ScrollDirection::Step step = t.direction.step(scrollView);
    // At the very top the subject's row shows the title itself, so the header is hidden.
    if (y < 1) {
        if (header)
            header->setHidden(true);
    } else if (step == ui::ScrollDirection::Step::Onward) {
        if (header) {
            // With a header 60 high, it is hidden at an offset of 40. At 100 it counts as visible
            // but is moved to -60, just above the edge, from where a flick back can bring it down.
            header->setHidden(y <= h);
            moveTo(-h); // reading on: the header slides up out of sight
        }
    } else if (step == ui::ScrollDirection::Step::Back) {
        const qreal now = mediaClock();
        // Measured from the last step back, since steps onward leave stepOffset and stepTime
        // alone.
        const qreal elapsed = now - t.stepTime;
        // Points per second: going from 900 to 870 in 0.02 s is 1500, above kFlickSpeed, while the
        // same way in 0.05 s is 600 and below it. The test on elapsed avoids a division by zero.
        const qreal speed = elapsed > 0 ? std::abs(offset - t.stepOffset) / elapsed : 0;
        t.stepOffset = offset;
        t.stepTime = now;
        // Left only after the offset and time are stored, so the next step is measured correctly
        // even if a header exists by then.
        if (!header)
            return;
        // A quick flick back brings the header to the top edge. A slow one leaves it as it is,
        // except near the top of the thread, where a header still above the edge is hidden.
        if (speed > kFlickSpeed) {
            header->setHidden(false);
            moveTo(0);
        } else if (y < h && header->frame().top() < 0) {
            header->setHidden(true);
        }
    }
}

// ---- Row taps ----------------------------------------------------------------------

const BBSHuifu *BBSShowViewController::floorWithId(int postId) const
{
    // The result points into the list's own floors, so use it at once: a reload or a deletion can
    // make it invalid. Null means the floor is no longer among the rows.
    for (const BBSHuifu &floor : m_list.floors())
        if (floor.bbsPost().thisId() == postId)
            return &floor;
    return nullptr;
}

void BBSShowViewController::bbsDetailSubjectHandleFaceButtonClickEvent(ui::Button *,
                                                                       BBSDetailSubjectTableViewCell *cell)
{
    auto *space = new SpaceViewController;
    // The id finds the space; the name passed to pushScreen is the title.
    space->setUserId(cell->bbsDetailSubject().userId());
    pushScreen(space, cell->bbsDetailSubject().userBase().username());
}

void BBSShowViewController::bbsDetailSubjectHandleAtClickEventWithUsername(const QString &name)
{
    bbsHuifuHandleAtClickEventWithUsername(name);
}

void BBSShowViewController::bbsHuifuHandleFaceButtonClickEvent(ui::Button *, BBSHuifuTableViewCell *cell)
{
    auto *space = new SpaceViewController;
    // The author belongs to the floor's post, which is one level below the cell's model.
    space->setUserId(cell->bbsHuifu().bbsPost().userId());
    pushScreen(space, cell->bbsHuifu().bbsPost().userBase().username());
}

void BBSShowViewController::bbsHuifuHandleAtClickEventWithUsername(const QString &name)
{
    auto *space = new SpaceViewController;
    // An @name in a text comes without an id, so the space is looked up by username. Links in the
    // subject's row arrive here as well.
    space->setUsername(name);
    pushScreen(space, name);
}

void BBSShowViewController::bbsHuifuHandleMoreButtonClickEvent(ui::Button *, BBSHuifuTableViewCell *cell)
{
    auto *all = new BBSShowCellAllViewController;
    // Given before the push, because the new page reads the post for its request and its first
    // row. The title takes the row number from the tag, so row 3 opens as "3楼".
    all->setBbsPost(cell->bbsHuifu().bbsPost());
    pushScreen(all, QStringLiteral("%1楼").arg(cell->tag()));
}

// ---- Floor and review menus --------------------------------------------------------

void BBSShowViewController::bbsHuifuHandlePostButtonClickEvent(ui::Button *, BBSHuifuTableViewCell *cell)
{
    const BBSPost &post = cell->bbsHuifu().bbsPost();
    // The ids are kept, not the cell or the post: the menu is answered later, when the cell may
    // show another floor. A review id of 0 marks that the floor itself was chosen.
    m_checkRow = cell->tag();
    m_checkPostId = post.thisId();
    m_checkReviewId = 0;
    QStringList buttons{QStringLiteral("回复"), QStringLiteral("举报")};
    // Deleting is offered for one's own floor alone, which is why the number of buttons varies.
    if (isOwn(post.userId()))
        buttons << QStringLiteral("删除");
    auto *menu = new ui::AlertView(QString(), QString(), this, QStringLiteral("取消"), buttons);
    // The tag tells alertViewClickedButtonAtIndex which menu was answered.
    menu->setTag(kFloorMenuTag);
    menu->show();
}

void BBSShowViewController::bbsHuifuHandleReviewButtonClickEvent(ui::Button *button, BBSHuifuTableViewCell *cell)
{
    const QList<BBSReview> &reviews = cell->bbsHuifu().bbsReviews();
    // The button's tag is the index of the review within its floor; a value outside the present
    // list is ignored.
    if (button->tag() < 0 || button->tag() >= reviews.size())
        return;
    const BBSReview &review = reviews.at(button->tag());
    m_checkRow = cell->tag();
    m_checkPostId = cell->bbsHuifu().bbsPost().thisId();
    // Kept together with the floor's id, since a reply, a report and a deletion each look in that
    // floor for the review.
    m_checkReviewId = review.thisId();
    QStringList buttons{QStringLiteral("回复"), QStringLiteral("举报")};
    if (isOwn(review.userId()))
        buttons << QStringLiteral("删除");
    auto *menu = new ui::AlertView(QString(), QString(), this, QStringLiteral("取消"), buttons);
    menu->setTag(kReviewMenuTag);
    menu->show();
}

// Answers the two menus and the three delete questions, told apart by tag. Choices are compared by
// title, not by index, because the delete button is not present in each menu; cancel matches no
// branch and nothing happens.
void BBSShowViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int index)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, index);
    const QString chosen = alertView->buttonTitleAtIndex(index);
    switch (alertView->tag()) {
    case kFloorMenuTag:
    case kReviewMenuTag: {
        const bool review = alertView->tag() == kReviewMenuTag;
        if (chosen == QStringLiteral("删除")) {
            const QString title = review ? QStringLiteral("您确定要删除%1楼的此评论吗？").arg(m_checkRow)
                                         : QStringLiteral("您确定要删除此回复吗？");
            // The confirmation comes back to this same method under its own tag, and the stored
            // ids still name what to delete.
            auto *confirm = new ui::AlertView(title, QStringLiteral("此操作不可恢复"), this, QStringLiteral("取消"),
                                              {QStringLiteral("确定")});
            confirm->setTag(review ? kReviewDeleteTag : kFloorDeleteTag);
            confirm->show();
        } else if (chosen == QStringLiteral("举报")) {
            reportChecked(review);
        } else if (chosen == QStringLiteral("回复")) {
            auto *composer = new BBSPostAndReviewViewController;
            composer->setTitle((review ? QStringLiteral("评论%1楼") : QStringLiteral("回复%1楼")).arg(m_checkRow));
            composer->setBbsPostId(m_checkPostId);
            // The reply goes to the floor's author at first. If a review was chosen and is still
            // there, its author takes that place and the review is quoted. When the floor is gone
            // from the list, just the post id is set.
            if (const BBSHuifu *floor = floorWithId(m_checkPostId)) {
                composer->setFollowUserId(floor->bbsPost().userId());
                for (const BBSReview &r : floor->bbsReviews())
                    if (review && r.thisId() == m_checkReviewId) {
                        composer->setQuoteReviewId(r.thisId());
                        composer->setFollowUserId(r.userId());
                        composer->setUserList({r.userBase().username()});
                    }
            }
            composer->setDelegateReload(this);
            // The reply will appear as a review inside this floor, so the finder looks for the
            // floor's row and not for a new floor.
            expectFloor(m_checkPostId);
            m_composer = composer;
            presentInNavigation(composer);
        }
        break;
    }
    case kSubjectDeleteTag:
        // The subject is tested again, because its id is read now and not when the question was
        // shown.
        if (chosen == QStringLiteral("确定") && m_list.subject())
            request(&BBSSubject::deleteWithParameters, {{QStringLiteral("bbsSubjectId"), m_list.subject()->thisId()}},
                    [this] {
                        m_backRefresh = true;
                        // The opener is told here because popping does not go through
                        // handleLeftItemClickEvent, which tells it otherwise.
                        if (ReloadTheDataDelegate *opener = delegateReload())
                            opener->reloadTheData(true);
                        if (ui::NavigationController *nav = navigationController())
                            nav->popViewControllerAnimated(true);
                    });
        break;
    case kFloorDeleteTag:
        if (chosen == QStringLiteral("确定"))
            deleteFloor(m_checkPostId);
        break;
    case kReviewDeleteTag:
        if (chosen == QStringLiteral("确定"))
            deleteReview(m_checkPostId, m_checkReviewId);
        break;
    default:
        break;
    }
}

void BBSShowViewController::reportChecked(bool review)
{
    // Looked up afresh by the stored id; if the floor has left the list in the meantime, nothing
    // is reported.
    const BBSHuifu *floor = floorWithId(m_checkPostId);
    if (!floor)
        return;
    if (!review) {
        const BBSPost &p = floor->bbsPost();
        // The last argument is the channel type handed to the form: 2 for a floor, 6 for a review
        // below, 1 for the subject.
        report(p.thisId(), p.userId(), p.userBase().username(), p.content(), 2);
        return;
    }
    for (const BBSReview &r : floor->bbsReviews())
        if (r.thisId() == m_checkReviewId)
            report(r.thisId(), r.userId(), r.userBase().username(), r.content(), 6);
}

void BBSShowViewController::deleteFloor(int postId)
{
    request(&BBSSubject::deletePostWithParameters, {{QStringLiteral("bbsPostId"), postId}}, [this, postId] {
        // Removed by id: the rows may have moved since the menu opened.
        m_list.mutableFloors().removeIf([postId](const BBSHuifu &f) { return f.bbsPost().thisId() == postId; });
        // The rows are removed locally without fetching the thread again. Reloading the table
        // renumbers what follows: after row 3 is deleted, the former row 4 is set up as row 3.
        if (tableView())
            tableView()->reloadData();
    });
}

// Takes the review out of its floor and leaves the floor in place; the table is reloaded because
// that row's height changes.
void BBSShowViewController::deleteReview(int postId, int reviewId)
{
    request(&BBSSubject::deleteReviewWithParameters, {{QStringLiteral("bbsReviewId"), reviewId}},
            [this, postId, reviewId] {
                for (BBSHuifu &floor : m_list.mutableFloors()) {
                    if (floor.bbsPost().thisId() != postId)
                        continue;
                    // This is a copy, so the shortened list has to be set back, or the floor would
                    // keep the review.
                    QList<BBSReview> reviews = floor.bbsReviews();
                    reviews.removeIf([reviewId](const BBSReview &r) { return r.thisId() == reviewId; });
                    floor.setBbsReviews(reviews);
                }
                if (tableView())
                    tableView()->reloadData();
            });
}

// ---- Subject menu ------------------------------------------------------------------

void BBSShowViewController::handleRightItemClickEvent()
{
    // Until the first page is in there is no subject to answer, report or delete, so the button
    // does nothing.
    if (!m_list.subject())
        return;
    const bool own = isOwn(m_list.subject()->userId());
    QStringList buttons{QStringLiteral("回复"), QStringLiteral("举报")};
    if (own)
        buttons << QStringLiteral("删除");
    auto *sheet = new ui::ActionSheet(QString(), this, QStringLiteral("取消"), QString(), buttons);
    // Both tags are accepted by actionSheetClickedButtonAtIndex; they differ only in whether the
    // sheet offers deleting.
    sheet->setTag(own ? kOwnSubjectMenuTag : kSubjectMenuTag);
    sheet->show();
}

void BBSShowViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet *sheet, int index)
{
    RootViewController::actionSheetClickedButtonAtIndex(sheet, index);
    // Sheets with other tags are left to the base class, which has already been called.
    if (sheet->tag() != kSubjectMenuTag && sheet->tag() != kOwnSubjectMenuTag)
        return;
    // Compared by title, so the optional delete button does not shift the meaning of the others.
    const QString chosen = sheet->buttonTitleAtIndex(index);
    if (chosen == QStringLiteral("回复"))
        bottomBarHuifuButtonClickEvent();
    else if (chosen == QStringLiteral("举报"))
        jubaoBBSSubject();
    else if (chosen == QStringLiteral("删除"))
        deleteBBSSubject();
}

// Fills the form before it is pushed; subject, floor and review reports all pass through here and
// differ in their arguments.
void BBSShowViewController::report(int infoId, int userId, const QString &username, const QString &content, int channel)
{
    auto *form = new JuBaoInformationViewController;
    form->setInfoId(infoId);
    form->setBadUserId(userId);
    form->setUsername(username);
    form->setContent(content);
    form->setChannelType(channel);
    pushScreen(form, QStringLiteral("举报"));
}

void BBSShowViewController::jubaoBBSSubject()
{
    // For a subject, the title is what the form gets as content, where floors and reviews pass
    // their text.
    if (const std::optional<BBSDetailSubject> &s = m_list.subject())
        report(s->thisId(), s->userId(), s->userBase().username(), s->title(), 1);
}

// Only asks. The deletion itself runs in alertViewClickedButtonAtIndex when the alert with this
// tag is confirmed.
void BBSShowViewController::deleteBBSSubject()
{
    auto *confirm = new ui::AlertView(QStringLiteral("您确定要删除此帖子吗？"), QStringLiteral("此操作不可恢复"), this,
                                      QStringLiteral("取消"), {QStringLiteral("确定")});
    confirm->setTag(kSubjectDeleteTag);
    confirm->show();
}

// ---- Photo viewer ------------------------------------------------------------------

void BBSShowViewController::bbsDetailSubjectHandleFullScreenPicturesEvent(TapImageView *thumb,
                                                                          BBSDetailSubjectTableViewCell *cell)
{
    openPhotos(thumb, cell->bbsDetailSubject().images(), cell);
}

void BBSShowViewController::bbsHuifuHandleFullScreenPicturesEvent(TapImageView *thumb, BBSHuifuTableViewCell *cell)
{
    // A floor's photos belong to its post, while the subject holds its own; both go on to
    // openPhotos with the cell they were tapped in.
    openPhotos(thumb, cell->bbsHuifu().bbsPost().images(), cell);
}

void BBSShowViewController::openPhotos(TapImageView *thumb, const QList<QuanziImage> &images, QWidget *cell)
{
    // Over the navigation container, so the photos cover the bars too.
    if (ui::NavigationController *nav = navigationController())
        m_photos.open(nav->view(), thumb, images, cell, this);
}

void BBSShowViewController::tapImageViewTappedWithObject(ImgScrollView *)
{
    closePhotos();
}

void BBSShowViewController::closePhotos()
{
    // Called for a tap on the photo and whenever the page disappears, so it also runs when no
    // photo may be open.
    m_photos.close();
}

// Also runs when another page is pushed on top, so the opener is told only when the page is being
// dragged away. The back item has its own call in handleLeftItemClickEvent.
void BBSShowViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // The panel lives in the navigation container: it goes with the page.
    closePhotos();
    // Dragged back: the opener hears about changes as from the back item.
    if (isLeavingByDragBack())
        tellOpener();
}
