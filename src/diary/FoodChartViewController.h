// The kilocalories eaten per recent day, in landscape.
#pragma once

#include "diary/DiaryChartViewController.h"

class FoodChartViewController : public DiaryChartViewController
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("饮食曲线");
    explicit FoodChartViewController(QObject *parent = nullptr)
        : DiaryChartViewController(DiaryChart::Kind::Food, parent)
    { }
};
