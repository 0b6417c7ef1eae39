// The diary's food chart. Its content arrives with the diary; until then it is
// an empty screen that its openers can already push.
#pragma once

#include "app/screens/RootViewController.h"

class FoodChartViewController : public RootViewController
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("饮食曲线");
    explicit FoodChartViewController(QObject *parent = nullptr) : RootViewController(parent) { }
};
