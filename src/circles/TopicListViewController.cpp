/*
 * Lets the user pick one topic from grouped search results or type a title of her own. Typing
 * starts a timer that, on running out, empties the table and asks for new groups; the search bar's
 * cancel button does the same at once with empty text. A tapped row and the search button both go
 * through pick, which adds the title between number signs to m_topicList and then closes the
 * screen. The bar item closes it without adding anything.
 */
#include "circles/TopicListViewController.h"

#include "app/util/RowAt.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/SearchStrip.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

const QString kPlaceholder = QStringLiteral("请输入要搜索的话题名称");
const QString kCellIdentifier = QStringLiteral("topicCell");
constexpr int kIconTag = 1;
constexpr int kTitleTag = 2;
constexpr qreal kSearchHeight = 44;

// "travel" becomes "#travel#". The records hold titles without the signs, so they are added here,
// for display and for the picked entry alike.
QString topicString(const QString &title)
{
    return QStringLiteral("#%1#").arg(title);
}

// y is the lower edge of the line, so the line stays inside a parent of that height.
ui::View *addLine(ui::View *parent, qreal y, qreal width)
{
    auto *line = new ui::View(QRectF(0, y - ui::View::hairline(), width, ui::View::hairline()), parent);
    line->setBackgroundColor(Function::getColorForLine());
    return line;
}

ui::TableViewCell *makeCell()
{
    auto *cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kCellIdentifier);
    const qreal width = Function::getScreenWidth();
    cell->contentView()->setBackgroundColor(Qt::white);
    auto *icon = new ui::ImageView(cell->contentView());
    icon->setFrame(QRectF(15, 10, 30, 30));
    icon->setCornerRadius(15);
    icon->setClipsToBounds(true);
    icon->setBackgroundColor(Function::getColorForAvatarBg());
    // The tags are how tableViewCellForRowAtIndexPath finds the icon and the title again in a
    // reused cell.
    icon->setTag(kIconTag);
    auto *title = new ui::Label(QRectF(60, 0, width - 30, TopicListViewController::kCellHeight), cell->contentView());
    title->setTextColor(Function::getColorForTitle1());
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setTag(kTitleTag);
    addLine(cell->contentView(), TopicListViewController::kCellHeight, width);
    return cell;
}

} // namespace

TopicListViewController::TopicListViewController(QObject *parent) : RootViewController(parent)
{
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(kSearchDelayMs);
    connect(&m_searchTimer, &QTimer::timeout, this, &TopicListViewController::searchTopic);
}

TopicListViewController::~TopicListViewController() = default;

void TopicListViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    // A list already in place is kept; otherwise one is made, as pick appends without a check.
    if (!m_topicList)
        m_topicList = std::make_shared<QStringList>();
    CustomBarItem *cancel = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("取消"),
                                                                       Qt::white, 14, CustomBarItem::ItemTypeLeft);
    cancel->setOffset(5);
    cancel->addTarget(this, [this] { close(); });

    const qreal width = Function::getScreenWidth();
    m_searchBar = SearchStrip::add(view(), QRectF(0, 0, width, kSearchHeight), kPlaceholder, this);

    m_tableView = new ui::TableView(QRectF(0, kSearchHeight, width, Function::getScreenHeight(this) - kSearchHeight),
                                    ui::TableViewStyle::Plain);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBounces(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
    // Has to follow the creation of the search bar, whose text it reads. Empty text asks for the
    // groups with the orderby parameter.
    loadData();
}

void TopicListViewController::loadData()
{
    request(
        &TopicClass::getListWithParameters, TopicClass::parametersForSearch(m_searchBar->text()),
        [this](const QList<TopicClass> &groups) {
            if (!m_loaded) {
                groups.isEmpty() ? showNoDataTips() : clearNoDataTips();
                m_loaded = groups;
            }
            // Added to what is there, so searchTopic must empty the list before it asks.
            m_dataList.append(groups);
            if (m_tableView)
                m_tableView->reloadData();
        },
        "topics");
}

void TopicListViewController::searchTopic()
{
    // The cancel button also leads here, and a search still waiting from typing would only repeat
    // this one.
    m_searchTimer.stop();
    // The table shows nothing until the reply: no row may outlive its group.
    m_dataList.clear();
    if (m_tableView)
        m_tableView->reloadData();
    loadData();
}

int TopicListViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return int(m_dataList.size());
}

int TopicListViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    return section < m_dataList.size() ? int(m_dataList.at(section).topics().size()) : 0;
}

ui::TableViewCell *TopicListViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                           const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = makeCell();
    // Null when the list has no such section or row; the cell then goes back without new content.
    const Topic *held = rowAt(m_dataList, indexPath.section, &TopicClass::topics, indexPath.row);
    if (!held)
        return cell;
    const Topic &topic = *held;
    auto *icon = qobject_cast<ui::ImageView *>(cell->viewWithTag(kIconTag));
    // The icon of the row that used this cell before must not show while the new one loads.
    icon->setImage(ui::Image());
    WebImage::setImageWithURL(icon, topic.image());
    qobject_cast<ui::Label *>(cell->viewWithTag(kTitleTag))->setText(topicString(topic.title()));
    return cell;
}

QWidget *TopicListViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kSectionHeight));
    header->setBackgroundColor(Function::getColorForRootBg());
    auto *label = new ui::Label(QRectF(10, 0, 200, kSectionHeight), header);
    label->setText(m_dataList.at(section).topicClassTitle());
    label->setTextColor(Function::getColorForTitle3());
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setBackgroundColor(Qt::transparent);
    addLine(header, kSectionHeight, width);
    return header;
}

void TopicListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    if (const Topic *topic = rowAt(m_dataList, indexPath.section, &TopicClass::topics, indexPath.row))
        pick(topic->title());
}

void TopicListViewController::searchBarTextDidBeginEditing(ui::SearchBar *searchBar)
{
    searchBar->setShowsCancelButtonAnimated(true, true);
}

void TopicListViewController::searchBarTextDidChange(ui::SearchBar *, const QString &)
{
    // Each keystroke replaces the pending search.
    m_searchTimer.start();
}

void TopicListViewController::searchBarSearchButtonClicked(ui::SearchBar *searchBar)
{
    // The typed text becomes the topic itself and need not match a row: " travel " gives
    // "#travel#". Spaces alone bring up the alert, and the screen stays open.
    const QString title = searchBar->text().trimmed();
    if (title.isEmpty()) {
        Function::alert(kPlaceholder);
        return;
    }
    pick(title);
}

void TopicListViewController::searchBarCancelButtonClicked(ui::SearchBar *searchBar)
{
    searchBar->resignFirstResponder();
    searchBar->setShowsCancelButtonAnimated(false, true);
    // Cleared before searchTopic, which leads to the text being read again: the request then
    // carries no title.
    searchBar->setText(QString());
    searchTopic();
}

void TopicListViewController::pick(const QString &title)
{
    // One entry per picker, whatever is tapped while it closes.
    if (m_picked)
        return;
    m_picked = true;
    // Without this, a search still waiting could start while the screen closes.
    m_searchTimer.stop();
    m_topicList->append(topicString(title));
    // Queued so that the table's or search bar's callback returns before the screen is dismissed.
    // With this as the context object, the call is dropped if the screen is gone by then.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void TopicListViewController::close()
{
    // The bar item comes here directly, with no pick to have stopped the timer.
    m_searchTimer.stop();
    dismissViewController(true);
}
