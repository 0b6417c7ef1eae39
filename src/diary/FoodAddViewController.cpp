/*
 * Builds the page for adding a food once its detail has arrived, and saves the chosen amount. The
 * base class loads the detail and then calls createPageContent, which puts a summary bar on top, a
 * detail link below it and the amount panel at the bottom. Saving posts the panel's grams with
 * m_type and m_dateTime, which have to be set before then; after that the food is sent to the
 * favourites and the screen closes. The favourite button works apart from saving, through its own
 * helper.
 */
#include "diary/FoodAddViewController.h"

#include "diary/DiaryViews.h"
#include "diary/Food.h"
#include "diary/FoodItem.h"
#include "diary/FindFoodDetailViewController.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

FoodAddViewController::FoodAddViewController(QObject *parent) : FoodAmountScreen(QStringLiteral("保存"), parent) { }

FoodAddViewController::~FoodAddViewController() = default;

void FoodAddViewController::createPageContent()
{
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    const QList<FoodDetail::Unit> units = data()->foodUnits();
    // The height is asked for with the same units that go into the panel's setup, so the page
    // above ends where the panel begins.
    const qreal panelHeight = AmountPanel::heightFor(!units.isEmpty());
    createSummary(width);

    // The 60 taken off is the summary bar: with a height of 600 and a panel of 200 the page gets
    // 340.
    ui::ScrollView *page = diaryview::pageScrollView(QRectF(0, 60, width, height - 60 - panelHeight), nullptr);
    page->setContentSize(QSizeF(width, 54));
    auto *container = new ui::View(QRectF(0, 0, width, 54), page);
    auto *row = new ui::View(QRectF(0, 0, width, 44), container);
    row->setBackgroundColor(Qt::white);
    diaryview::label(QRectF(10, 0, width - 20, 44), 14, Function::getColorForTitle3(), ui::TextAlignment::Left, row)
        ->setText(QStringLiteral("食物详细信息"));
    const ui::Image arrow = ui::Image::named(QStringLiteral("icon_right"));
    auto *arrowView = new ui::ImageView(QRectF(width - 10 - arrow.size().width(), (44 - arrow.size().height()) / 2,
                                               arrow.size().width(), arrow.size().height()),
                                        row);
    arrowView->setImage(arrow);
    diaryview::line(QRectF(0, 44 - ui::View::hairline(), width, ui::View::hairline()), row);
    // Created last, the button lies over the label and the arrow, so it covers the whole row.
    auto *detail = new ui::Button(QRectF(0, 0, width, 44), row);
    detail->onTouchUpInside([this] { handleDetailButtonClickEvent(); });
    view()->addSubview(page);

    AmountPanel::Setup setup;
    setup.start = 100;
    setup.unitText = QStringLiteral("克");
    setup.units = units;
    m_panel.build(view(), height - panelHeight, width, setup);
    // Enabled only after the panel is built, as saving reads its amount.
    if (m_saveItem)
        m_saveItem->contentBarItem()->setEnabled(true);
}

void FoodAddViewController::createSummary(qreal width)
{
    auto *bar = new ui::View(QRectF(0, 0, width, 60));
    bar->setBackgroundColor(Qt::white);
    diaryview::line(QRectF(0, 60 - ui::View::hairline(), width, ui::View::hairline()), bar);
    const qreal energyWidth
        = diaryview::fillSummary(bar, data()->bigImage(), data()->title(),
                                 Function::stringWithFormat("%d", data()->heat()), QStringLiteral("大卡/100克"));
    auto *stars = new ui::View(QRectF(energyWidth + 140, 34, 0, 0), bar);
    stars->setTag(diaryview::StarBarTag);
    diaryview::fillStars(stars, Food::litStarsForIndex(data()->shoushengzhishu()));

    m_favourite.attach(new ui::Button(QRectF(width - 50, 0, 50, 60), bar), data()->isFav(),
                       [this] { handleShoucangButtonClickEvent(); });
    view()->addSubview(bar);
}

void FoodAddViewController::handleRightItemClickEvent()
{
    if (!isBuilt())
        return;
    // Taken once and captured by value, so moving the ruler while the request runs doesn't alter
    // what is posted.
    const int grams = m_panel.amount();
    change([this, grams](auto block) { FoodItem::postRecord(foodId(), grams, m_dateTime, m_type, this, block); },
           [this] {
               recordFoodToAddFav();
               closeAfterSaving(QStringLiteral("保存记录成功"));
           });
}

void FoodAddViewController::recordFoodToAddFav()
{
    // Every food saved to the diary joins the favourites; nobody waits for it.
    Food::setFavWithFoodId(foodId(), true, this, {});
}

void FoodAddViewController::handleShoucangButtonClickEvent()
{
    m_favourite.toggle(this, foodId());
}

void FoodAddViewController::handleDetailButtonClickEvent()
{
    // Without the detail there is no title to read: data() is an empty optional until the reply
    // arrives.
    if (!isBuilt())
        return;
    auto *page = new FindFoodDetailViewController;
    page->setFoodId(foodId());
    pushScreen(page, data()->title());
}
