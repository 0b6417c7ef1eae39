/*
 * Runs the detail page of one post: a table with the post, its likes and its reviews, above a bar
 * to reply, like, favourite and share. loadData fetches numbered pages, and pageArrived stores the
 * answer, redraws the table and may ask for the next page. The page number, the loading flag and
 * the generation counter together decide which request may start and which answer still counts.
 * Changes to the post go through postChanged, which updates the bar, the header and the opener's
 * record and notes that the opener must refresh. Menus act on the review row remembered in
 * m_checkCellRow.
 */
#include "circles/QuanziShowViewController.h"

#include "circles/JuBaoInformationViewController.h"
#include "circles/QuanziReplyViewController.h"
#include "circles/QuanziShare.h"
#include "circles/QuanziTableViewCell.h"
#include "circles/UpJianTouLayer.h"

#include "app/screens/PagedList.h"
#include "app/util/RowAt.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <algorithm>
#include <utility>

namespace {

// The likes row and the empty-list row share a plain cell class but build different views under
// the same tags, so each needs an identifier of its own. With a shared one, a reused cell would
// carry the other row's views.
const QString kLikesCellIdentifier = QStringLiteral("secondCellIdentifier");
const QString kNoReviewCellIdentifier = QStringLiteral("noReviewCellIdentifier");
const QString kCancel = QStringLiteral("取消");
const QString kConfirm = QStringLiteral("确定");
const QString kReply = QStringLiteral("回复");
const QString kReport = QStringLiteral("举报");
const QString kDelete = QStringLiteral("删除");
const QString kFollow = QStringLiteral("关注");
const QString kIrreversible = QStringLiteral("此操作不可恢复");
constexpr qreal kLikesFont = 14;
constexpr int kGrowMs = 300;

QRectF grown(const QRectF &r)
{
    // Doubles both sides around the same centre. A frame at (10, 10) of 20 by 20 becomes one at
    // (0, 0) of 40 by 40.
    return r.adjusted(-r.width() / 2, -r.height() / 2, r.width() / 2, r.height() / 2);
}

ui::Image likeIcon(bool liked)
{
    return ui::Image::named(liked ? QStringLiteral("icon_zhichi_ok") : QStringLiteral("icon_zhichi"));
}

ui::Image favouriteIcon(bool favourite)
{
    return ui::Image::named(favourite ? QStringLiteral("icon_shoucang_ok") : QStringLiteral("icon_shoucang"));
}

QString usernameOf(const QuanziReview &review)
{
    return review.userBase() ? review.userBase()->username() : QString();
}

} // namespace

// m_actions gets the page's own record through the first function, and null for any other id. The
// second function leads to postChanged, the third closes the page after the post is gone.
QuanziShowViewController::QuanziShowViewController(QObject *parent)
    : RootViewController(parent),
      m_actions(this, {[this](int id) { return m_quanzi && m_quanzi->thisId() == id ? &*m_quanzi : nullptr; },
                       [this](int) { postChanged(); },
                       [this](int) {
                           // The post is gone: the opener reloads from the server.
                           m_backRefresh = true;
                           // The opener is told before the pop, and with true, since it still
                           // lists a post that no longer exists.
                           if (ReloadTheDataDelegate *opener = delegateReload())
                               opener->reloadTheData(true);
                           popSelf();
                       },
                       true,
                       {}})
{ }

QuanziShowViewController::~QuanziShowViewController() = default;

// ---- Building the page --------------------------------------------------------------

void QuanziShowViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());

    CustomBarItem *more = NavigationItemCustomItem::setItemWithImage(navigationItem(), QStringLiteral("nav_more"),
                                                                     QSizeF(22, 20), CustomBarItem::ItemTypeRight);
    more->setOffset(5);
    more->addTarget(this, [this] { handleRightItemClickEvent(); });

    // The sort menu in the title: the current order, a tap offers both.
    m_sortButton = new ui::Button(ui::ButtonType::Custom);
    m_sortButton->setFrame(QRectF(0, 0, 160, 44));
    // Title 0 belongs to the newest-first order, and m_isDesc is set to match below.
    // didSelectItemAtIndex relies on the same pairing.
    m_sortButton->setTitleForState(kSortTitles.at(0) + QStringLiteral(" ▾"));
    m_sortButton->setTitleColorForState(Qt::white);
    m_sortButton->setTitleFont(ui::Font::boldSystemFontOfSize(17));
    m_sortButton->onTouchUpInside([this] {
        auto *sheet = new ui::ActionSheet(QString(), nullptr, kCancel, QString(), kSortTitles);
        // The sheet may be answered after the page has been destroyed. The QPointer is null by
        // then, so it is checked before anything is reached through this. The other sheets and
        // alerts here use the same guard.
        sheet->setClickedHandler([this, self = QPointer(this)](ui::ActionSheet *s, int index) {
            if (!self)
                return;
            // The choice is found by its title, not by the button's index. A title that is not in
            // kSortTitles gives -1 and changes nothing.
            const int choice = int(kSortTitles.indexOf(s->buttonTitleAtIndex(index)));
            if (choice >= 0)
                didSelectItemAtIndex(choice);
        });
        sheet->showInView(view());
    });
    navigationItem()->setTitleView(m_sortButton);
    m_isDesc = true;

    const qreal usable = Function::getScreenHeight(this);
    m_tableView
        = new ui::TableView(QRectF(0, 0, Function::getScreenWidth(), usable - kBarHeight), ui::TableViewStyle::Plain);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBounces(true);
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);

    createBottomBar(kBarHeight);
    // Comes last because loadData attaches the refresh header to the table, and the answer redraws
    // the table and the bar's icons.
    loadData();
}

void QuanziShowViewController::createBottomBar(qreal height)
{
    const qreal w = Function::getScreenWidth();
    const qreal line = ui::View::hairline();
    auto *bar = new ui::View(view());
    bar->setFrame(QRectF(0, Function::getScreenHeight(this) - height, w, height));
    bar->setBackgroundColor(Function::getColorForBarBg());
    auto *top = new ui::View(bar);
    top->setFrame(QRectF(0, 0, w, line));
    top->setBackgroundColor(Function::getColorForLine());

    const qreal d = w / 4;
    const qreal b = height - line;
    // The titles, icons and actions are matched by position: 0 reply, 1 like, 2 favourite, 3
    // share. The tests for i below depend on this order as well.
    const QStringList titles = {kReply, QStringLiteral("赞"), QStringLiteral("收藏"), QStringLiteral("分享")};
    // No post has arrived yet, so both toggles start in their off state. refreshBottomBar corrects
    // them with the first page.
    const QList<ui::Image> icons = {ui::Image::named(QStringLiteral("icon_huifu")), likeIcon(false),
                                    favouriteIcon(false), ui::Image::named(QStringLiteral("icon_share"))};
    const QList<std::function<void()>> actions = {[this] { huifuButtonClick(); }, [this] { zhichiButtonClick(); },
                                                  [this] { shoucangButtonClick(); }, [this] { shareButtonClick(); }};
    const ui::Font font = ui::Font::systemFontOfSize(13);
    for (int i = 0; i < 4; ++i) {
        auto *button = new ui::Button(ui::ButtonType::Custom, bar);
        button->setFrame(QRectF(d * i, line, d, b));
        button->setTitleForState(titles.at(i));
        button->setTitleColorForState(Function::getColorForContent3());
        button->setTitleFont(font);
        button->setTitleEdgeInsets(ui::EdgeInsets{0, 20, 0, 0});
        button->onTouchUpInside(actions.at(i));
        auto *icon = new ui::ImageView(button);
        icon->setImage(icons.at(i));
        // The favourite icon keeps the size of the empty star in both states.
        const QSizeF size = icons.at(i).size();
        // Centres the icon and the title as one group, with 20 reserved for the icon. In a column
        // 80 wide, a title 26 wide puts the icon at (80 - 26 - 20) / 2 = 17. The title's left
        // inset of 20 keeps it clear of the icon.
        icon->setFrame(QRectF((d - font.widthOfText(titles.at(i)) - 20) / 2, (b - size.height()) / 2, size.width(),
                              size.height()));
        // The icon lies on top of the button and would otherwise catch the taps meant for it.
        icon->setUserInteractionEnabled(false);
        if (i == 1 || i == 2)
            ToggleGuard::dress(button);
        if (i == 1) {
            m_likeButton = button;
            m_likeImageView = icon;
        } else if (i == 2) {
            m_shoucangButton = button;
            m_shoucangImageView = icon;
        }
        // A separator stands at the left edge of a column, so the first has none. It covers the
        // middle half of the bar's height.
        if (i > 0) {
            auto *separator = new ui::View(bar);
            separator->setFrame(QRectF(d * i, b / 4, line, b / 2));
            separator->setBackgroundColor(Function::getColorForLine1());
        }
    }
}

void QuanziShowViewController::refreshBottomBar()
{
    // Without a post both icons show the off state. Only the images change, so the frames set in
    // createBottomBar stay.
    if (m_likeImageView)
        m_likeImageView->setImage(likeIcon(m_quanzi && m_quanzi->isLike()));
    if (m_shoucangImageView)
        m_shoucangImageView->setImage(favouriteIcon(m_quanzi && m_quanzi->isFav()));
}

// ---- Loading --------------------------------------------------------------------------

void QuanziShowViewController::reloadData()
{
    m_currentPage = 1;
    loadData();
}

void QuanziShowViewController::loadMoreData()
{
    // Call this only when no request is under way. The number rises before loadData checks
    // m_loading, so a running request would then fail the page test in its callback and its answer
    // would be dropped.
    ++m_currentPage;
    loadData();
}

void QuanziShowViewController::loadData()
{
    m_currentPage = std::max(1, m_currentPage);
    if (m_currentPage == 1) {
        // Page 1 always starts, and supersedes whatever is under way.
        m_loading = false;
        m_pageOver = false;
        // An answer to an earlier request still carries the old number and is ignored. Page
        // numbers alone could not tell two requests for page 1 apart, for example when the order
        // is switched quickly.
        ++m_generation;
    }
    if (m_loading || m_pageOver)
        return;
    m_loading = true;
    showHud();
    // The page and the generation are copied because the members may have moved on by the time the
    // answer comes.
    const int page = m_currentPage;
    const quint64 generation = m_generation;
    QuanziReview::getListWithParameters(
        QuanziReview::listParameters(page, m_weiboId, m_isDesc), this,
        [this, page, generation](const Quanzi *post, const QList<QuanziReview> &reviews, const QList<QuanziLike> &likes,
                                 const net::Error &error) {
            // This test comes before any state is touched. Otherwise a late answer would clear
            // m_loading while a newer request is still running.
            if (generation != m_generation || page != m_currentPage)
                return;
            hideHud();
            m_loading = false;
            // The pull-down header is released before the error check, so it also closes when the
            // refresh fails.
            if (m_reloading) {
                m_reloading = false;
                if (m_refreshHeader)
                    m_refreshHeader->refreshScrollViewDataSourceDidFinishedLoading(m_tableView);
            }
            // An answer without a post counts as a failure too, even if no error is set. The
            // pending jump to her own review is dropped, as the list will not arrive.
            if (error || !post) {
                m_landing.cancel();
                showLoadError(error);
                return;
            }
            pageArrived(page, *post, reviews, likes);
        });
    if (!m_refreshHeader && m_tableView) {
        const qreal h = m_tableView->height();
        // Placed directly above the table's content, at minus its own height, so it comes into
        // view only when the list is pulled down. It is created once and kept for later loads.
        m_refreshHeader = new ui::RefreshHeader(QRectF(0, -h, view()->width(), h), m_tableView);
        m_refreshHeader->setDelegate(this);
    }
    if (m_refreshHeader)
        m_refreshHeader->refreshLastUpdatedDate();
}

void QuanziShowViewController::pageArrived(int page, const Quanzi &post, const QList<QuanziReview> &reviews,
                                           const QList<QuanziLike> &likes)
{
    m_lastUpdated = QDateTime::currentDateTime();
    // Later pages bring the post as well, but it is ignored once there is one. A like or favourite
    // made while reading on is therefore not overwritten by a later page.
    if (!m_quanzi || page == 1) {
        m_quanzi = post;
        copyIntoOpenersRow();
        refreshBottomBar();
    }
    if (page == 1)
        m_dataList = reviews;
    else
        m_dataList += reviews;
    // The likes are taken from page 1 alone, so loading more reviews leaves that row as it is.
    if (page == 1)
        m_dataListLikes = likes;
    // Until now the empty-list text and the line of an empty likes row were hidden, so the page
    // does not claim to have no reviews while it is still loading.
    m_reviewsRead = true;
    // The end is recognised by an empty page. If three pages hold all the reviews, the fourth
    // request finds it and loadData sends no more until page 1 is loaded again.
    if (reviews.isEmpty())
        m_pageOver = true;
    // The table must hold the new rows before m_top and m_landing work with it below.
    if (m_tableView)
        m_tableView->reloadData();
    if (page == 1)
        m_top.contentShown(m_tableView);
    // Page 1 may have replaced a longer list; a landing walks on from here.
    if ((page == 1 || m_landing.isExpecting()) && m_landing.pageShown(m_tableView, m_pageOver))
        loadMoreData();
}

void QuanziShowViewController::showLoadError(const net::Error &error)
{
    // A missing message simply gives an empty text. Whichever button is pressed, the page closes,
    // and this holds for a failed later page as well as for the first.
    auto *alert = new ui::AlertView(
        QStringLiteral("提示"), error.userInfo.value(QStringLiteral("ErrorMessage")).toString(), nullptr, kConfirm, {});
    alert->setTag(kLoadErrorTag);
    alert->setClickedHandler([self = QPointer(this)](ui::AlertView *, int) {
        if (self)
            self->popSelf();
    });
    alert->show();
}

void QuanziShowViewController::didSelectItemAtIndex(int index)
{
    // Index 0 is newest first and any other index is oldest first. Choosing the current order
    // again also reloads the list.
    m_isDesc = index == 0;
    if (m_sortButton)
        m_sortButton->setTitleForState(kSortTitles.value(index) + QStringLiteral(" ▾"));
    // The post in its new order reads from the top.
    m_top.expect();
    m_currentPage = 1;
    loadData();
}

bool QuanziShowViewController::reloadTheData(bool flag)
{
    // False means that nothing was changed, so neither this page nor its opener needs to refresh.
    if (!flag)
        return true;
    m_backRefresh = true;
    // The pointer is taken out as it is tested, so one composer leads to one jump at most. A later
    // reload that follows no reply leaves the scroll position alone.
    if (std::exchange(m_composer, nullptr)) {
        // Her review is the first of the newest-first order, the last of
        // the oldest-first one.
        const bool newestFirst = m_isDesc;
        // The search is only set up here. It runs after pages have arrived, and pageArrived
        // fetches further pages for as long as pageShown asks for them, until the list has ended.
        // The order is copied so that the search keeps the one the reply was sent under.
        m_landing.expect(
            [this, newestFirst](bool listEnded) -> std::optional<ui::IndexPath> {
                const int me = QuanziPostActions::storedUserId();
                const std::optional<int> index
                    = ListLanding::newestOwnIndex(int(m_dataList.size()), newestFirst, listEnded, [this, me](int i) {
                          // An id of 0 means no user is stored, and it must not match a review
                          // whose user id is also 0.
                          return me != 0 && m_dataList.at(i).userId() == me;
                      });
                if (!index)
                    return std::nullopt;
                return ui::IndexPath{kReviewsSection, *index};
            },
            !newestFirst);
    }
    // Follows the setup above, because pageArrived asks m_landing as soon as page 1 is in.
    reloadData();
    return true;
}

// ---- Keeping the opener in step ------------------------------------------------------

void QuanziShowViewController::copyIntoOpenersRow()
{
    if (!m_optionalQuanzi || !m_quanzi)
        return;
    // Just these four values are copied, and the rest of the opener's record stays as it was. The
    // callback runs after all of them are set, so it sees a consistent record.
    m_optionalQuanzi->setReviews(m_quanzi->reviews());
    m_optionalQuanzi->setLike(m_quanzi->like());
    m_optionalQuanzi->setIsFav(m_quanzi->isFav());
    m_optionalQuanzi->setIsLike(m_quanzi->isLike());
    if (m_optionalQuanziChanged)
        m_optionalQuanziChanged(*m_optionalQuanzi);
}

// A like, a favourite or a deleted review changed the post here: the bar,
// the header and the opener's row follow, and the opener redraws on return.
void QuanziShowViewController::postChanged()
{
    m_backRefresh = true;
    copyIntoOpenersRow();
    refreshBottomBar();
    // The two labels are updated in place and the table is not reloaded, so a like does not
    // disturb the rows. Whoever removes a row must reload the table, as deleteWeiboReview does.
    refreshReviewsHeader();
}

void QuanziShowViewController::refreshReviewsHeader()
{
    if (!m_quanzi)
        return;
    // The labels exist only after the table has asked for the section header, and a change may
    // come earlier. The header is filled by this same method when it is built.
    if (m_likeLabel)
        m_likeLabel->setText(Function::stringWithFormat("%ld", long(m_quanzi->like())));
    if (m_reviewsLabel)
        m_reviewsLabel->setText(Function::stringWithFormat("%ld 回复", long(m_quanzi->reviews())));
}

bool QuanziShowViewController::handleLeftItemClickEvent(QObject *sender)
{
    // The opener is told before the base class handles the button. The flag says whether anything
    // changed here, so an unchanged visit need not cause a reload.
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadThePage(m_backRefresh);
    return RootViewController::handleLeftItemClickEvent(sender);
}

void QuanziShowViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // Leaving by the drag gesture is reported here, and the back button in
    // handleLeftItemClickEvent. Without this check, the view would also report when it is merely
    // covered by another screen.
    if (isLeavingByDragBack())
        if (ReloadTheDataDelegate *opener = delegateReload())
            opener->reloadThePage(m_backRefresh);
}

void QuanziShowViewController::popSelf()
{
    if (ui::NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// ---- Bottom bar ------------------------------------------------------------------------

void QuanziShowViewController::huifuButtonClick()
{
    // Quote id 0 addresses the post itself, and the reply starts without any names.
    if (m_quanzi)
        presentReply(0, m_quanzi->userId(), {});
}

void QuanziShowViewController::presentReply(int quoteReviewId, int followUserId, const QStringList &names)
{
    auto *composer = new QuanziReplyViewController;
    composer->setQuanziId(m_weiboId);
    composer->setFollowUserId(followUserId);
    composer->setQuoteReviewId(quoteReviewId);
    composer->setUserList(names);
    composer->setTitle(kReply);
    composer->setDelegateReload(this);
    // Remembered so that reloadTheData can tell a sent reply from other reloads.
    m_composer = composer;
    presentInNavigation(composer);
}

void QuanziShowViewController::zhichiButtonClick()
{
    // A like cannot be taken back here, so a second tap does nothing.
    if (!m_quanzi || m_quanzi->isLike())
        return;
    m_actions.like(m_quanzi->thisId(), m_likeImageView);
}

void QuanziShowViewController::shoucangButtonClick()
{
    // begin claims the post until sendFavourite calls end, so a second tap during the animation or
    // the request is turned away. The missing post is tested first because its id is needed for
    // the claim.
    if (!m_quanzi || !m_favouring.begin(m_quanzi->thisId()))
        return;
    if (m_shoucangButton)
        m_shoucangButton->setEnabled(false);
    QPointer<ui::ImageView> icon = m_shoucangImageView;
    // The resting frame is read before the icon grows, and the second animation returns to it.
    // Read any later, it could be an enlarged frame, and the icon would not return to its place.
    const QRectF saved = icon ? icon->frame() : QRectF();
    QPointer<QuanziShowViewController> self = this;
    // Runs when the icon has reached its largest size. It changes the star and the opener's record
    // before the server has answered, shrinks the icon, and then sends the request. An error is
    // undone in sendFavourite.
    auto flipped = [this, self, icon, saved] {
        if (!self)
            return;
        m_quanzi->setIsFav(!m_quanzi->isFav());
        postChanged();
        if (icon)
            ui::Animation::animate(icon, "frame", saved, kGrowMs, [self] {
                if (self)
                    self->sendFavourite();
            });
        else
            sendFavourite();
    };
    // Without an icon there is nothing to animate, and the same steps follow one another directly.
    if (icon)
        ui::Animation::animate(icon, "frame", grown(saved), kGrowMs, flipped);
    else
        flipped();
}

void QuanziShowViewController::sendFavourite()
{
    // The flag has already been flipped, so it holds the wanted state: true adds the favourite,
    // false removes it.
    const bool adding = m_quanzi->isFav();
    const auto operation = adding ? &Quanzi::quanziShoucangWithParameters : &Quanzi::quanziDeleteShoucangWithParameters;
    // The id and the direction are kept by value, since a reload may replace the post before the
    // answer comes.
    const int postId = m_quanzi->thisId();
    showHud();
    operation(Quanzi::favouriteParametersWithId(postId), this, [this, adding, postId](const net::Error &error) {
        hideHud();
        // The claim is released and the button enabled before the error is examined, so she can
        // try again after a failure too.
        m_favouring.end(postId);
        if (m_shoucangButton)
            m_shoucangButton->setEnabled(true);
        if (error) {
            // The change did not happen: the star and the row say so again.
            if (m_quanzi && m_quanzi->isFav() == adding) {
                m_quanzi->setIsFav(!adding);
                postChanged();
            }
            handleError(error);
            return;
        }
        successTipsWithText(adding ? QStringLiteral("收藏成功") : QStringLiteral("已取消收藏"));
    });
}

void QuanziShowViewController::shareButtonClick()
{
    if (m_quanzi)
        QuanziShare::sharePost(this, *m_quanzi, view());
}

// ---- Menus -------------------------------------------------------------------------------

void QuanziShowViewController::handleRightItemClickEvent()
{
    if (!m_quanzi)
        return;
    // Decides the third entry: her own post can be deleted, and another user's author can be
    // followed.
    const bool own = m_quanzi->isOwnWithUserId(QuanziPostActions::storedUserId());
    auto *sheet
        = new ui::ActionSheet(QString(), nullptr, kCancel, QString(), {kReply, kReport, own ? kDelete : kFollow});
    sheet->setClickedHandler([this, self = QPointer(this)](ui::ActionSheet *s, int index) {
        if (!self)
            return;
        // The handler goes by the title, so it need not know which third entry was offered. Cancel
        // matches none of the titles and does nothing.
        const QString title = s->buttonTitleAtIndex(index);
        if (title == kReply)
            huifuButtonClick();
        else if (title == kReport)
            jubaoWeibo();
        else if (title == kDelete)
            deleteWeibo();
        else if (title == kFollow)
            guanzhuWeibo();
    });
    sheet->showInView(view());
}

void QuanziShowViewController::jubaoWeibo()
{
    if (m_quanzi)
        m_actions.report(*m_quanzi);
}

void QuanziShowViewController::guanzhuWeibo()
{
    if (m_quanzi)
        m_actions.follow(m_quanzi->userId());
}

void QuanziShowViewController::deleteWeibo()
{
    auto *alert
        = new ui::AlertView(QStringLiteral("您确定要删除此主题吗？"), kIrreversible, nullptr, kCancel, {kConfirm});
    alert->setTag(kDeletePostTag);
    alert->setClickedHandler([this, self = QPointer(this)](ui::AlertView *, int index) {
        if (!self)
            return;
        // Index 0 is the cancel button and 1 the confirm button. The post is looked up when the
        // answer comes, not when the question is asked.
        if (index == 1 && m_quanzi)
            m_actions.deletePost(m_quanzi->thisId());
    });
    alert->show();
}

const QuanziReview *QuanziShowViewController::checkedReview() const
{
    // Null when the remembered row is outside the list, as may happen after a deletion or a
    // reload. The pointer leads into m_dataList and is valid only until that list changes, so
    // callers copy what they need later.
    return m_checkCellRow >= 0 && m_checkCellRow < m_dataList.size() ? &m_dataList.at(m_checkCellRow) : nullptr;
}

void QuanziShowViewController::userMessageCheckWithCellRow(int row)
{
    m_checkCellRow = row;
    const QuanziReview *review = checkedReview();
    if (!review)
        return;
    const int me = QuanziPostActions::storedUserId();
    // Without a stored user nothing counts as her own, even if the review's user id is also 0.
    const bool own = me != 0 && review->userId() == me;
    auto *alert = new ui::AlertView(QString(), QString(), nullptr, kCancel, {kReply, kReport, own ? kDelete : kFollow});
    // The third button deletes or follows depending on the owner. The tag records which was
    // offered, and the handler reads it to choose the action.
    alert->setTag(own ? kOwnReviewMenuTag : kOtherReviewMenuTag);
    alert->setClickedHandler([this, self = QPointer(this)](ui::AlertView *a, int index) {
        if (!self)
            return;
        if (index == 1)
            huifuWeiboReview();
        else if (index == 2)
            jubaoWeiboReview();
        else if (index == 3 && a->tag() == kOwnReviewMenuTag)
            deleteWeiboReview();
        else if (index == 3)
            guanzhuWeiboReview();
    });
    alert->show();
}

void QuanziShowViewController::huifuWeiboReview()
{
    if (const QuanziReview *review = checkedReview())
        presentReply(review->thisId(), review->userId(), {usernameOf(*review)});
}

void QuanziShowViewController::jubaoWeiboReview()
{
    const QuanziReview *review = checkedReview();
    if (!review)
        return;
    auto *page = new JuBaoInformationViewController;
    page->setInfoId(review->thisId());
    page->setBadUserId(review->userId());
    page->setUsername(usernameOf(*review));
    page->setContent(review->content());
    page->setChannelType(JuBaoInformationViewController::kChannelReview);
    pushScreen(page, kReport);
}

void QuanziShowViewController::guanzhuWeiboReview()
{
    if (const QuanziReview *review = checkedReview())
        m_actions.follow(review->userId());
}

void QuanziShowViewController::deleteWeiboReview()
{
    const QuanziReview *review = checkedReview();
    if (!review)
        return;
    // The id is copied because the review pointer may no longer be valid once the question or the
    // request has been answered.
    const int reviewId = review->thisId();
    auto *alert
        = new ui::AlertView(QStringLiteral("您确定要删除此回复吗？"), kIrreversible, nullptr, kCancel, {kConfirm});
    alert->setTag(kDeleteReviewTag);
    alert->setClickedHandler([this, self = QPointer(this), reviewId](ui::AlertView *, int index) {
        if (!self)
            return;
        if (index != 1)
            return;
        showHud();
        QuanziReview::deleteWithParameters(
            {{QStringLiteral("weiBoReviewId"), reviewId}}, this, [this, reviewId](const net::Error &error) {
                hideHud();
                if (error) {
                    handleError(error);
                    return;
                }
                // Found again by id: a reload may have moved the rows since.
                m_dataList.removeIf([reviewId](const QuanziReview &r) { return r.thisId() == reviewId; });
                // This is the post's total, which can be larger than the number of rows loaded, so
                // it is lowered by one and not taken from the list size. It stops at 0.
                if (m_quanzi)
                    m_quanzi->setReviews(std::max(0, m_quanzi->reviews() - 1));
                postChanged();
                // When the last review goes, the section still has one row, which then shows the
                // empty-list text.
                m_tableView->reloadData();
            });
    });
    alert->show();
}

// ---- Table --------------------------------------------------------------------------------

QString QuanziShowViewController::likesText(const QList<QuanziLike> &likes)
{
    QStringList names;
    for (const QuanziLike &like : likes)
        names << QStringLiteral("@") + (like.userBase() ? like.userBase()->username() : QString());
    // The five spaces leave room for the icon that fillLikesCell lays over the start of the text.
    // Two likes give the spaces followed by "@A,@B", and a like without a user shows a bare "@".
    return QStringLiteral("     ") + names.join(QLatin1Char(','));
}

qreal QuanziShowViewController::heightForLikes(const QList<QuanziLike> &likes)
{
    if (likes.isEmpty())
        return 0;
    // The width is the screen less 40: 10 on each side of the grey box and 10 on each side inside
    // it. It must match the label's frame in fillLikesCell.
    return QuanziTableViewCell::textHeight(likesText(likes), kLikesFont, Function::getScreenWidth() - 40);
}

int QuanziShowViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return 3;
}

int QuanziShowViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    // An empty list still has one row, which carries the empty-list text.
    return section == kReviewsSection ? std::max(1, int(m_dataList.size())) : 1;
}

qreal QuanziShowViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // Before the first answer the height is that of an empty post, so the table can be laid out
    // without one.
    if (indexPath.section == kPostSection)
        return QuanziShowMainTableViewCell::heightForCellWithPost(m_quanzi.value_or(Quanzi()));
    // The text height plus 48: 8 for the arrow, 20 inside the box, 10 below it and a gap of 10
    // before the next section. A text 17 high gives a row of 65. Without likes, a strip of 10
    // remains.
    if (indexPath.section == kLikesSection)
        return m_dataListLikes.isEmpty() ? 10 : heightForLikes(m_dataListLikes) + 8 + 40;
    if (m_dataList.isEmpty())
        return kNoReviewHeight;
    const QuanziReview *review = rowAt(m_dataList, indexPath.row);
    return review ? QuanziShowReviewTableViewCell::heightForCellWithClass(*review) : 0;
}

ui::TableViewCell *QuanziShowViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                            const ui::IndexPath &indexPath)
{
    if (indexPath.section == kPostSection) {
        // The cast gives null both when no cell is waiting for reuse and when the cell has another
        // type, and either way a new one is made.
        auto *cell = qobject_cast<QuanziShowMainTableViewCell *>(
            tableView->dequeueReusableCellWithIdentifier(QuanziShowMainTableViewCell::kReuseIdentifier));
        if (!cell)
            cell = new QuanziShowMainTableViewCell;
        cell->setTag(indexPath.row);
        cell->setDelegate(this);
        if (m_quanzi)
            cell->setQuanzi(*m_quanzi);
        return cell;
    }
    // An empty list falls through to the plain cell below. This test has to agree with the row
    // height, which is kNoReviewHeight in that case.
    if (indexPath.section == kReviewsSection && rowAt(m_dataList, indexPath.row)) {
        auto *cell = qobject_cast<QuanziShowReviewTableViewCell *>(
            tableView->dequeueReusableCellWithIdentifier(QuanziShowReviewTableViewCell::kReuseIdentifier));
        if (!cell)
            cell = new QuanziShowReviewTableViewCell;
        // The tap handlers read the row back from this tag, so it must be set anew whenever a cell
        // is reused.
        cell->setTag(indexPath.row);
        cell->setDelegate(this);
        cell->setQuanziReview(m_dataList.at(indexPath.row));
        return cell;
    }
    const QString identifier = indexPath.section == kLikesSection ? kLikesCellIdentifier : kNoReviewCellIdentifier;
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, identifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setTag(indexPath.row);
    if (indexPath.section == kLikesSection)
        fillLikesCell(cell);
    else
        fillNoReviewCell(cell);
    return cell;
}

void QuanziShowViewController::fillLikesCell(ui::TableViewCell *cell)
{
    const qreal w = Function::getScreenWidth();
    const qreal line = ui::View::hairline();
    QWidget *content = cell->contentView();
    ui::View *container = Function::viewFindWithView(content, 10);
    ui::View *top = Function::viewFindWithView(content, 16);
    top->setBackgroundColor(Function::getColorForLine());
    // A reused cell may still hold the box from an earlier filling, so it is hidden here and shown
    // again below when there are likes.
    if (m_dataListLikes.isEmpty()) {
        container->setHidden(true);
        top->setFrame(QRectF(0, 0, w, line));
        top->setHidden(!m_reviewsRead);
        return;
    }
    top->setHidden(true);
    container->setHidden(false);
    const qreal h = heightForLikes(m_dataListLikes);
    // Ends 10 short of the row height, h + 38 against h + 48, and that leaves the gap before the
    // next section.
    container->setFrame(QRectF(0, 0, w, h + 38));
    container->setBackgroundColor(Qt::white);
    ui::View *arrow = Function::viewFindWithView(container, 11);
    arrow->setFrame(QRectF(25, 0, 16, 8));
    // The arrow drawing is added once and then kept, as the cell is filled again on every reload.
    if (!arrow->findChild<UpJianTouLayer *>()) {
        auto *layer = new UpJianTouLayer(arrow);
        layer->setFrame(QRectF(0, 0, 16, 8));
        layer->show();
    }
    ui::View *bubble = Function::viewFindWithView(container, 12);
    bubble->setFrame(QRectF(10, 8, w - 20, h + 20));
    bubble->setBackgroundColor(Function::getColorForGreyBox());
    bubble->setCornerRadius(4);
    bubble->setClipsToBounds(true);
    EmojiLabel *label = bubble->findChild<EmojiLabel *>();
    // Settings that do not change are made once, with the label. The frame and the text depend on
    // the likes and are set on every filling, below.
    if (!label) {
        label = new EmojiLabel(bubble);
        label->setFont(ui::Font::systemFontOfSize(kLikesFont));
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
        label->setVerticalAlignment(ui::VerticalAlignment::Top);
        label->setBackgroundColor(Qt::transparent);
        label->setDetectsLinks(false);
        label->setTextColor(Function::getColorForContent4());
        label->setDelegate(this);
        // A child of the label, so it moves along with the text and covers the leading spaces from
        // likesText.
        auto *icon = new ui::ImageView(label);
        icon->setImage(likeIcon(true));
        icon->setFrame(QRectF(QPointF(0, 1), icon->image().size()));
        icon->show();
        label->show();
    }
    label->setFrame(QRectF(10, 10, w - 40, h));
    label->setEmojiText(QuanziTableViewCell::shownText(likesText(m_dataListLikes), kLikesFont, w - 40));
    ui::View *bottom = Function::viewFindWithView(container, 17);
    bottom->setFrame(QRectF(0, h + 38 - line, w, line));
    bottom->setBackgroundColor(Function::getColorForLine());
}

void QuanziShowViewController::fillNoReviewCell(ui::TableViewCell *cell)
{
    ui::View *box = Function::viewFindWithView(cell->contentView(), 10);
    // Hidden until a page has arrived, so the text does not show during the first load.
    box->setHidden(!m_reviewsRead);
    box->setFrame(QRectF(0, 0, Function::getScreenWidth(), 150));
    box->setBackgroundColor(Qt::white);
    ui::Label *label = Function::labelFindWithView(box, 11);
    label->setFrame(QRectF(0, 0, Function::getScreenWidth(), 150));
    label->setText(kNoReviewText);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(Function::getColorForMemo2());
}

qreal QuanziShowViewController::tableViewHeightForHeaderInSection(ui::TableView *, int section)
{
    // Must follow the same condition as the header view below, or the table would reserve 40 for a
    // header that does not exist.
    return section == kReviewsSection && m_quanzi ? 40 : 0;
}

QWidget *QuanziShowViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    if (section != kReviewsSection || !m_quanzi)
        return nullptr;
    const qreal w = Function::getScreenWidth();
    const qreal line = ui::View::hairline();
    auto *header = new ui::View;
    header->setFrame(QRectF(0, 0, w, 40));
    header->setClipsToBounds(true);
    header->setBackgroundColor(Qt::white);
    auto *bottom = new ui::View(header);
    bottom->setFrame(QRectF(0, 40 - line, w, line));
    bottom->setBackgroundColor(Function::getColorForLine());
    auto *arrow = new ui::ImageView(header);
    arrow->setImage(ui::Image::named(QStringLiteral("pl_jiantou")));
    arrow->setFrame(QRectF(QPointF(20, 40 - arrow->image().size().height()), arrow->image().size()));
    // A new header is built whenever the table asks for one, and the two label members then point
    // to the newest. refreshReviewsHeader fills them at the end, so the counts are set in one
    // place.
    m_reviewsLabel = new ui::Label(QRectF(10, 0, 100, 40), header);
    m_reviewsLabel->setFont(ui::Font::systemFontOfSize(14));
    m_reviewsLabel->setTextColor(Function::getColorForTitle1());
    auto *likeWord = new ui::Label(QRectF(w - 22, 0, 20, 40), header);
    likeWord->setText(QStringLiteral("赞"));
    likeWord->setFont(ui::Font::systemFontOfSize(14));
    likeWord->setTextColor(Function::getColorForMemo1());
    // Right-aligned and ending at w - 25, so a number of any length stops 3 before the word that
    // starts at w - 22.
    m_likeLabel = new ui::Label(QRectF(w - 85, 0, 60, 40), header);
    m_likeLabel->setFont(ui::Font::systemFontOfSize(14));
    m_likeLabel->setTextAlignment(ui::TextAlignment::Right);
    m_likeLabel->setTextColor(Function::getColorForTitle1());
    refreshReviewsHeader();
    return header;
}

void QuanziShowViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // A tap on the row opens the reply at once, while the button in the cell opens the menu. The
    // empty-list row and the other two sections do not respond.
    if (indexPath.section == kReviewsSection && !m_dataList.isEmpty()) {
        m_checkCellRow = indexPath.row;
        huifuWeiboReview();
    }
}

void QuanziShowViewController::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    if (m_refreshHeader)
        m_refreshHeader->refreshScrollViewDidScroll(scrollView);
    if (PagedListCore::isPulledPastEnd(scrollView)) {
        // The check comes before loadMoreData because that raises the page number first.
        if (!m_loading && !m_reloading)
            loadMoreData();
        // One pull sends many scroll events, and the flag lets only the first of them load. After
        // the last page no request is sent, and the flag then keeps further pulls from raising the
        // page number until page 1 clears it.
        m_loading = true;
    }
}

void QuanziShowViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool)
{
    if (m_refreshHeader)
        m_refreshHeader->refreshScrollViewDidEndDragging(scrollView);
}

void QuanziShowViewController::refreshHeaderDidTriggerRefresh(ui::RefreshHeader *)
{
    // Set before the load starts, since the callback clears it and closes the header.
    m_reloading = true;
    reloadData();
}

bool QuanziShowViewController::refreshHeaderDataSourceIsLoading(ui::RefreshHeader *)
{
    return m_reloading;
}

QDateTime QuanziShowViewController::refreshHeaderDataSourceLastUpdated(ui::RefreshHeader *)
{
    // Before the first answer there is no time to show, so the current one stands in.
    return m_lastUpdated.isValid() ? m_lastUpdated : QDateTime::currentDateTime();
}

// ---- Taps in the cells --------------------------------------------------------------------

void QuanziShowViewController::quanziShowMainHandleFaceButtonClickEvent(ui::Button *, QuanziShowMainTableViewCell *)
{
    if (m_quanzi)
        m_actions.openSpaceWithUserId(m_quanzi->userId(), m_quanzi->userBase().username());
}

void QuanziShowViewController::quanziShowMainHandleFullScreenPicturesEvent(TapImageView *thumbnail,
                                                                           QuanziShowMainTableViewCell *)
{
    if (m_quanzi)
        m_photoViewer.open(thumbnail, m_quanzi->images());
}

void QuanziShowViewController::quanziShowMainHandleAtClickEventWithUsername(const QString &username)
{
    m_actions.openSpaceWithUsername(username);
}

void QuanziShowViewController::quanziShowMainHandleUrlClickEventWithLink(const QString &link,
                                                                         QuanziShowMainTableViewCell *)
{
    m_actions.openUrl(link);
}

void QuanziShowViewController::quanziShowMainHandlePoundSignClickEventWithLink(const QString &link,
                                                                               QuanziShowMainTableViewCell *)
{
    m_actions.openTopic(link);
}

void QuanziShowViewController::quanziShowReviewHandleFaceButtonClickEvent(ui::Button *,
                                                                          QuanziShowReviewTableViewCell *cell)
{
    const int row = cell->tag();
    // The list may have become shorter since the cell was filled, so the row is checked before it
    // is used.
    if (row >= 0 && row < m_dataList.size())
        m_actions.openSpaceWithUserId(m_dataList.at(row).userId(), usernameOf(m_dataList.at(row)));
}

void QuanziShowViewController::quanziShowReviewHandleHuifuButtonClickEvent(ui::Button *,
                                                                           QuanziShowReviewTableViewCell *cell)
{
    userMessageCheckWithCellRow(cell->tag());
}

void QuanziShowViewController::quanziShowReviewHandleAtClickEventWithUsername(const QString &username)
{
    m_actions.openSpaceWithUsername(username);
}

void QuanziShowViewController::quanziShowReviewHandleUrlClickEventWithLink(const QString &link,
                                                                           QuanziShowReviewTableViewCell *)
{
    m_actions.openUrl(link);
}

void QuanziShowViewController::quanziShowReviewHandlePoundSignClickEventWithLink(const QString &link,
                                                                                 QuanziShowReviewTableViewCell *)
{
    m_actions.openTopic(link);
}

void QuanziShowViewController::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link, EmojiLinkType type)
{
    // Serves the label in the likes row. The post and review cells strip the "@" themselves, but
    // here the run arrives with it, so it is removed before the lookup by name.
    if (type == EmojiLinkType::At)
        m_actions.openSpaceWithUsername(QString(link).remove(QLatin1Char('@')));
}
