// The editor of one food entry of a diary day: its amount in grams or
// servings on the ruler, changed with "修改", or the entry deleted. The day
// is told to reload after either.
#pragma once

#include "diary/AmountPanel.h"
#include "diary/DiaryChildScreen.h"
#include "diary/FoodDetail.h"

#include <QPointer>

#include <optional>

#include "app/widgets/CustomBarItem.h"

#include "platform/ui/Label.h"

class FoodEditViewController : public DiaryChildScreen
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
    int foodId() const { return m_foodId; }
    void setFoodId(int id) { m_foodId = id; }

    void viewDidLoad() override;

    // "修改": does nothing until the food's page is built.
    void handleRightItemClickEvent();
    void handleDelButtonClickEvent();
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    bool isBuilt() const { return m_data.has_value(); }
    CustomBarItem *saveItem() const { return m_saveItem.data(); }
    AmountPanel &amountPanel() { return m_panel; }
    ui::Label *summaryLabel() const { return m_weight2.data(); }

private:
    void loadData();
    void createPageContent();

    int m_foodRecordItemId = 0;
    int m_calRecordId = 0;
    int m_weight = 0;
    int m_unitId = 0;
    int m_foodId = 0;
    std::optional<FoodDetail> m_data;
    QPointer<CustomBarItem> m_saveItem;
    QPointer<ui::Label> m_weight2;
    AmountPanel m_panel;
};
