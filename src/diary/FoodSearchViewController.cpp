/*
 * Lets the user pick a food for one meal and hands the choice to the adder. The paged list and the
 * search work as a pair: the list asks for a page, loadPage passes the request to the search, and
 * the search also builds the table the list fills. The meal type and the day wait in members until
 * a row is tapped.
 */
#include "diary/FoodSearchViewController.h"

#include "diary/DiaryViews.h"
#include "diary/FoodAddViewController.h"

#include "app/util/Function.h"

#include "platform/ui/TableViewCell.h"

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");

} // namespace

// The search keeps to the list whose address it gets here, so m_list is declared before m_search:
// members are built in that order and destroyed in reverse.
FoodSearchViewController::FoodSearchViewController(QObject *parent)
    : DiaryChildScreen(parent),
      m_list(
          this, [this](int page, PagedList<Food>::PageBlock block) { loadPage(page, std::move(block)); },
          [this](ui::TableView *table, const Food &food, const ui::IndexPath &indexPath) {
              return cellFor(table, food, indexPath);
          }),
      m_search(&m_list, QStringLiteral("请输入食物名称"), QStringLiteral("请输入要搜索的食物名称"))
{
    m_list.setRowHeight([](const Food &, const ui::IndexPath &) { return kCellHeight; });
    m_list.setSelection([this](const Food &food, const ui::IndexPath &indexPath) { openFood(food, indexPath); });
}

FoodSearchViewController::~FoodSearchViewController() = default;

void FoodSearchViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    const qreal width = Function::getScreenWidth();
    // The search creates the table along with its own views, so this must run before the list can
    // be attached and loaded.
    ui::TableView *table = m_search.buildWithTableInView(view(), width, Function::getScreenHeight(this));
    m_list.attach(table);
    m_list.reloadData();
}

void FoodSearchViewController::loadPage(int page, PagedList<Food>::PageBlock block)
{
    m_search.loadPage<Food>(page, this, std::move(block));
}

ui::TableViewCell *FoodSearchViewController::cellFor(ui::TableView *table, const Food &food,
                                                     const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    }
    cell->setTag(indexPath.row);
    diaryview::fillFoodRow(cell->contentView(), food);
    return cell;
}

void FoodSearchViewController::openFood(const Food &food, const ui::IndexPath &indexPath)
{
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    auto *adder = new FoodAddViewController;
    // The adder gets meal, day and food before it is pushed, so they are in place when its view
    // loads.
    adder->setType(m_type);
    adder->setDateTime(m_dateTime);
    adder->setFoodId(food.thisId());
    adder->setDelegateReload(this);
    pushScreen(adder, food.title());
}
