// The goods checklist of a plan run: the plan at the top, then its goods by
// category, each with a tick box. Ticking asks first and marks the good
// ready on the server; unticking unmarks it at once. A box changes only
// after the server has accepted the change.
#pragma once

#include "plans/FitnessWayGoods.h"

#include "app/records/UserFitnessWay.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

#include <QPointer>

#include <optional>

class FitnessWayNeedGoodsViewController : public RootViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kSectionHeight = 30;
    static constexpr qreal kHeaderHeight = 44;
    static constexpr int kCheckAlertTag = 1000;
    static constexpr int kCheckButtonTag = 30;
    static inline const QString kCheckQuestion = QStringLiteral("你确定已经准备了此物品吗？");

    explicit FitnessWayNeedGoodsViewController(QObject *parent = nullptr);
    ~FitnessWayNeedGoodsViewController() override;

    const UserFitnessWay &userFitnessWay() const { return m_userFitnessWay; }
    void setUserFitnessWay(const UserFitnessWay &plan) { m_userFitnessWay = plan; }

    void viewDidLoad() override;

    const FitnessWayGoods &fitnessWayGoods() const { return m_fitnessWayGoods; }
    ui::TableView *tableView() const { return m_tableView.data(); }
    // The tick box of a row in sight, else null.
    ui::Button *checkButtonAt(const ui::IndexPath &indexPath) const;

    // A tick box was tapped.
    void checkFitnessWayGoods(ui::Button *button);
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void addPlanHeader();
    void loadData();
    void checkGoods();
    void noCheckGoods();
    void changeGoods(bool ready);
    std::optional<FitnessWayGoodsSingle> checkedGood() const;
    static qreal summaryHeight(const QString &summary);

    UserFitnessWay m_userFitnessWay;
    FitnessWayGoods m_fitnessWayGoods;
    QPointer<ui::TableView> m_tableView;
    ui::IndexPath m_checkIndexPath;
    QPointer<ui::Button> m_checkButton;
};
