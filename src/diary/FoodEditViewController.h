// The editor of one food entry of a diary day (for now only what its opener sets).
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

class FoodEditViewController : public RootViewController,
                               public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    explicit FoodEditViewController(QObject *parent = nullptr) : RootViewController(parent) { }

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
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    bool backRefresh() const { return m_backRefresh; }

private:
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    bool m_backRefresh = false;
    int m_foodRecordItemId = 0;
    int m_calRecordId = 0;
    int m_weight = 0;
    int m_unitId = 0;
    int m_foodId = 0;
};
