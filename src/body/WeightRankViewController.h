// The 30-day weight ranking screen: a stand-in until the body records
// subsystem builds it; the discover tab opens it plainly and titles it.
#pragma once

#include "app/screens/RootViewController.h"

class WeightRankViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit WeightRankViewController(QObject *parent = nullptr);
    ~WeightRankViewController() override;
};
