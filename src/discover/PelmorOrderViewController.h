// The orders of the phone number the inquiry was given (订单查询), in the
// shop server's order: each a card with the order number and time, the
// product, the receiver, the total and the state. Its back item returns to
// the product page, however the list was reached.
#pragma once

#include "discover/PelmorOrderInfo.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"

#include <QPointer>

class PelmorOrderViewController : public RootViewController,
                                  public RootViewDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("订单查询");
    enum CardTag {
        CardTag = 10,
        NumberTag = 11,
        TimeTag = 12,
        ProductTag = 13,
        ReceiverTag = 14,
        TotalTag = 15,
        StateTag = 16,
        LineTag = 17
    };

    explicit PelmorOrderViewController(QObject *parent = nullptr);
    ~PelmorOrderViewController() override;

    void viewDidLoad() override;
    // Back to the product page below on the stack.
    bool handleLeftItemClickEvent(QObject *sender) override;

    // The receiver line of a card: "name，phone，address", the notes and the
    // shipping information when the order has them.
    static QString receiverText(const PelmorOrderInfo &order);
    static qreal heightWithPost(const PelmorOrderInfo &order);

    const QList<PelmorOrderInfo> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView; }

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void loadData();
    void drawCard(ui::TableViewCell *cell, const PelmorOrderInfo &order);

    QPointer<ui::TableView> m_tableView;
    QList<PelmorOrderInfo> m_dataList;
};
