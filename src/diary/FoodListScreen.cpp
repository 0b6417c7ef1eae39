/*
 * Shows foods in a paged table and opens the detail page of the tapped one. The paged list drives
 * the screen through callbacks: it asks loadPage for data, cellFor for a row and openFood for a
 * tap. The subclass supplies only loadPage, so loading starts once the view exists.
 */
#include "diary/FoodListScreen.h"

#include "diary/DiaryViews.h"
#include "diary/FindFoodDetailViewController.h"

#include "app/util/Function.h"

#include "platform/ui/TableViewCell.h"

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");

} // namespace

FoodListScreen::FoodListScreen(QObject *parent)
    : RootViewController(parent),
      m_list(
          this, [this](int page, PagedList<Food>::PageBlock block) { loadPage(page, std::move(block)); },
          [this](ui::TableView *table, const Food &food, const ui::IndexPath &indexPath) {
              return cellFor(table, food, indexPath);
          })
{
    m_list.setRowHeight([](const Food &, const ui::IndexPath &) { return kCellHeight; });
    m_list.setSelection([this](const Food &food, const ui::IndexPath &indexPath) { openFood(food, indexPath); });
}

FoodListScreen::~FoodListScreen() = default;

void FoodListScreen::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    auto *table = addScreenTable(true);
    m_list.attach(table);
    // The first load waits until here because loadPage is pure virtual: during this class's
    // constructor a call could not reach the subclass.
    m_list.reloadData();
}

ui::TableViewCell *FoodListScreen::cellFor(ui::TableView *table, const Food &food, const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(kCellIdentifier);
    // The fixed look is set once per new cell. The tag and the food are set on every pass, since a
    // reused cell still carries its former row.
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    }
    cell->setTag(indexPath.row);
    diaryview::fillFoodRow(cell->contentView(), food);
    return cell;
}

void FoodListScreen::openFood(const Food &food, const ui::IndexPath &indexPath)
{
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    auto *page = new FindFoodDetailViewController;
    page->setFoodId(food.thisId());
    pushScreen(page, food.title());
}
