/*
 * Runs the category browser: a search strip, a menu bar and a table, with one request at the end
 * of viewDidLoad filling a list for each of the two tabs. Switching tabs sends no request; it
 * flips m_isFood and reloads the table, and since the row count, cells and selection go through
 * shown(), they follow that flag together. Picking a category, searching and opening the
 * favourites push a list screen, and a category id or keyword is set on it before the push.
 */
#include "diary/FindFoodViewController.h"

#include "diary/DiaryViews.h"
#include "diary/FindFoodFavViewController.h"
#include "diary/FindFoodListViewController.h"
#include "diary/FindFoodSearchViewController.h"

#include "app/util/RowAt.h"
#include "app/util/Function.h"
#include "app/widgets/WebImage.h"
#include "app/widgets/SearchStrip.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

// The two kinds of row give the same tag to different parts, 11 being the picture in one and the
// name in the other. Separate identifiers keep a cell from being reused across kinds.
const QString kFoodIdentifier = QStringLiteral("cellFoodIdentifier");
const QString kDishIdentifier = QStringLiteral("cellDishIdentifier");
constexpr qreal kBarTop = 44;
constexpr qreal kBarHeight = 40;
// The bar ends at 44 + 40 = 84, so 2 are left free above the table.
constexpr qreal kTableTop = 86;

} // namespace

FindFoodViewController::FindFoodViewController(QObject *parent) : RootViewController(parent) { }

FindFoodViewController::~FindFoodViewController()
{
    // The table and the search bar were given plain pointers to this object, which are cleared
    // here in case a view outlives it. The QPointers are null if the view is already gone.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    if (m_searchBar)
        m_searchBar->setDelegate(nullptr);
}

void FindFoodViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    const qreal width = Function::getScreenWidth();
    m_searchBar = SearchStrip::add(view(), QRectF(0, 0, width, 44), QStringLiteral("请输入食物名称"), this);
    createMenu(width);

    auto *table = new ui::TableView(QRectF(0, kTableTop, width, Function::getScreenHeight(this) - kTableTop),
                                    ui::TableViewStyle::Plain);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(true);
    table->setDataSource(this);
    table->setDelegate(this);
    view()->addSubview(table);
    m_tableView = table;
    createDataList();
}

void FindFoodViewController::createMenu(qreal width)
{
    auto *bar = new ui::View(QRectF(0, kBarTop, width, kBarHeight), view());
    bar->setBackgroundColor(Qt::white);
    const qreal third = width / 3;
    const QStringList titles{QStringLiteral("食物"), QStringLiteral("菜肴"), QStringLiteral("收藏")};
    QList<ui::Button *> buttons;
    for (int i = 0; i < 3; ++i) {
        auto *button = new ui::Button(QRectF(i * third, 0, third, kBarHeight), bar);
        button->setTitleForState(titles.at(i));
        button->setTitleFont(ui::Font::systemFontOfSize(16));
        button->setTitleColorForState(i == 0 ? Function::getColorForNavBg() : Function::getColorForMemo2());
        buttons << button;
    }
    buttons.at(0)->onTouchUpInside([this] { handleMenu1ButtonClickEvent(); });
    buttons.at(1)->onTouchUpInside([this] { handleMenu2ButtonClickEvent(); });
    buttons.at(2)->onTouchUpInside([this] { handleMenu3ButtonClickEvent(); });
    // The third button isn't kept: it opens a screen instead of selecting a tab, so it has no
    // marker and its colour does not change.
    m_menu1Button = buttons.at(0);
    m_menu2Button = buttons.at(1);
    // Markers 3 high at 37 end on the bar's lower edge, 40. The second starts hidden to match
    // m_isFood, which is true at first.
    m_menu1 = new ui::View(QRectF(0, 37, third, 3), bar);
    m_menu2 = new ui::View(QRectF(third, 37, third, 3), bar);
    m_menu1->setBackgroundColor(Function::getColorForNavBg());
    m_menu2->setBackgroundColor(Function::getColorForNavBg());
    m_menu2->setHidden(true);
}

void FindFoodViewController::createDataList()
{
    showHud();
    FoodCategory::getListWithParameters(
        {{QStringLiteral("type"), QStringLiteral("all")}}, this,
        [this](const std::optional<QList<FoodCategory>> &list, const net::Error &error) {
            hideHud();
            // On an error both lists stay empty. A missing list without an error counts as an
            // empty one below.
            if (error) {
                handleError(error);
                return;
            }
            // Each belonging to its tab, in reply order; any other belonging is dropped.
            for (const FoodCategory &category : list.value_or(QList<FoodCategory>())) {
                if (category.belong() == FoodCategory::kBelongFood)
                    m_dataListFood << category;
                else if (category.belong() == FoodCategory::kBelongDish)
                    m_dataListDish << category;
            }
            // The table may be gone by the time the reply comes.
            if (m_tableView)
                m_tableView->reloadData();
        });
}

void FindFoodViewController::showTab(bool food)
{
    // The flag has to change before the reload, as the table's callbacks read it through shown().
    m_isFood = food;
    m_menu1Button->setTitleColorForState(food ? Function::getColorForTitle1() : Function::getColorForMemo2());
    m_menu2Button->setTitleColorForState(food ? Function::getColorForMemo2() : Function::getColorForTitle1());
    m_menu1->setHidden(!food);
    m_menu2->setHidden(food);
    m_tableView->reloadData();
}

void FindFoodViewController::handleMenu1ButtonClickEvent()
{
    showTab(true);
}

void FindFoodViewController::handleMenu2ButtonClickEvent()
{
    showTab(false);
}

void FindFoodViewController::handleMenu3ButtonClickEvent()
{
    if (!checkLogin())
        return;
    pushScreen(new FindFoodFavViewController, QStringLiteral("我的收藏"));
}

int FindFoodViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(shown().size());
}

qreal FindFoodViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    // This is the class's own 50, not the 60 of diaryview; the cell layout below is computed from
    // the same constant.
    return kRowHeight;
}

ui::TableViewCell *FindFoodViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                          const ui::IndexPath &indexPath)
{
    const QString identifier = m_isFood ? kFoodIdentifier : kDishIdentifier;
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, identifier);
        cell->setBackgroundColor(Qt::transparent);
        auto *selected = new ui::View;
        selected->setBackgroundColor(Qt::white);
        cell->setSelectedBackgroundView(selected);
    }
    cell->setTag(indexPath.row);
    // A row without a category gets the cell back before any part is filled in.
    const FoodCategory *held = rowAt(shown(), indexPath.row);
    if (!held)
        return cell;
    const FoodCategory &category = *held;
    const qreal width = Function::getScreenWidth();
    ui::View *container = Function::viewFindWithView(cell->contentView(), ContainerTag);
    container->setFrame(QRectF(0, 0, width, kRowHeight));
    // A food row leads with the category's round picture; a dish row does not.
    int tag = 11;
    qreal nameX = 10;
    if (m_isFood) {
        ui::ImageView *picture = Function::imageViewFindWithView(container, tag++);
        picture->setFrame(QRectF(10, 10, 30, 30));
        // Half of the 30 side, which makes the clipped picture a circle.
        picture->setCornerRadius(15);
        picture->setClipsToBounds(true);
        picture->setBackgroundColor(Function::getColorForImageWait());
        // Clears the former category's picture from a reused cell while the new one loads.
        picture->setImage(ui::Image());
        WebImage::setImageWithURL(picture, category.image());
        nameX = 50;
    }
    ui::Label *name = Function::labelFindWithView(container, tag++);
    name->setFrame(QRectF(nameX, 0, 250, kRowHeight));
    name->setFont(ui::Font::systemFontOfSize(16));
    name->setTextColor(Function::getColorForTitle2());
    name->setBackgroundColor(Qt::transparent);
    name->setText(category.title());
    const ui::Image arrow = ui::Image::named(QStringLiteral("icon_right"));
    ui::ImageView *arrowView = Function::imageViewFindWithView(container, tag++);
    arrowView->setImage(arrow);
    arrowView->setFrame(QRectF(width - 10 - arrow.size().width(), (kRowHeight - arrow.size().height()) / 2,
                               arrow.size().width(), arrow.size().height()));
    ui::View *bottom = Function::viewFindWithView(container, tag);
    bottom->setFrame(QRectF(0, kRowHeight - ui::View::hairline(), width, ui::View::hairline()));
    bottom->setBackgroundColor(Function::getColorForLine());
    return cell;
}

void FindFoodViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    // The highlight is removed even when the row turns out to have no category.
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
    if (indexPath.row >= shown().size())
        return;
    const FoodCategory category = shown().at(indexPath.row);
    auto *list = new FindFoodListViewController;
    // The id goes in before the push because the list sends it with each page request.
    list->setFoodCategoryId(category.thisId());
    pushScreen(list, category.title());
}

void FindFoodViewController::searchBarTextDidBeginEditing(ui::SearchBar *searchBar)
{
    searchBar->setShowsCancelButtonAnimated(true, true);
}

void FindFoodViewController::searchBarSearchButtonClicked(ui::SearchBar *searchBar)
{
    const QString text = searchBar->text();
    if (text.isEmpty()) {
        Function::alert(QStringLiteral("请输入要搜索的食物名称"));
        return;
    }
    auto *search = new FindFoodSearchViewController;
    search->setKeyword(text);
    pushScreen(search, QStringLiteral("食物搜索"));
}

void FindFoodViewController::searchBarCancelButtonClicked(ui::SearchBar *searchBar)
{
    // The category table isn't filtered by the search, so cancelling only has to restore the field
    // itself.
    searchBar->resignFirstResponder();
    searchBar->setShowsCancelButtonAnimated(false, true);
    searchBar->setText(QString());
}
