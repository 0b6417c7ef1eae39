// The curves hub (曲线): the app's five charts, one row each (weight, food,
// sport, bust/waist/hip, thigh/calf/arm). Nothing is asked of the server.
#pragma once

#include "body/BodyMenuViewController.h"

class QuxianViewController : public BodyMenuViewController
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("曲线");
    static inline const QString kWeightRow = QStringLiteral("体重曲线");
    static inline const QString kFoodRow = QStringLiteral("饮食曲线");
    static inline const QString kSportRow = QStringLiteral("运动曲线");
    static inline const QString kSanweiRow = QStringLiteral("三围曲线");
    static inline const QString kTuiweiRow = QStringLiteral("大腿、小腿、手臂围");

    explicit QuxianViewController(QObject *parent = nullptr);
    ~QuxianViewController() override;

protected:
    QList<Row> createDataList() const override;
    void openRowWithTitle(const QString &title) override;
};
