// The diary's sport chart. Its content arrives with the diary; until then it is
// an empty screen that its openers can already push.
#pragma once

#include "app/screens/RootViewController.h"

class SportChartViewController : public RootViewController
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("运动曲线");
    explicit SportChartViewController(QObject *parent = nullptr) : RootViewController(parent) { }
};
