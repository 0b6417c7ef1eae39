/*
 * Loads a user's space in two steps: first the record, by id or by username, then that user's
 * posts page by page. The table stays empty until both are in; then row 0 is the header and post i
 * sits in row i + 1. A generation number makes replies from before the latest reload fall away,
 * and the loading, reloading and page-over flags decide whether scrolling may ask for another
 * page. Scrolling also drives the backdrop and the pull ring. Following and messaging act on the
 * stored record and restyle only the header's button.
 */
#include "circles/SpaceViewController.h"

#include "circles/FansAndFollow.h"
#include "circles/QuanziPubViewController.h"
#include "circles/SpaceHeaderView.h"
#include "messages/MySixinDetailViewController.h"

#include "app/screens/PagedList.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/ToggleGuard.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <utility>

namespace {

const QString kHeaderCellIdentifier = QStringLiteral("cellFirstIdentifier");
const QString kWriteTitle = QStringLiteral("写动态");
// The backdrop sits 100 points above the page and is 320 high, so its
// lower 220 points show through the header's top band.
constexpr qreal kBackdropTop = -100;
constexpr qreal kBackdropHeight = 320;
constexpr qreal kRingSize = 20;

int storedUserId()
{
    return QuanziPostActions::storedUserId();
}

} // namespace

SpaceViewController::SpaceViewController(QObject *parent)
    : RootViewController(parent),
      m_actions(this, {[this](int id) { return postWithId(id); }, [this](int) { reloadThePage(true); },
                       [this](int id) { removePost(id); }, false, kFavouriteDone})
{ }

SpaceViewController::~SpaceViewController() = default;

bool SpaceViewController::isOwnSpace() const
{
    // The id is taken from the loaded record, so this is false until the record is there, even for
    // the user's own page.
    return m_userSpaceInfo && m_userSpaceInfo->thisId() == storedUserId();
}

// ---- Opening ---------------------------------------------------------------------------

void SpaceViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    // Only a page opened by id can know at once that it is the user's own.
    if (m_userId != 0 && m_userId == storedUserId()) {
        CustomBarItem *item = NavigationItemCustomItem::setItemWithImage(navigationItem(), QStringLiteral("nav_write"),
                                                                         QSizeF(22, 20), CustomBarItem::ItemTypeRight);
        item->setOffset(5);
        item->addTarget(this, [this] { handleRightItemClickEvent(); });
    }
    // The order sets the stacking: the indicator is added to the same view after the backdrop and
    // table, so it lies above them. Loading comes last, when the views it updates exist.
    buildBackdrop();
    buildIndicator();
    loadRecord();
}

void SpaceViewController::buildBackdrop()
{
    const qreal width = Function::getScreenWidth();
    auto *backdrop = new ui::View(QRectF(0, 0, width, Function::getScreenHeight(this)), view());
    backdrop->setClipsToBounds(true);
    // Created before the table in the same container, so the picture lies beneath it. It covers
    // -100 to 220, and the container clips the part above the page.
    m_background = new ui::ImageView(QRectF(0, kBackdropTop, width, kBackdropHeight), backdrop);
    m_background->setImage(ui::Image::named(QStringLiteral("space_topbg_1")));
    m_background->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_background->setClipsToBounds(true);
    m_tableView
        = new ui::TableView(QRectF(0, 0, width, Function::getScreenHeight(this)), ui::TableViewStyle::Plain, backdrop);
    // Without a transparent table, and transparent cells later on, the picture behind would be
    // hidden.
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBounces(true);
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void SpaceViewController::buildIndicator()
{
    // The ring and the spinner share one spot. setPostsLoading shows the spinner during a request
    // and the ring otherwise.
    auto *box = new ui::View(QRectF(13, 13, kRingSize, kRingSize), view());
    m_ring = new ui::CircularProgressView(QRectF(0, 0, kRingSize, kRingSize), box);
    m_spinner = new ui::ActivityIndicator(ui::ActivityIndicatorStyle::White, box);
    m_spinner->setCenter(QPointF(kRingSize / 2, kRingSize / 2));
}

void SpaceViewController::loadRecord()
{
    // An id of 0 means that the opener gave none, and the username is sent instead.
    const QVariantMap parameters = m_userId != 0 ? QVariantMap{{QStringLiteral("userId"), m_userId}}
                                                 : QVariantMap{{QStringLiteral("username"), m_username}};
    showHud();
    UserSpaceInfo::getWithParameters(parameters, this,
                                     [this](const std::optional<UserSpaceInfo> &info, const net::Error &error) {
                                         hideHud();
                                         // A reply with neither an error nor a record counts as a
                                         // failure too, since nothing below can work without the
                                         // record.
                                         if (error || !info) {
                                             recordFailed(error);
                                             return;
                                         }
                                         m_userSpaceInfo = info;
                                         // Must be set before the posts are requested: on a page
                                         // opened by username the id is still 0 until now, and
                                         // requestPosts sends it.
                                         m_userId = info->thisId();
                                         requestPosts(1);
                                     });
}

void SpaceViewController::recordFailed(const net::Error &error)
{
    // An expired ticket offers the log-in, as on every other screen.
    if (error.userInfo.value(QStringLiteral("ErrorType")).toInt() == 1) {
        handleError(error);
        return;
    }
    auto *alert
        = new ui::AlertView(QStringLiteral("提示"), error.userInfo.value(QStringLiteral("ErrorMessage")).toString(),
                            nullptr, QStringLiteral("确定"), {});
    alert->setTag(kRecordFailedTag);
    // The alert can still be answered after this page is gone, so the handler holds a weak pointer
    // and tests it before each use of the page.
    QPointer<SpaceViewController> self = this;
    alert->setClickedHandler([self](ui::AlertView *a, int index) {
        if (!self)
            return;
        self->alertViewClickedButtonAtIndex(a, index);
        // Leave only while this page is still the one shown.
        ui::NavigationController *nav = self->navigationController();
        if (nav && nav->topViewController() == self)
            nav->popViewControllerAnimated(true);
    });
    alert->show();
}

// ---- Posts -------------------------------------------------------------------------------

void SpaceViewController::reloadPosts()
{
    // Before the record is in, the id may still be unknown, so a reload does nothing; loadRecord
    // asks for page 1 itself once the record arrives.
    if (m_userSpaceInfo)
        requestPosts(1);
}

void SpaceViewController::loadMorePosts()
{
    // Scrolling calls this again and again near the end. m_loading lets one request out at a time,
    // m_reloading keeps further pages back during a pull, and m_pageOver stops the asking once an
    // empty page has come.
    if (!m_userSpaceInfo || m_loading || m_reloading || m_pageOver)
        return;
    // m_currentPage moves only when a page has arrived, so this is the page after the last one
    // shown.
    requestPosts(m_currentPage + 1);
}

void SpaceViewController::requestPosts(int page)
{
    // Only page 1 starts a new generation; later pages belong to the one they extend. If page 3 is
    // out under generation 4 and a reload makes it 5, the reply for page 3 no longer matches and
    // its posts are not added to the new list.
    if (page == 1)
        ++m_postsGeneration;
    const int generation = m_postsGeneration;
    // Cleared only in postsArrived, unlike the visible signs of loading, which end with any reply
    // of the current generation.
    m_loading = true;
    setPostsLoading(true);
    const QVariantMap parameters{{QStringLiteral("page"), page},
                                 {QStringLiteral("type"), QStringLiteral("my")},
                                 {QStringLiteral("userId"), m_userId}};
    Quanzi::quanziListWithParameters(
        parameters, this, [this, page, generation](const std::optional<QList<Quanzi>> &posts, const net::Error &error) {
            if (generation != m_postsGeneration)
                return;
            setPostsLoading(false);
            if (m_reloading) {
                // Cleared before the refresh header is told, so that it gets false if it asks
                // whether a load is still running.
                m_reloading = false;
                if (m_refreshHeader)
                    m_refreshHeader->refreshScrollViewDataSourceDidFinishedLoading(m_tableView);
            }
            if (m_refreshHeader)
                m_refreshHeader->refreshLastUpdatedDate();
            // A failed page keeps the loading mark: no further page until page 1 again.
            if (error) {
                // The search for the user's new post ends with the failed page; otherwise a later,
                // ordinary reload could still jump to it.
                m_landing.cancel();
                handleError(error);
                return;
            }
            // A reply without a list is treated as an empty page, which ends the paging.
            postsArrived(page, posts.value_or(QList<Quanzi>()));
        });
    // The refresh header is made with the first request for posts and then kept. It hangs just
    // above the content: for a table 568 high it covers -568 to 0 and comes into view only when
    // pulled down.
    if (!m_refreshHeader && m_tableView) {
        const QRectF table = m_tableView->frame();
        m_refreshHeader = new ui::CompactRefreshHeaderView(
            QRectF(0, -table.height(), view()->frame().width(), table.height()), m_tableView);
        m_refreshHeader->setDelegate(this);
    }
}

void SpaceViewController::postsArrived(int page, const QList<Quanzi> &posts)
{
    // Page 1 replaces the list, so a reload never shows a post twice beside its older copy; later
    // pages are added at the end.
    if (page == 1)
        m_posts = posts;
    else
        m_posts.append(posts);
    m_currentPage = page;
    // The header may already be on screen with its panel, so the panel is removed here. If the
    // header is not built yet, headerCell does it.
    if (!m_posts.isEmpty() && m_headerView)
        m_headerView->removeNoPostsPanel();
    // The end is known only from an empty page. With 25 posts in pages of 20, page 2 brings 5 and
    // page 3 has to come back empty before the asking stops.
    m_pageOver = posts.isEmpty();
    // Must come before the landing below, because loadMorePosts returns at once while m_loading is
    // set.
    m_loading = false;
    // The rows are redrawn before the landing looks for its target, so that the table already has
    // the row it is to show.
    if (m_tableView)
        m_tableView->reloadData();
    // Page 1 may have replaced a longer list; a landing walks on from here.
    if ((page == 1 || m_landing.isExpecting()) && m_landing.pageShown(m_tableView, m_pageOver))
        loadMorePosts();
}

void SpaceViewController::setPostsLoading(bool loading)
{
    // This changes only what is seen. The m_loading flag that holds back further requests is kept
    // apart, so after a failure the spinner stops while paging stays blocked.
    if (loading)
        showHud();
    else
        hideHud();
    if (m_ring)
        m_ring->setHidden(loading);
    if (m_spinner)
        loading ? m_spinner->startAnimating() : m_spinner->stopAnimating();
}

bool SpaceViewController::reloadTheData(bool flag)
{
    // Taken and cleared before the flag is tested, so a composer closed without a post does not
    // turn a later reload into a jump.
    const bool wrote = std::exchange(m_composer, nullptr) != nullptr;
    if (!flag)
        return true;
    if (wrote) {
        // Her new post is the first of hers (row 0 is the space's header).
        m_landing.expect(
            [this](bool listEnded) -> std::optional<ui::IndexPath> {
                // The stored id is read when the search runs, and the own post is recognised by it
                // in whatever has been loaded so far.
                const int me = QuanziPostActions::storedUserId();
                const std::optional<int> index
                    = ListLanding::newestOwnIndex(int(m_posts.size()), true, listEnded,
                                                  [this, me](int i) { return m_posts.at(i).isOwnWithUserId(me); });
                // No index means that there is no row to go to yet. The landing is asked again
                // after the next page, and listEnded tells the search when no more will come.
                if (!index)
                    return std::nullopt;
                return ui::IndexPath{0, *index + 1};
            },
            false);
    }
    // Asked for after the landing is set up, because the arrival of page 1 is what checks it.
    reloadPosts();
    return true;
}

bool SpaceViewController::reloadThePage(bool flag)
{
    if (flag && m_tableView)
        m_tableView->reloadData();
    return true;
}

Quanzi *SpaceViewController::postWithId(int postId)
{
    // The reference is to the stored post, so an action can change it in place. The returned
    // pointer holds only until m_posts is replaced, extended or shortened.
    for (Quanzi &post : m_posts)
        if (post.thisId() == postId)
            return &post;
    return nullptr;
}

void SpaceViewController::removePost(int postId)
{
    // Goes by id because a reload may have moved the post to another row since the action started.
    m_posts.removeIf([postId](const Quanzi &p) { return p.thisId() == postId; });
    reloadThePage(true);
}

// ---- Table -------------------------------------------------------------------------------

int SpaceViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    // There are no rows before page 1 has arrived, which is why the methods below can use the
    // record without testing it. Three posts give four rows, and no posts still give the header.
    return m_userSpaceInfo && m_currentPage > 0 ? int(m_posts.size()) + 1 : 0;
}

qreal SpaceViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // The empty list adds the height of the no-posts panel, so the header row shrinks at the
    // reload that brings the first posts.
    if (indexPath.row == 0)
        return SpaceHeaderView::rowHeight(*m_userSpaceInfo, isOwnSpace(), m_posts.isEmpty());
    // Because of the header the last post's row equals the number of posts: with 3 posts, row 3
    // shows post 2 and gets the extra 10 points.
    const bool last = indexPath.row == m_posts.size();
    return QuanziTableViewCell::heightForCellWithPost(m_posts.at(indexPath.row - 1)) + (last ? 10 : 0);
}

ui::TableViewCell *SpaceViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                       const ui::IndexPath &indexPath)
{
    if (indexPath.row == 0)
        return headerCell(tableView);
    auto *card = qobject_cast<QuanziTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QuanziTableViewCell::kReuseIdentifier));
    if (!card)
        card = new QuanziTableViewCell;
    // The tag is the table row and not the post's index, so it is one more than the position in
    // m_posts.
    card->setTag(indexPath.row);
    card->setDelegate(this);
    // Every card is hers: no face, the name moves left.
    card->setInSpace(true);
    card->setQuanzi(m_posts.at(indexPath.row - 1));
    card->setBackgroundColor(Qt::transparent);
    card->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return card;
}

// Built once; the same cell (with the record it was first drawn with) is
// reused, so a follow redraws only its button.
ui::TableViewCell *SpaceViewController::headerCell(ui::TableView *tableView)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kHeaderCellIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kHeaderCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto *header
            = new SpaceHeaderView(*m_userSpaceInfo, isOwnSpace(), m_userId == storedUserId(), cell->contentView());
        // When posts arrived before this cell was built, postsArrived had no header to remove the
        // panel from, so it is done here.
        if (!m_posts.isEmpty())
            header->removeNoPostsPanel();
        // The buttons exist only on another user's space. Their handlers are attached inside this
        // branch, once for the built cell, and not each time the row is drawn.
        if (ui::Button *b = header->followButton()) {
            ToggleGuard::dress(b);
            b->onTouchUpInside([this] { handleFollowButtonClickEvent(); });
        }
        if (ui::Button *b = header->messageButton())
            b->onTouchUpInside([this] { handlePrivateMessageButtonClickEvent(); });
        // Kept so that arriving posts and follow replies can change the header directly, without
        // building the row again.
        m_headerView = header;
    }
    cell->setTag(0);
    return cell;
}

void SpaceViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // The header row opens nothing, and the upper bound keeps the index inside m_posts.
    if (indexPath.row > 0 && indexPath.row <= m_posts.size())
        m_actions.openDetail(m_posts.at(indexPath.row - 1), this);
}

void SpaceViewController::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    // The offset is negative while the page is pulled down. At -50 the picture's top moves from
    // -100 to -50; at 120 it moves to -220 and its lower edge to 100, so it keeps to the header's
    // band.
    const qreal offset = scrollView->contentOffset().y();
    if (m_background)
        m_background->setFrame(QRectF(0, kBackdropTop - offset, m_background->frame().width(), kBackdropHeight));
    // The ring fills with the pull: half the trigger distance gives 0.5, anything past the full
    // distance stays at 1, and an offset of 0 or more empties it.
    if (m_ring)
        m_ring->setProgress(offset < 0 ? float(std::min(1.0, -offset / ui::CompactRefreshHeaderView::kTriggerDistance))
                                       : 0.0f);
    if (m_refreshHeader)
        m_refreshHeader->refreshScrollViewDidScroll(scrollView);
    // This holds for many scroll events in a row; loadMorePosts lets only the first of them send a
    // request.
    if (PagedListCore::isPulledPastEnd(scrollView))
        loadMorePosts();
}

void SpaceViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool)
{
    if (m_refreshHeader)
        m_refreshHeader->refreshScrollViewDidEndDragging(scrollView);
}

void SpaceViewController::compactRefreshHeaderDidTriggerRefresh(ui::CompactRefreshHeaderView *)
{
    // Set before the request so that no further page is asked for meanwhile. The refresh header
    // exists only after the first posts request, so the record is in and reloadPosts does send
    // one.
    m_reloading = true;
    reloadPosts();
}

bool SpaceViewController::compactRefreshHeaderDataSourceIsLoading(ui::CompactRefreshHeaderView *)
{
    return m_reloading;
}

QDateTime SpaceViewController::compactRefreshHeaderDataSourceLastUpdated(ui::CompactRefreshHeaderView *)
{
    // No load time is stored; the answer is the moment of asking.
    return QDateTime::currentDateTime();
}

// ---- Follow and private message ------------------------------------------------------

void SpaceViewController::handleFollowButtonClickEvent()
{
    // While a follow or unfollow is out, neither a second one nor the question.
    if (!m_userSpaceInfo || m_following.isOut(m_userSpaceInfo->thisId()))
        return;
    // The not-followed state follows at once, while the other positive states ask before
    // unfollowing. Any other value leaves the button without effect.
    const int state = m_userSpaceInfo->fansAndFollowState();
    if (state == FansAndFollow::kNotFollowed)
        follow();
    else if (state > 0)
        confirmUnfollow();
}

void SpaceViewController::follow()
{
    // Copied into the reply's handler, so that the same id is given to begin and end.
    const int userId = m_userSpaceInfo->thisId();
    if (!m_following.begin(userId))
        return;
    showHud();
    FansAndFollow::addWithParameters(FansAndFollow::parametersWithFriendUserId(userId), this,
                                     [this, userId](const QJsonObject &content, const net::Error &error) {
                                         // Called before the error is looked at. If a failed
                                         // request skipped it, the user would stay marked as out
                                         // and the button would ignore further taps.
                                         m_following.end(userId);
                                         hideHud();
                                         if (error) {
                                             handleError(error);
                                             return;
                                         }
                                         // The new state is read from the reply because a follow
                                         // can end in two ways, followed or mutual, and the button
                                         // shows them differently.
                                         m_userSpaceInfo->setFansAndFollowState(FansAndFollow::stateInReply(content));
                                         if (m_headerView)
                                             SpaceHeaderView::setFollowButtonState(
                                                 m_headerView->followButton(), m_userSpaceInfo->fansAndFollowState());
                                     });
}

void SpaceViewController::confirmUnfollow()
{
    auto *alert
        = new ui::AlertView(kUnfollowTitle, QString(), nullptr, QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(kUnfollowConfirmTag);
    QPointer<SpaceViewController> self = this;
    alert->setClickedHandler([self](ui::AlertView *a, int index) {
        if (!self)
            return;
        self->alertViewClickedButtonAtIndex(a, index);
        // Index 0 is the cancel button and index 1 the confirming one, so only the latter
        // unfollows.
        if (index == 1)
            self->unfollow();
    });
    alert->show();
}

void SpaceViewController::unfollow()
{
    const int userId = m_userSpaceInfo->thisId();
    // Tested again although the tap was checked already, because time passes between the question
    // and its answer.
    if (!m_following.begin(userId))
        return;
    showHud();
    FansAndFollow::deleteWithParameters(
        FansAndFollow::parametersWithFriendUserId(userId), this, [this, userId](const net::Error &error) {
            m_following.end(userId);
            hideHud();
            if (error) {
                handleError(error);
                return;
            }
            // Unfollowing has a single outcome and the reply carries no state, so the state is set
            // directly. The record is changed first, as the next tap and the message button read
            // it.
            m_userSpaceInfo->setFansAndFollowState(FansAndFollow::kNotFollowed);
            if (m_headerView)
                SpaceHeaderView::setFollowButtonState(m_headerView->followButton(), FansAndFollow::kNotFollowed);
        });
}

void SpaceViewController::handlePrivateMessageButtonClickEvent()
{
    if (!m_userSpaceInfo)
        return;
    // The user's own space is tested first, so that she is told she cannot write to herself and
    // not that she should follow herself. After that, states 1 and 2 may write, and 0 or less may
    // not.
    if (m_userSpaceInfo->thisId() == storedUserId())
        Function::alert(kTalkToSelf);
    else if (m_userSpaceInfo->fansAndFollowState() <= 0)
        Function::alert(kFollowFirst);
    else
        openConversation();
}

// The conversation screen is given the user's id for both values; it finds
// the conversation with her among the user's own (the server knows
// conversations only by their ids) before reading any message.
void SpaceViewController::openConversation()
{
    auto *conversation = new MySixinDetailViewController;
    conversation->setPrivateMessageTopicId(m_userSpaceInfo->thisId());
    conversation->setFriendUserId(m_userSpaceInfo->thisId());
    pushScreen(conversation, m_userSpaceInfo->userBase().username());
}

void SpaceViewController::handleRightItemClickEvent()
{
    auto *composer = new QuanziPubViewController;
    composer->setTitle(kWriteTitle);
    composer->setDelegateReload(this);
    // Has to be set before the composer reports back: reloadTheData moves to the new post only if
    // it finds a composer here.
    m_composer = composer;
    presentInNavigation(composer);
}
