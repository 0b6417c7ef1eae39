// The paged list of past diary days (for now an empty screen).
#pragma once

#include "app/screens/RootViewController.h"

class FoodHistoryRecordViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit FoodHistoryRecordViewController(QObject *parent = nullptr) : RootViewController(parent) { }
};
