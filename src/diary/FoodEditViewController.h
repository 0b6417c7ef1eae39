// The editor of one food entry of a diary day: its amount in grams or
// servings on the ruler, changed with "修改", or the entry deleted. The day
// is told to reload after either.
#pragma once

#include "diary/FoodAmountScreen.h"

#include "platform/ui/Label.h"

#include <QPointer>

class FoodEditViewController : public FoodAmountScreen
{
    Q_OBJECT
public:
    static constexpr int kDeleteAlertTag = 2000;

    explicit FoodEditViewController(QObject *parent = nullptr);
    ~FoodEditViewController() override;

    int foodRecordItemId() const { return m_foodRecordItemId; }
    void setFoodRecordItemId(int id) { m_foodRecordItemId = id; }
    int calRecordId() const { return m_calRecordId; }
    void setCalRecordId(int id) { m_calRecordId = id; }
    int weight() const { return m_weight; }
    void setWeight(int grams) { m_weight = grams; }
    int unitId() const { return m_unitId; }
    void setUnitId(int id) { m_unitId = id; }

    // "修改": does nothing until the food's page is built.
    void handleRightItemClickEvent() override;
    void handleDelButtonClickEvent();
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    ui::Label *summaryLabel() const { return m_weight2.data(); }

private:
    void createPageContent() override;

    int m_foodRecordItemId = 0;
    int m_calRecordId = 0;
    int m_weight = 0;
    int m_unitId = 0;
    QPointer<ui::Label> m_weight2;
};
