// The weight history: the user's recorded days page by page, newest as the
// server orders them, each with its date and weight. A row opens the
// record-a-weight screen on its day; "记录体重" opens it for a new day. A
// save there reloads the list from page 1.
#pragma once

#include "body/BodyHistoryList.h"
#include "body/WeightChart.h"

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

class MyWeightListViewController : public RootViewController,
                                   public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("体重");
    // Tags within a row's band.
    enum Tag { DateTag = 11, WeightTag = 12, UnitTag = 13, TopLineTag = 14 };

    explicit MyWeightListViewController(QObject *parent = nullptr);
    ~MyWeightListViewController() override;

    void viewDidLoad() override;

    // A weight was saved on the record-a-weight screen: page 1 again.
    bool reloadThePage(bool flag) override;
    // "记录体重": a new day, reporting back here.
    void handleRightItemClickEvent();

    const PagedList<WeightChart> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const WeightChart &item, const ui::IndexPath &indexPath);
    void openItem(const WeightChart &item, const ui::IndexPath &indexPath);

    BodyHistoryList<WeightChart> m_list;
};
