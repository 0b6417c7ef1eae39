// The calorie diary of one day: the footer of budget, intake, burn and
// deficit, and the four meal groups and the sport group with their entries.
// Without a day it shows today and its title menu moves among today,
// yesterday and the day before; with a day ("yyyy-MM-dd") it shows that day
// and offers a share. Changes made in the screens it opens come back as
// reloadTheData and are passed on to its own opener when it is left.
#pragma once

#include "diary/CalRecord.h"
#include "diary/DayMenu.h"

#include "app/screens/ListTop.h"
#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/TableView.h"

#include <QPointer>

namespace ui {
class Label;
}

class CalorieCalculatorViewController : public RootViewController,
                                        public ReloadTheDataDelegate,
                                        public RootViewDelegate,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kSectionHeight = 54;
    static constexpr qreal kCellHeight = 44;
    static constexpr qreal kFooterHeight = 49;
    // Tags of a row's parts.
    enum RowTag { ContainerTag = 10, NameTag = 11, AmountTag = 12, ArrowTag = 13, LineTag = 14 };

    explicit CalorieCalculatorViewController(QObject *parent = nullptr);
    ~CalorieCalculatorViewController() override;

    // nil: today mode; "yyyy-MM-dd": that past day.
    QString dateTime() const { return m_dateTime; }
    void setDateTime(const QString &dateTime);
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    bool backRefresh() const { return m_backRefresh; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // A child changed the diary: note it and load the day again.
    bool reloadTheData(bool flag) override;
    bool handleLeftItemClickEvent(QObject *sender) override;

    // The day menu: 0 today, 1 yesterday, other the day before (calendar days).
    void didSelectItemAtIndex(int index);
    void share();
    // A group header's add button: a meal (0 to 3) or sport (4).
    void handleMenuButtonClickEvent(int group);
    void handleRightItemClickEvent();

    // The day request for `dateTime` (today's when none yet).
    void loadData();

    // What is shown.
    DayMenu *navMenu() const { return m_navMenu.data(); }
    ui::TableView *tableView() const { return m_tableView.data(); }
    const std::optional<CalRecordDay> &day() const { return m_day; }
    QStringList footerTexts() const;
    QString groupCalorieText(int group) const;

    // ---- The table ----------------------------------------------------------
    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void createFooter();
    void createShareButton();
    void showDay(const CalRecordDay &day);
    void tellOpener();
    void push(ui::ViewController *screen, const QString &title);

    QString m_dateTime;
    bool m_pastDay = false;
    bool m_backRefresh = false;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    QPointer<DayMenu> m_navMenu;
    ListTop m_top;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Label> m_zongHeatLabel, m_foodLabel, m_sportLabel, m_kuikongLabel;
    std::optional<CalRecordDay> m_day;
};
