/*
 * Shows one forum floor with the reviews under it as a paged table. BBSReviewList turns row 0 into
 * the post held by the page and each later row into a fetched review, and both row kinds are
 * measured with the same text functions they are laid out with. Taps travel from a cell through
 * its delegate to the page, which pushes a user's space or opens the photo viewer. The post has to
 * be set before the view loads, because the requests and row 0 read it.
 */
#include "forum/BBSShowCellAllViewController.h"

#include "forum/BBSHuifuTableViewCell.h"
#include "forum/BBSRowKit.h"
#include "forum/BBSSubject.h"

#include "circles/SpaceViewController.h"

#include "app/util/Function.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {
// A stand-by height for rows out of sight; heightAt gives the real one once a row is measured.
constexpr qreal kEstimatedReviewHeight = 70;
} // namespace

// ---- The floor row -----------------------------------------------------------------

BBSShowCellPostTableViewCell::BBSShowCellPostTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    m_panel = new ui::View(contentView());
    m_panel->setBackgroundColor(Qt::white);
    // The callback looks the delegate up at tap time, so the one cellAt sets after construction
    // still receives the taps.
    m_head.build(m_panel, false, this, [this](ui::Button *b) {
        if (auto *d = delegate())
            d->bbsShowCellPostHandleFaceButtonClickEvent(b, this);
    });
}

// Adds the text, the grid with a 10-point gap if there are photos, and 85 for the fixed parts. A
// text 40 high gives 40 + 0 + 85 = 125 without photos, and 40 + 160 + 85 = 285 with one photo,
// whose grid is 150 high.
qreal BBSShowCellPostTableViewCell::heightForCellWithClass(const BBSPost &post)
{
    const qreal g = bbsrow::photoGridHeight(int(post.images().size()));
    return bbsrow::textHeight(post.content(), Function::getScreenWidth() - 20) + (g > 0 ? g + 10 : 0) + 85;
}

void BBSShowCellPostTableViewCell::setBbsPost(const BBSPost &post)
{
    m_post = post;
    const qreal w = Function::getScreenWidth();
    const qreal h = heightForCellWithClass(post);
    // The panel is 20 shorter than the row and starts 10 down, which leaves a 10-point gap above
    // and below: a row of 125 gets a panel from 10 to 115.
    m_panel->setFrame(QRectF(0, 10, w, h - 20));
    m_head.fill(post.userBase(), tag(), post.datetime(), post.from(), post.content(), post.images(), this, this);
}

void BBSShowCellPostTableViewCell::tappedWithObject(TapImageView *view)
{
    if (auto *d = delegate())
        d->bbsShowCellPostHandleFullScreenPicturesEvent(view, this);
}

void BBSShowCellPostTableViewCell::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link,
                                                                   EmojiLinkType type)
{
    // Called for every kind of link, since it also leaves the console note for those that are not
    // @names.
    const QString name = bbsrow::atNameOrNote(link, type);
    if (type == EmojiLinkType::At)
        if (auto *d = delegate())
            d->bbsShowCellPostHandleAtClickEventWithUsername(name);
}

// ---- A review row ------------------------------------------------------------------

BBSShowCellTableViewCell::BBSShowCellTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    m_panel = new ui::View(contentView());
    m_panel->setBackgroundColor(Qt::white);
    m_text = bbsrow::makeTextLabel(m_panel, this);
    m_time = bbsrow::makeLabel(m_panel, 10, Function::getColorForMemo2(), ui::TextAlignment::Right);
    m_bottomLine = bbsrow::makeLine(m_panel, Function::getColorForLine());
}

// Measures the same string at the same width as setBbsReview, and the 40 covers the gaps and the
// time line there. Change both together, or the text is cut or the rows overlap.
qreal BBSShowCellTableViewCell::heightForCellWithClass(const BBSReview &review)
{
    return bbsrow::textHeight(BBSHuifuTableViewCell::reviewText(review), Function::getScreenWidth() - 20) + 40;
}

void BBSShowCellTableViewCell::setBbsReview(const BBSReview &review)
{
    m_review = review;
    const qreal w = Function::getScreenWidth();
    const QString text = BBSHuifuTableViewCell::reviewText(review);
    const qreal t = bbsrow::textHeight(text, w - 20);
    // With a text 34 high, the text spans 10 to 44, the time 54 to 64, and the panel ends at 74,
    // with the bottom line just inside it.
    m_panel->setFrame(QRectF(0, 0, w, t + 40));
    m_text->setFrame(QRectF(10, 10, w - 20, t));
    m_text->setEmojiText(bbsrow::shownText(text, w - 20));
    m_time->setFrame(QRectF(10, t + 20, w - 20, 10));
    m_time->setText(bbsrow::timeText(review.datetime()));
    const qreal line = ui::View::hairline();
    m_bottomLine->setFrame(QRectF(0, t + 40 - line, w, line));
}

void BBSShowCellTableViewCell::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link, EmojiLinkType type)
{
    const QString name = bbsrow::atNameOrNote(link, type);
    if (type == EmojiLinkType::At)
        if (auto *d = delegate())
            d->bbsShowCellHandleAtClickEventWithUsername(name);
}

// ---- The list ----------------------------------------------------------------------

BBSReviewList::BBSReviewList(BBSShowCellAllViewController *screen) : PagedListCore(screen), m_screen(screen) { }

void BBSReviewList::requestPage(int page, int generation)
{
    BBSSubject::reviewListWithParameters(
        {{QStringLiteral("page"), page}, {QStringLiteral("bbsPostId"), m_screen->bbsPost().thisId()}}, m_screen,
        [this, page, generation](const std::optional<QList<BBSReview>> &list, const net::Error &error) {
            // An answer the list no longer waits for is dropped before it can touch the rows, so a
            // page from an earlier load does not mix with the current ones.
            if (!isExpected(page, generation))
                return;
            if (error) {
                pageFailed(error);
                return;
            }
            // The old reviews go only when a new first page is here, so a failed reload leaves
            // them in place.
            if (page == 1)
                m_reviews.clear();
            // A review the server repeats is shown once; a page of none new ends paging.
            const QList<BBSReview> fresh = paging::unseen(m_reviews, list.value_or(QList<BBSReview>()));
            m_reviews.append(fresh);
            // Set before pageArrived, so that a row count taken from there on includes the floor's
            // row.
            m_shown = true;
            pageArrived(page, int(fresh.size()));
        });
}

// Zero until a first answer succeeds, then the floor plus its reviews: 1 row for a floor without
// reviews, 21 rows for 20 reviews.
int BBSReviewList::itemCount() const
{
    return m_shown ? int(m_reviews.size()) + 1 : 0;
}

// The casts rely on each reuse identifier standing for one cell class; the two identifiers must
// stay different.
ui::TableViewCell *BBSReviewList::cellAt(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    if (indexPath.row == 0) {
        auto *cell = static_cast<BBSShowCellPostTableViewCell *>(
            tableView->dequeueReusableCellWithIdentifier(BBSShowCellPostTableViewCell::kReuseIdentifier));
        if (!cell)
            cell = new BBSShowCellPostTableViewCell;
        cell->setTag(0);
        cell->setBbsPost(m_screen->bbsPost());
        cell->setDelegate(m_screen);
        return cell;
    }
    auto *cell = static_cast<BBSShowCellTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(BBSShowCellTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new BBSShowCellTableViewCell;
    cell->setTag(indexPath.row);
    // Row 0 is the floor, so row 1 shows review 0.
    cell->setBbsReview(m_reviews.at(indexPath.row - 1));
    cell->setDelegate(m_screen);
    return cell;
}

// Uses the cells' static height functions, so that a row can be measured without making a cell for
// it.
std::optional<qreal> BBSReviewList::heightAt(const ui::IndexPath &indexPath) const
{
    if (indexPath.row == 0)
        return BBSShowCellPostTableViewCell::heightForCellWithClass(m_screen->bbsPost());
    return BBSShowCellTableViewCell::heightForCellWithClass(m_reviews.at(indexPath.row - 1));
}

void BBSReviewList::selectAt(const ui::IndexPath &indexPath)
{
    if (tableView())
        tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
}

// ---- The page ----------------------------------------------------------------------

BBSShowCellAllViewController::BBSShowCellAllViewController(QObject *parent) : RootViewController(parent), m_list(this)
{ }

BBSShowCellAllViewController::~BBSShowCellAllViewController() = default;

void BBSShowCellAllViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    auto *table = addScreenTable(true);
    // Reviews are as tall as their texts: only those near sight are measured.
    table->setEstimatedRowHeight(kEstimatedReviewHeight);
    // The table is attached first, so the list has somewhere to show what the load brings.
    m_list.attach(table);
    m_list.reloadData();
}

// Takes the user from the tapped cell's own copy of the post; the id finds the space and the name
// becomes its title.
void BBSShowCellAllViewController::bbsShowCellPostHandleFaceButtonClickEvent(ui::Button *,
                                                                             BBSShowCellPostTableViewCell *cell)
{
    auto *space = new SpaceViewController;
    space->setUserId(cell->bbsPost().userId());
    pushScreen(space, cell->bbsPost().userBase().username());
}

void BBSShowCellAllViewController::bbsShowCellPostHandleAtClickEventWithUsername(const QString &name)
{
    bbsShowCellHandleAtClickEventWithUsername(name);
}

// A link in a text carries just a name, so the space is opened by username here instead of by id.
// Both row kinds end up in this method.
void BBSShowCellAllViewController::bbsShowCellHandleAtClickEventWithUsername(const QString &name)
{
    auto *space = new SpaceViewController;
    space->setUsername(name);
    pushScreen(space, name);
}

void BBSShowCellAllViewController::bbsShowCellPostHandleFullScreenPicturesEvent(TapImageView *thumb,
                                                                                BBSShowCellPostTableViewCell *cell)
{
    // The viewer is laid over the navigation container's view; without a navigation controller the
    // tap does nothing.
    if (ui::NavigationController *nav = navigationController())
        m_photos.open(nav->view(), thumb, cell->bbsPost().images(), cell, this);
}

void BBSShowCellAllViewController::tapImageViewTappedWithObject(ImgScrollView *)
{
    m_photos.close();
}

// The photo panel hangs in the navigation container, not in this page's view, so it has to be
// closed here or it would stay over the next page.
void BBSShowCellAllViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    m_photos.close();
}
