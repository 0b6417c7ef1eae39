// The girth menu (围度): the girth history, the two girth curves, and
// "记录围度" in the bar for today's girths. Nothing is asked of the server.
#pragma once

#include "body/BodyMenuViewController.h"

class MyGirthViewController : public BodyMenuViewController
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("围度");
    static inline const QString kListRow = QStringLiteral("围度列表");
    static inline const QString kSanweiRow = QStringLiteral("三围曲线");
    static inline const QString kTuiweiRow = QStringLiteral("大腿、小腿、手臂围曲线");

    explicit MyGirthViewController(QObject *parent = nullptr);
    ~MyGirthViewController() override;

    void viewDidLoad() override;
    // "记录围度": a new record, reporting to no one.
    void handleRightItemClickEvent();

protected:
    QList<Row> createDataList() const override;
    void openRowWithTitle(const QString &title) override;
};
