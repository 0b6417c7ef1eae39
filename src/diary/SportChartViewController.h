// The kilocalories burnt by sport per recent day, in landscape.
#pragma once

#include "diary/DiaryChartViewController.h"

class SportChartViewController : public DiaryChartViewController
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("运动曲线");
    explicit SportChartViewController(QObject *parent = nullptr)
        : DiaryChartViewController(DiaryChart::Kind::Sport, parent)
    { }
};
