// The foods whose names match a keyword, searched by the server, page by page.
#pragma once

#include "diary/FoodListScreen.h"

class FindFoodSearchViewController : public FoodListScreen
{
    Q_OBJECT
public:
    explicit FindFoodSearchViewController(QObject *parent = nullptr) : FoodListScreen(parent) { }

    QString keyword() const { return m_keyword; }
    void setKeyword(const QString &keyword) { m_keyword = keyword; }

protected:
    void loadPage(int page, PagedList<Food>::PageBlock block) override
    {
        Food::getListWithParameters({{QStringLiteral("page"), page}, {QStringLiteral("keyword"), m_keyword}}, this,
                                    std::move(block));
    }

private:
    QString m_keyword;
};
