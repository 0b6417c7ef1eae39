/*
 * Builds the discover menu from the user state and opens the screen behind a tapped entry.
 * createContent turns the state into m_dataList and reloads the table, whose callbacks then answer
 * from that list, so list and table have to change together. An entry's tag picks the screen in
 * open. For the show and the shop, the entry's notice flag is passed to the new screen and then
 * cleared here along with the dot.
 */
#include "discover/FindViewController.h"

#include "discover/DorvikViewController.h"
#include "discover/PelmorViewController.h"
#include "discover/ToolsViewController.h"

#include "body/WeightRankViewController.h"

#include "app/util/RowAt.h"
#include "app/records/UserState.h"
#include "app/screens/UrlShowViewController.h"
#include "app/util/Function.h"

#include "services/Analytics.h"
#include "services/Services.h"

#include "platform/ui/TableViewCell.h"

namespace {

// Titles of the opened screens, kept apart from the menu's texts: the ranking's row reads 减重排行榜,
// and the rows of the show and the shop take their text from the server.
const QString kRankTitle = QStringLiteral("近30天减重榜");
const QString kDorvikTitle = QStringLiteral("Dorvik");
const QString kPelmorTitle = QStringLiteral("Pelmor代餐");

// These come first in the menu, in this order. menuFor works on a copy, so a change to a row of
// the menu does not reach this shared list.
const QList<MenuEntry> &fixedEntries()
{
    static const QList<MenuEntry> entries = {
        {QStringLiteral("tool_icon_10"),
         QStringLiteral("减重排行榜"),
         QStringLiteral("减重排行榜，好友PK排行榜"),
         FindViewController::RankTag,
         false,
         {}},
        {QStringLiteral("tool_icon_8"),
         QStringLiteral("减肥工具"),
         QStringLiteral("卡路里计算器、食物库、自我评测等"),
         FindViewController::ToolsTag,
         false,
         {}},
    };
    return entries;
}

// Names are compared exactly, case included, and one matching notice is enough.
bool hasRedPoint(const UserState &state, const QString &name)
{
    for (const RedPointNotice &notice : state.redPointNotices())
        if (notice.name() == name)
            return true;
    return false;
}

// The entry a launch text switches on, if its title matches and its
// content splits at "|" into the number of parts that entry needs.
std::optional<MenuEntry> switchedEntry(const DefaultTextAndImage &text, bool dorvikDot, bool pelmorDot)
{
    // What each title that can be switched on needs: the number of parts in its content and the
    // values the server does not send.
    struct Kind
    {
        QString title;
        int parts;
        QString image;
        int tag;
        bool dot;
    };
    const Kind kinds[] = {
        {FindViewController::kDorvikName, 2, QStringLiteral("tool_icon_7"), FindViewController::DorvikTag, dorvikDot},
        {FindViewController::kPelmorName, 2, QStringLiteral("tool_icon_5"), FindViewController::PelmorTag, pelmorDot},
        {FindViewController::kPartnerName, 3, QStringLiteral("tool_icon_11"), FindViewController::PartnerTag, false},
    };
    for (const Kind &kind : kinds) {
        if (text.title() != kind.title)
            continue;
        const QStringList parts = text.content().split(QLatin1Char('|'));
        // Empty parts count, so a content of "a|" has two and "a|b|c" has three. Three parts under
        // the show's title give no entry, and neither do two under the partner's.
        if (parts.size() != kind.parts)
            return std::nullopt;
        // The third part exists only for the kind that asks for three and becomes the entry's url;
        // reading it for the others would go past the end of the list.
        return MenuEntry{kind.image, parts.at(0), parts.at(1),
                         kind.tag,   kind.dot,    kind.parts == 3 ? parts.at(2) : QString()};
    }
    return std::nullopt;
}

} // namespace

FindViewController::FindViewController(QObject *parent) : TabRootViewController(kTabIndex, parent) { }

FindViewController::~FindViewController()
{
    // The table refers to this object as data source and delegate and may still exist when it
    // goes. The pointer is null if the view never loaded or the table went first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void FindViewController::viewDidLoad()
{
    TabRootViewController::viewDidLoad();
    setDelegate(this);
    m_tableView = DiscoverMenu::makeTable(Function::getScreenHeight(this));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
}

// A return to the foreground takes the same path as an appearance, so both refresh the menu by the
// same rules.
bool FindViewController::appWillEnterForegroundNotificationMethod()
{
    viewWillAppear(true);
    return true;
}

// The switched entries follow the fixed ones in the order of the launch texts. Nothing removes
// duplicates: two valid texts with the same title give two rows.
QList<MenuEntry> FindViewController::menuFor(const UserState *state)
{
    QList<MenuEntry> entries = fixedEntries();
    if (state) {
        const bool dorvikDot = hasRedPoint(*state, kDorvikName);
        const bool pelmorDot = hasRedPoint(*state, kPelmorName);
        for (const DefaultTextAndImage &text : state->defaultTextAndImages())
            if (const auto entry = switchedEntry(text, dorvikDot, pelmorDot))
                entries << *entry;
    }
    // Spacers are put in last and take up rows of their own, so a row number counts them too and
    // is not the number of the entry.
    return DiscoverMenu::withSpacers(entries);
}

void FindViewController::createContent()
{
    // The list is replaced even while there is no table; a table made later reads it through the
    // callbacks.
    m_dataList = menuFor(userState());
    if (m_tableView)
        m_tableView->reloadData();
}

int FindViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

ui::TableViewCell *FindViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                      const ui::IndexPath &indexPath)
{
    const auto *entry = rowAt(m_dataList, indexPath.row);
    // The last argument is true for the final row alone, which is index 4 in a list of 5.
    return entry ? DiscoverMenu::cellFor(tableView, *entry, indexPath.row, indexPath.row == m_dataList.size() - 1)
                 : nullptr;
}

qreal FindViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    const auto *entry = rowAt(m_dataList, indexPath.row);
    return entry ? DiscoverMenu::heightFor(*entry) : 0;
}

void FindViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // open reads the list by index without a check of its own, so rows past the end are stopped
    // here, as are spacers, which have nothing to open.
    if (indexPath.row < m_dataList.size() && !m_dataList.at(indexPath.row).isSpacer())
        open(indexPath.row);
}

void FindViewController::open(int row)
{
    // A reference into m_dataList, so that clearing the notice below changes the stored row. It
    // holds only as long as the list is not rebuilt during this call.
    MenuEntry &entry = m_dataList[row];
    Analytics *analytics = Services::analytics();
    switch (entry.tag) {
    case ToolsTag:
        pushScreen(new ToolsViewController, entry.title);
        return;
    case RankTag:
        analytics->event(QStringLiteral("weightrank"));
        pushScreen(new WeightRankViewController, kRankTitle);
        return;
    case DorvikTag: {
        analytics->event(QStringLiteral("dorvik"));
        auto *show = new DorvikViewController;
        // Handed over before the push, because the show reads the flag when it appears, and before
        // it is cleared below.
        show->setRemoveNotice(entry.notice);
        pushScreen(show, kDorvikTitle);
        // Only the show and the shop leave the switch this way and reach the removal of the dot;
        // the other cases return, as their entries carry none.
        break;
    }
    case PelmorTag: {
        analytics->event(QStringLiteral("pelmor"));
        auto *shop = new PelmorViewController;
        shop->setRemoveNotice(entry.notice);
        pushScreen(shop, kPelmorTitle);
        break;
    }
    case PartnerTag: {
        analytics->event(QStringLiteral("tarveshfit"));
        auto *page = new UrlShowViewController;
        // The address is the third part of the launch text that switched this entry on.
        page->setUrl(entry.url);
        pushScreen(page, kPartnerName);
        return;
    }
    default:
        return;
    }
    // The dot leaves the row at once; the red point itself is cleared by the
    // opened screen.
    entry.notice = false;
    // A row that is not on screen may have no cell to change. The cleared flag covers that case,
    // since a cell built later is made from the entry.
    if (m_tableView)
        if (ui::TableViewCell *cell
            = m_tableView->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0)))
            DiscoverMenu::dropBadge(cell);
}
