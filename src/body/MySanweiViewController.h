// The bust, waist and hip curves (三围曲线) with their legend.
#pragma once

#include "body/BodyChartViewController.h"

class MySanweiViewController : public BodyChartViewController
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("三围曲线");
    explicit MySanweiViewController(QObject *parent = nullptr)
        : BodyChartViewController(BodyChart::Kind::Sanwei, parent)
    { }
};
