// The user's favourite foods, page by page.
#pragma once

#include "diary/FoodListScreen.h"

// Feeds the inherited list screen by turning a page request into a favourites query that carries
// the page number and hands on the block.
class FindFoodFavViewController : public FoodListScreen
{
    Q_OBJECT
public:
    explicit FindFoodFavViewController(QObject *parent = nullptr) : FoodListScreen(parent) { }

protected:
    void loadPage(int page, PagedList<Food>::PageBlock block) override
    {
        Food::getFavListWithParameters({{QStringLiteral("page"), page}}, this, std::move(block));
    }
};
