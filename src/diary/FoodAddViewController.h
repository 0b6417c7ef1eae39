// The adder of one food to one meal of a diary day: the food's summary with
// its favourite button, a link to its detail page and the amount in grams
// or servings on the ruler. Saving posts the entry (and the food to the
// favourites) and tells the picker.
#pragma once

#include "diary/FoodAmountScreen.h"
#include "diary/FoodFavourite.h"

#include <QPointer>

class FoodAddViewController : public FoodAmountScreen
{
    Q_OBJECT
public:
    explicit FoodAddViewController(QObject *parent = nullptr);
    ~FoodAddViewController() override;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString dateTime() const { return m_dateTime; }
    void setDateTime(const QString &dateTime) { m_dateTime = dateTime; }

    // "保存": does nothing until the food's page is built (no entry of 0 g).
    void handleRightItemClickEvent() override;
    void handleShoucangButtonClickEvent();
    void handleDetailButtonClickEvent();

    // What is shown.
    bool isFav() const { return m_favourite.isFav(); }
    ui::Button *shoucangButton() const { return m_favourite.button(); }

private:
    void createPageContent() override;
    void createSummary(qreal width);
    void recordFoodToAddFav();

    int m_type = 0;
    QString m_dateTime;
    FoodFavourite m_favourite;
};
