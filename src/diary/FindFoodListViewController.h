// The foods of one category of the food library, by energy, page by page.
#pragma once

#include "diary/FoodListScreen.h"

class FindFoodListViewController : public FoodListScreen
{
    Q_OBJECT
public:
    explicit FindFoodListViewController(QObject *parent = nullptr) : FoodListScreen(parent) { }

    int foodCategoryId() const { return m_foodCategoryId; }
    void setFoodCategoryId(int id) { m_foodCategoryId = id; }
    // The order sent with every page: "heat".
    QString type() const { return m_type; }

protected:
    void loadPage(int page, PagedList<Food>::PageBlock block) override
    {
        Food::getListWithParameters({{QStringLiteral("page"), page},
                                     {QStringLiteral("foodCategoryId"), m_foodCategoryId},
                                     {QStringLiteral("orderType"), m_type}},
                                    this, std::move(block));
    }

private:
    int m_foodCategoryId = 0;
    QString m_type = QStringLiteral("heat");
};
