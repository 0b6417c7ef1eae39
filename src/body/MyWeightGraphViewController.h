// The recent weight curve (体重曲线): one series in kg with a caption.
#pragma once

#include "body/BodyChartViewController.h"

class MyWeightGraphViewController : public BodyChartViewController
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("体重曲线");
    explicit MyWeightGraphViewController(QObject *parent = nullptr)
        : BodyChartViewController(BodyChart::Kind::Weight, parent)
    { }
};
