/*
 * Builds the editor for an existing diary entry and sends its change or its deletion. Once the
 * base class has the food's detail, the page shows the entry's rows above the amount panel, which
 * starts at the entry's weight and writes its text back into the rows. Both requests name the
 * entry by its two record ids, and both close the screen with a message afterwards. Deletion first
 * goes through a confirming alert.
 */
#include "diary/FoodEditViewController.h"

#include "diary/DiaryViews.h"
#include "diary/Food.h"
#include "diary/FoodItem.h"

#include "app/util/Function.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

FoodEditViewController::FoodEditViewController(QObject *parent) : FoodAmountScreen(QStringLiteral("修改"), parent) { }

FoodEditViewController::~FoodEditViewController() = default;

void FoodEditViewController::createPageContent()
{
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    const QList<FoodDetail::Unit> units = data()->foodUnits();
    const qreal panelHeight = AmountPanel::heightFor(!units.isEmpty());

    ui::ScrollView *page = diaryview::pageScrollView(QRectF(0, 0, width, height - panelHeight), nullptr);
    page->setContentSize(QSizeF(width, 98));
    m_weight2 = diaryview::editRows(page, width, QStringLiteral("重量"), [this] { handleDelButtonClickEvent(); });
    view()->addSubview(page);

    AmountPanel::Setup setup;
    // The weight is read just here, so it must be set before the detail arrives; a later setWeight
    // doesn't move the ruler.
    setup.start = m_weight;
    setup.unitText = QStringLiteral("克");
    setup.units = units;
    // Set before build, so a change reported while the panel is being built already reaches the
    // label.
    m_panel.setChanged([this] {
        if (m_weight2)
            m_weight2->setText(m_panel.amountText());
    });
    m_panel.build(view(), height - panelHeight, width, setup);
    if (m_saveItem)
        m_saveItem->contentBarItem()->setEnabled(true);
}

void FoodEditViewController::handleRightItemClickEvent()
{
    if (!isBuilt())
        return;
    // The unit buttons never change the entry's unit: only the grams travel.
    const int grams = m_panel.amount();
    change([this, grams](
               auto block) { FoodItem::putRecord(m_foodRecordItemId, m_calRecordId, grams, m_unitId, this, block); },
           [this] { closeAfterSaving(QStringLiteral("修改记录成功")); });
}

void FoodEditViewController::handleDelButtonClickEvent()
{
    askToDelete(kDeleteAlertTag);
}

void FoodEditViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Other alerts end here after the base class has seen them; in the delete alert only button 1
    // goes on to delete.
    if (alertView->tag() != kDeleteAlertTag || buttonIndex != 1)
        return;
    change([this](auto block) { FoodItem::deleteRecord(m_foodRecordItemId, m_calRecordId, this, block); },
           [this] { closeAfterSaving(QStringLiteral("删除记录成功")); });
}
