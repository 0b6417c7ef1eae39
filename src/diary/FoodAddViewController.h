// The adder of one food to one meal of a diary day: the food's summary with
// its favourite button, a link to its detail page and the amount in grams
// or servings on the ruler. Saving posts the entry (and the food to the
// favourites) and tells the picker.
#pragma once

#include "diary/AmountPanel.h"
#include "diary/DiaryChildScreen.h"
#include "diary/FoodDetail.h"
#include "diary/FoodFavourite.h"

#include <QPointer>

#include <optional>

#include "app/widgets/CustomBarItem.h"

class FoodAddViewController : public DiaryChildScreen
{
    Q_OBJECT
public:
    explicit FoodAddViewController(QObject *parent = nullptr);
    ~FoodAddViewController() override;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString dateTime() const { return m_dateTime; }
    void setDateTime(const QString &dateTime) { m_dateTime = dateTime; }
    int foodId() const { return m_foodId; }
    void setFoodId(int id) { m_foodId = id; }

    void viewDidLoad() override;

    // "保存": does nothing until the food's page is built (no entry of 0 g).
    void handleRightItemClickEvent();
    void handleShoucangButtonClickEvent();
    void handleDetailButtonClickEvent();

    // What is shown.
    const std::optional<FoodDetail> &data() const { return m_data; }
    bool isFav() const { return m_favourite.isFav(); }
    ui::Button *shoucangButton() const { return m_favourite.button(); }
    bool isBuilt() const { return m_data.has_value(); }
    CustomBarItem *saveItem() const { return m_saveItem.data(); }
    AmountPanel &amountPanel() { return m_panel; }

private:
    void loadData();
    void createPageContent();
    void createSummary(qreal width);
    void recordFoodToAddFav();

    int m_type = 0;
    QString m_dateTime;
    int m_foodId = 0;
    std::optional<FoodDetail> m_data;
    FoodFavourite m_favourite;
    QPointer<CustomBarItem> m_saveItem;
    AmountPanel m_panel;
};
