// The food library's home: a stand-in until the diary subsystem builds
// it; the tools hub opens it plainly and titles it.
#pragma once

#include "app/screens/RootViewController.h"

class FindFoodViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit FindFoodViewController(QObject *parent = nullptr);
    ~FindFoodViewController() override;
};
