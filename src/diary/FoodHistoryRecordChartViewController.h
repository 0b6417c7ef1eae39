// The menu of the diary charts opened from the history (for now a stub).
#pragma once

#include "app/screens/RootViewController.h"

class FoodHistoryRecordChartViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit FoodHistoryRecordChartViewController(QObject *parent = nullptr) : RootViewController(parent) { }
};
