/*
 * Runs a tab that keeps two tables side by side and slides between them. m_weiboTypeSelect (0 for
 * the feed, 1 for the topics) decides which table is on screen, what a reload fetches and what the
 * right bar button does. The feed's rows and paging go through m_feed, whose callbacks lead back
 * here, while the topic table uses this object as its data source and delegate and reads
 * m_dataListTopic, filled by loadTopics. viewDidLoad has to run before the segment or reload
 * methods, since it creates both tables.
 */
#include "circles/TopicViewController.h"

#include "circles/FindFriendViewController.h"
#include "circles/QuanziPubViewController.h"
#include "circles/QuanziShare.h"
#include "circles/QuanziViewController.h"
#include "circles/TopicClassViewController.h"
#include "circles/TopicTableViewCell.h"

#include "app/util/RowAt.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/PlusButtonTip.h"
#include "app/widgets/TipOverlay.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "services/Analytics.h"
#include "services/Services.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"

namespace {

const QString kFindFriend = QStringLiteral("找朋友");
const QString kWriteTitle = QStringLiteral("写动态");
const QString kRecommendedTitle = QStringLiteral("推荐话题");
const QString kTipsDone = QStringLiteral("ok");
const QSizeF kBarImageSize(22, 20);

} // namespace

// Both helpers get callbacks into this object instead of the data itself. The post actions know a
// post by its id: they look it up with postWithId, redraw through reloadThePage and drop it
// through removePost.
TopicViewController::TopicViewController(QObject *parent)
    : TabRootViewController(kTabIndex, parent),
      m_feed(
          this, [this](int page, PagedList<Quanzi>::PageBlock block) { loadFeedPage(page, std::move(block)); },
          [this](ui::TableView *table, const Quanzi &post, const ui::IndexPath &indexPath) {
              return feedCell(table, post, indexPath);
          }),
      m_actions(this, {[this](int id) { return postWithId(id); },
                       [this](int) { reloadThePage(true); },
                       [this](int id) { removePost(id); },
                       true,
                       {}})
{
    m_feed.setRowHeight([this](const Quanzi &post, const ui::IndexPath &indexPath) {
        // The last card gets 10 extra points below it. With 20 posts loaded that is row 19, and
        // once a further page is appended the extra moves to the new last row.
        const bool last = indexPath.row == m_feed.dataList().size() - 1;
        return QuanziTableViewCell::heightForCellWithPost(post) + (last ? 10 : 0);
    });
    m_feed.setSelection([this](const Quanzi &post, const ui::IndexPath &indexPath) {
        tableViewZelvarian()->deselectRowAtIndexPathAnimated(indexPath, true);
        m_actions.openDetail(post, this);
    });
}

TopicViewController::~TopicViewController() = default;

void TopicViewController::viewDidLoad()
{
    TabRootViewController::viewDidLoad();
    setDelegate(this);
    view()->setBackgroundColor(Function::getColorForRootBg());

    CustomBarItem *left = NavigationItemCustomItem::setItemWithTitle(navigationItem(), kFindFriend, Qt::white, 14,
                                                                     CustomBarItem::ItemTypeLeft);
    left->setOffset(5);
    left->addTarget(this, [this] { findFriend(); });

    m_segment = new ui::SegmentedControl(kSegments);
    m_segment->setFrame(QRectF(0, 0, 150, 30));
    m_segment->setSelectedSegmentIndex(m_weiboTypeSelect);
    m_segment->setTintColor(Qt::white);
    m_segment->setCornerRadius(4);
    m_segment->setClipsToBounds(true);
    // Attached after the initial index is set, so that first selection cannot run segmentAction
    // before the tables below exist.
    m_segment->onValueChanged([this](ui::SegmentedControl *s) { segmentAction(s->selectedSegmentIndex()); });
    navigationItem()->setTitleView(m_segment);
    setRightItem();

    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    // The two tables differ in x and tag: the feed starts at 0, the topic table one screen width
    // to the right, out of sight until segmentAction slides it in.
    auto makeTable = [this, width, height](qreal x, int tag) {
        auto *table = new ui::TableView(QRectF(x, 0, width, height), ui::TableViewStyle::Plain);
        table->setTag(tag);
        table->setBackgroundColor(Qt::transparent);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table->setBounces(true);
        table->setAlwaysBounceVertical(true);
        view()->addSubview(table);
        return table;
    };
    m_feed.attach(makeTable(0, kFeedTableTag));
    m_feed.tableView()->setEstimatedRowHeight(QuanziTableViewCell::kEstimatedHeight);
    m_tableViewTopic = makeTable(width, kTopicTableTag);
    // Off screen at first, so it does not scroll; segmentAction turns scrolling on once the slide
    // has ended.
    m_tableViewTopic->setScrollEnabled(false);
    m_tableViewTopic->setDataSource(this);
    m_tableViewTopic->setDelegate(this);
    const qreal tableHeight = m_tableViewTopic->height();
    // The header is as tall as the table and ends at y = 0, right above the first row, so it comes
    // into view when the table is pulled down.
    m_topicHeader = new ui::RefreshHeader(QRectF(0, -tableHeight, width, tableHeight), m_tableViewTopic);
    m_topicHeader->setDelegate(this);
}

void TopicViewController::createContent()
{
    reloadData();
}

// A return to the foreground takes the same path as an ordinary appearance of the screen.
bool TopicViewController::appWillEnterForegroundNotificationMethod()
{
    viewWillAppear(true);
    return true;
}

// Reloads the segment on screen and leaves the other one's data as it is.
void TopicViewController::reloadData()
{
    // Page 1 whatever was shown, so a return from the background never
    // appends a page again.
    if (m_weiboTypeSelect == 0)
        m_feed.reloadData();
    else
        loadTopics();
}

bool TopicViewController::reloadTheData(bool flag)
{
    // Reads and clears the composer in one step, even when flag is false, so a later call from
    // another page is not taken for a new post. The QPointer is already null if the composer has
    // been destroyed.
    const bool wrote = std::exchange(m_composer, nullptr) != nullptr;
    if (!flag)
        return true;
    // After writing on the feed the user should see the new post. Other returns, such as from the
    // recommended topics, just load the current segment again.
    if (wrote && m_weiboTypeSelect == 0)
        reloadToShowOwnNewestPost(m_feed);
    else
        reloadData();
    return true;
}

// Redraws the visible table from the data in memory, without a request; this is enough after an
// action has changed a post in place.
bool TopicViewController::reloadThePage(bool flag)
{
    if (!flag)
        return true;
    ui::TableView *table = m_weiboTypeSelect == 0 ? tableViewZelvarian() : m_tableViewTopic.data();
    if (table)
        table->reloadData();
    return true;
}

// ---- Feed --------------------------------------------------------------------------------

void TopicViewController::loadFeedPage(int page, PagedList<Quanzi>::PageBlock block)
{
    loadAllPostsPage(page, m_feed, std::move(block));
}

ui::TableViewCell *TopicViewController::feedCell(ui::TableView *table, const Quanzi &post,
                                                 const ui::IndexPath &indexPath)
{
    return postCell(table, post, indexPath);
}

// Returns a pointer into the feed's own list, so a caller can edit the post in place. Use it at
// once: a page load or removePost may move or destroy the element. Null when the post is no longer
// listed.
Quanzi *TopicViewController::postWithId(int postId)
{
    for (Quanzi &post : m_feed.mutableDataList())
        if (post.thisId() == postId)
            return &post;
    return nullptr;
}

void TopicViewController::removePost(int postId)
{
    // An id that is not in the list removes nothing, and the reload below is then harmless.
    m_feed.mutableDataList().removeIf([postId](const Quanzi &p) { return p.thisId() == postId; });
    if (tableViewZelvarian())
        tableViewZelvarian()->reloadData();
}

// ---- Topic circle ------------------------------------------------------------------------

void TopicViewController::loadTopics()
{
    if (ui::ProgressHud *hud = HUD())
        hud->show(true);
    // Only the newest request's answer is shown.
    const int generation = ++m_topicGeneration;
    WeiBoTopicClass::getListWithParameters({}, this, [this, generation](const auto &list, const net::Error &error) {
        // If a pull-down starts request 2 while request 1 is open, reply 1 finds the counter at 2
        // and stops here. The HUD and the refresh header then stay as they are until reply 2.
        if (generation != m_topicGeneration)
            return;
        if (ui::ProgressHud *hud = HUD())
            hud->hide(true);
        // Runs before the error check, so a failed pull-down closes the header too. The flag is
        // cleared first because refreshHeaderDataSourceIsLoading reports it to the header.
        if (m_topicReloading) {
            m_topicReloading = false;
            if (m_topicHeader)
                m_topicHeader->refreshScrollViewDataSourceDidFinishedLoading(m_tableViewTopic);
        }
        // A failure leaves m_dataListTopic untouched: topics loaded earlier stay, and if none ever
        // arrived, the next switch to this segment asks again.
        if (error) {
            handleError(error);
            return;
        }
        // A reply without a list is stored as an empty list, not as none, so it counts as loaded
        // and segmentAction does not request it again.
        m_dataListTopic = list.value_or(QList<WeiBoTopicClass>());
        m_tableViewTopic->reloadData();
        // The tip comes back after each successful load until a tap on it stores the setting.
        if (!SaveData::hasValue(SaveData::kTipsBBSManage))
            rookieTips1();
    });
}

int TopicViewController::numberOfSectionsInTableView(ui::TableView *)
{
    // Zero sections before the first successful load; the row and header methods rely on this when
    // they read the list without a check.
    return m_dataListTopic ? int(m_dataListTopic->size()) : 0;
}

int TopicViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    return int(m_dataListTopic->at(section).weiBoTopicStates().size());
}

ui::TableViewCell *TopicViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                       const ui::IndexPath &indexPath)
{
    auto *cell = qobject_cast<TopicTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(TopicTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new TopicTableViewCell;
    cell->setTag(indexPath.row);
    // The lookup may find no topic for this path; a cell is still returned, as the table needs one
    // for each row it asks for.
    if (const WeiBoTopicState *state = (m_dataListTopic ? rowAt(*m_dataListTopic, indexPath.section, &WeiBoTopicClass::weiBoTopicStates, indexPath.row) : nullptr))
        cell->setWeiBoTopicState(*state);
    return cell;
}

qreal TopicViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return TopicTableViewCell::kHeight;
}

qreal TopicViewController::tableViewHeightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeight;
}

QWidget *TopicViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View;
    header->setFrame(QRectF(0, 0, width, kSectionHeight));
    header->setBackgroundColor(Function::getColorForRootBg());
    auto *title = new ui::Label(QRectF(10, 0, 200, kSectionHeight), header);
    title->setText(m_dataListTopic->at(section).weiBoTopicTitle());
    title->setTextColor(Function::getColorForTitle1());
    title->setFont(ui::Font::systemFontOfSize(14));
    const qreal line = ui::View::hairline();
    auto *bottom = new ui::View(header);
    bottom->setFrame(QRectF(0, kSectionHeight - line, width, line));
    bottom->setBackgroundColor(Function::getColorForLine());
    return header;
}

void TopicViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    const WeiBoTopicState *state = (m_dataListTopic ? rowAt(*m_dataListTopic, indexPath.section, &WeiBoTopicClass::weiBoTopicStates, indexPath.row) : nullptr);
    if (!state)
        return;
    const WeiBoTopic topic = state->weiBoTopic();
    auto *page = new QuanziViewController;
    page->setTitle(topic.title());
    page->setTopicTitle(topic.title());
    page->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewControllerAnimated(page, true);
}

// ---- Segments and bar buttons --------------------------------------------------------------

void TopicViewController::segmentAction(int index)
{
    // Logged on the first visit to the topic circle, once in this controller's lifetime.
    if (index == 1 && !m_topicEventLogged) {
        Services::analytics()->event(QStringLiteral("weiBoTopic"));
        m_topicEventLogged = true;
    }
    // An index other than 1 means the feed, including -1 for no selection.
    m_weiboTypeSelect = index == 1 ? 1 : 0;
    // Brings the switch into line when the call did not come from a tap on it; after a tap the two
    // already match and nothing is set.
    if (m_segment && m_segment->selectedSegmentIndex() != m_weiboTypeSelect)
        m_segment->setSelectedSegmentIndex(m_weiboTypeSelect);
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    const bool topics = m_weiboTypeSelect == 1;
    // Guarded pointers, because the completion below runs after the 300 ms slide, when the tables
    // may be gone.
    QPointer<ui::TableView> feed = tableViewZelvarian();
    QPointer<ui::TableView> topic = m_tableViewTopic;
    // Neither table scrolls during the slide; the completion gives scrolling back to the one that
    // is then visible.
    feed->setScrollEnabled(false);
    topic->setScrollEnabled(false);
    // On a 375-point screen, choosing the topics moves the topic table from 375 to 0 and the feed
    // from 0 to -375; choosing the feed reverses both.
    ui::Animation::animate(topic, "frame", QRectF(topics ? 0 : width, 0, width, height), kSwitchMs);
    ui::Animation::animate(feed, "frame", QRectF(topics ? -width : 0, 0, width, height), kSwitchMs,
                           [feed, topic, topics] {
                               if (feed && topic) {
                                   feed->setScrollEnabled(!topics);
                                   topic->setScrollEnabled(topics);
                               }
                           });
    setRightItem();
    if (topics) {
        // Topics already loaded are just redrawn, so switching back and forth costs no request; an
        // empty list counts as loaded.
        if (m_dataListTopic)
            m_tableViewTopic->reloadData();
        else
            loadTopics();
    } else if (m_feed.currentPage() > 0) {
        // A page has been loaded before, so the rows are redrawn and the pages fetched so far are
        // kept.
        tableViewZelvarian()->reloadData();
    } else {
        m_feed.reloadData();
    }
}

void TopicViewController::setRightItem()
{
    // The button's action is fixed here together with its picture, so this has to run again after
    // each change of m_weiboTypeSelect.
    const bool topics = m_weiboTypeSelect == 1;
    CustomBarItem *item = NavigationItemCustomItem::setItemWithImage(
        navigationItem(), topics ? QStringLiteral("nav_plus") : QStringLiteral("nav_write"), kBarImageSize,
        CustomBarItem::ItemTypeRight);
    item->setOffset(5);
    item->addTarget(this, [this, topics] { topics ? addTopic() : writeWeiBo(); });
}

void TopicViewController::findFriend()
{
    if (!checkLogin())
        return;
    // Logged after the login check, so taps without a login are not counted.
    Services::analytics()->event(QStringLiteral("weiBoFindFriends"));
    auto *page = new FindFriendViewController;
    page->setTitle(kFindFriend);
    page->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewControllerAnimated(page, true);
}

void TopicViewController::writeWeiBo()
{
    if (!checkLogin())
        return;
    auto *composer = new QuanziPubViewController;
    composer->setTitle(kWriteTitle);
    composer->setDelegateReload(this);
    // Remembered so that reloadTheData can tell a return from the composer from other reloads. As
    // a QPointer it becomes null by itself if the composer is destroyed without reporting back.
    m_composer = composer;
    presentInNavigation(composer);
}

void TopicViewController::addTopic()
{
    if (!checkLogin())
        return;
    auto *page = new TopicClassViewController;
    page->setTitle(kRecommendedTitle);
    // The page reports back through reloadTheData; with no composer remembered, that loads the
    // topic circle again.
    page->setDelegateReload(this);
    page->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewControllerAnimated(page, true);
}

// ---- First-use tip ---------------------------------------------------------------------------

void TopicViewController::rookieTips1()
{
    // Each topic load can lead here, so an earlier tip is removed first and two never overlap.
    TipOverlay::dismiss(m_rookieTipsRootView);
    m_rookieTipsRootView = PlusButtonTip::show(TipOverlay::hostFor(this), [this] { handleTips1ClickEvent(); });
}

void TopicViewController::handleTips1ClickEvent()
{
    // loadTopics checks for this value, so storing it keeps the tip from showing after later
    // loads.
    SaveData::setValueToSettingWithName(SaveData::kTipsBBSManage, kTipsDone);
    TipOverlay::dismiss(m_rookieTipsRootView);
}

// ---- The topic table's pull-down -------------------------------------------------------

void TopicViewController::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    // The table gets its delegate before the header is created, so a scroll callback can arrive
    // while there is no header yet.
    if (m_topicHeader && scrollView == m_tableViewTopic)
        m_topicHeader->refreshScrollViewDidScroll(scrollView);
}

void TopicViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool)
{
    if (m_topicHeader && scrollView == m_tableViewTopic)
        m_topicHeader->refreshScrollViewDidEndDragging(scrollView);
}

void TopicViewController::refreshHeaderDidTriggerRefresh(ui::RefreshHeader *)
{
    // Set before the load starts, so the header sees it as running and the reply knows it has a
    // header to close.
    m_topicReloading = true;
    loadTopics();
}

bool TopicViewController::refreshHeaderDataSourceIsLoading(ui::RefreshHeader *)
{
    // True just for loads started by a pull-down; those from a segment switch or reloadData show
    // the HUD alone.
    return m_topicReloading;
}

QDateTime TopicViewController::refreshHeaderDataSourceLastUpdated(ui::RefreshHeader *)
{
    // No load time is kept; the header gets the current time whenever it asks.
    return QDateTime::currentDateTime();
}
