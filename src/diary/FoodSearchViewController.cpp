#include "diary/FoodSearchViewController.h"

#include "diary/DiaryViews.h"
#include "diary/FoodAddViewController.h"

#include "app/util/Function.h"

#include "platform/ui/TableViewCell.h"

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");

} // namespace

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
    m_search.buildInView(view(), width);
    auto *table = new ui::TableView(
        QRectF(0, CatalogSearch::kBarHeight, width, Function::getScreenHeight(this) - CatalogSearch::kBarHeight),
        ui::TableViewStyle::Plain);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(true);
    table->setAlwaysBounceVertical(true);
    view()->addSubview(table);
    m_list.attach(table);
    m_list.reloadData();
}

void FoodSearchViewController::loadPage(int page, PagedList<Food>::PageBlock block)
{
    const QString keyword = m_search.keyword();
    if (keyword.isEmpty())
        Food::getFavListWithParameters({{QStringLiteral("page"), page}}, this, std::move(block));
    else
        Food::getListWithParameters({{QStringLiteral("page"), page}, {QStringLiteral("keyword"), keyword}}, this,
                                    std::move(block));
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
    adder->setType(m_type);
    adder->setDateTime(m_dateTime);
    adder->setFoodId(food.thisId());
    adder->setDelegateReload(this);
    pushScreen(adder, food.title());
}
