// The page of one food of the catalogue (for now only what its openers set).
#pragma once

#include "app/screens/RootViewController.h"

class FindFoodDetailViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit FindFoodDetailViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    int foodId() const { return m_foodId; }
    void setFoodId(int id) { m_foodId = id; }

private:
    int m_foodId = 0;
};
