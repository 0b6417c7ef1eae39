// The base of the two screens that set a food's amount on the ruler (the
// adder and the entry editor): the food's id, its detail asked for once on
// load, the right bar item that stays off until the page is built, and the
// amount panel.
#pragma once

#include "diary/AmountPanel.h"
#include "diary/DiaryChildScreen.h"
#include "diary/FoodDetail.h"

#include "app/widgets/CustomBarItem.h"

#include <QPointer>

#include <optional>

class FoodAmountScreen : public DiaryChildScreen
{
    Q_OBJECT
public:
    int foodId() const { return m_foodId; }
    void setFoodId(int id) { m_foodId = id; }

    void viewDidLoad() override;

    // The right bar item: does nothing until the food's page is built.
    virtual void handleRightItemClickEvent() = 0;

    const std::optional<FoodDetail> &data() const { return m_data; }
    bool isBuilt() const { return m_data.has_value(); }
    CustomBarItem *saveItem() const { return m_saveItem.data(); }
    AmountPanel &amountPanel() { return m_panel; }

protected:
    // `saveTitle` names the right bar item ("保存", "修改").
    FoodAmountScreen(const QString &saveTitle, QObject *parent);
    // The page, once the food's detail is in `data()`.
    virtual void createPageContent() = 0;

    AmountPanel m_panel;
    QPointer<CustomBarItem> m_saveItem;

private:
    void loadData();

    QString m_saveTitle;
    int m_foodId = 0;
    std::optional<FoodDetail> m_data;
};
