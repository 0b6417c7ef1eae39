/*
 * Shows a fixed menu in a table and opens the tool whose row is tapped. The screen is the table's
 * data source and delegate, and both roles read m_dataList, so a table row number is an index into
 * that list, spacers included. A tap goes from the selection callback to open(), which picks the
 * screen by the entry's tag and not by its position, so entries can be reordered freely.
 */
#include "discover/ToolsViewController.h"

#include "account/LiaojiezijiViewController.h"
#include "diary/DayMenu.h" // completes the diary screen's header
#include "diary/CalorieCalculatorViewController.h"
#include "diary/FindFoodViewController.h"
#include "diary/KgToCalViewController.h"

#include "app/util/RowAt.h"
#include "app/util/Function.h"

ToolsViewController::ToolsViewController(QObject *parent) : RootViewController(parent) { }

ToolsViewController::~ToolsViewController()
{
    // Detaches this object first, so that a table outliving it has no dangling source or delegate
    // to call. The pointer is null if viewDidLoad never ran or the table is already gone.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void ToolsViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    m_tableView = DiscoverMenu::makeTable(Function::getScreenHeight(this));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
    // The list can hold spacer rows besides these tools, so a row number must not be taken for a
    // position in this literal.
    m_dataList = DiscoverMenu::withSpacers({
        {QStringLiteral("tool_icon_3"),
         QStringLiteral("卡路里计算器"),
         QStringLiteral("计算热量摄入和运动消耗，云存储"),
         CalorieTag,
         false,
         {}},
        {QStringLiteral("tool_icon_2"),
         QStringLiteral("食物库"),
         QStringLiteral("超过30000种食物，热量实时查询"),
         FoodTag,
         false,
         {}},
        {QStringLiteral("tool_icon_1"),
         QStringLiteral("自我评测"),
         QStringLiteral("对自己的身体情况进行分析"),
         AssessmentTag,
         false,
         {}},
        {QStringLiteral("tool_icon_9"),
         QStringLiteral("公斤转卡路里"),
         QStringLiteral("把公斤转换成相对应的卡路里"),
         KgToCalTag,
         false,
         {}},
    });
    // The table got its data source while the list was still empty, so it has to ask again now.
    m_tableView->reloadData();
}

int ToolsViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

ui::TableViewCell *ToolsViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                       const ui::IndexPath &indexPath)
{
    // A row without an entry yields null and gets no cell; the height callback answers 0 for it.
    const auto *entry = rowAt(m_dataList, indexPath.row);
    return entry ? DiscoverMenu::cellFor(tableView, *entry, indexPath.row, indexPath.row == m_dataList.size() - 1)
                 : nullptr;
}

qreal ToolsViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    const auto *entry = rowAt(m_dataList, indexPath.row);
    return entry ? DiscoverMenu::heightFor(*entry) : 0;
}

void ToolsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // Spacers occupy rows as well, so a tap can land on one; it is ignored.
    if (indexPath.row < m_dataList.size() && !m_dataList.at(indexPath.row).isSpacer())
        open(m_dataList.at(indexPath.row));
}

void ToolsViewController::open(const MenuEntry &entry)
{
    switch (entry.tag) {
    case CalorieTag:
        // The only entry that asks for a log-in; if the check fails, no screen is pushed here.
        if (checkLogin())
            pushScreen(new CalorieCalculatorViewController, entry.title);
        return;
    case FoodTag:
        pushScreen(new FindFoodViewController, entry.title);
        return;
    case AssessmentTag:
        pushScreen(new LiaojiezijiViewController, entry.title);
        return;
    case KgToCalTag:
        pushScreen(new KgToCalViewController, entry.title);
        return;
    // An unknown tag opens nothing, so a new menu entry also needs its own case here.
    default:
        return;
    }
}
