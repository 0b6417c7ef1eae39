// The weight menu (体重): the weight history, the recent weight curve, and
// "记录体重" in the bar for a new weight. Nothing is asked of the server.
#pragma once

#include "body/BodyMenuViewController.h"

class MyWeightViewController : public BodyMenuViewController
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("体重");
    static inline const QString kListRow = QStringLiteral("体重列表");
    static inline const QString kGraphRow = QStringLiteral("近期体重曲线");

    explicit MyWeightViewController(QObject *parent = nullptr);
    ~MyWeightViewController() override;

    void viewDidLoad() override;
    // "记录体重": the record-a-weight screen, reporting to no one.
    void handleRightItemClickEvent();

protected:
    QList<Row> createDataList() const override;
    void openRowWithTitle(const QString &title) override;
};
