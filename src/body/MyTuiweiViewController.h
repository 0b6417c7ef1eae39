// The thigh, calf and arm curves (腿和手臂围) with their legend.
#pragma once

#include "body/BodyChartViewController.h"

class MyTuiweiViewController : public BodyChartViewController
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("腿和手臂围");
    explicit MyTuiweiViewController(QObject *parent = nullptr)
        : BodyChartViewController(BodyChart::Kind::Tuiwei, parent)
    { }
};
