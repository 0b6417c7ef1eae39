// The kilograms-to-kilocalories tool: a stand-in until the diary
// subsystem builds it; the tools hub opens it plainly and titles it.
#pragma once

#include "app/screens/RootViewController.h"

class KgToCalViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit KgToCalViewController(QObject *parent = nullptr);
    ~KgToCalViewController() override;
};
