// The method categories: the server's titled groups of weight-loss method
// categories as table sections, each category a row with its picture, name,
// number of methods and description, opening the method chooser of that
// category. The first visit shows a one-time tip over the whole window.
#pragma once

#include "plans/FitnessWayCategories.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QPointer>

class RenwuFangfaCategoriesViewController : public RootViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 60;
    static constexpr qreal kHeaderHeight = 44;
    enum Tag { CardTag = 10, PictureTag, NameTag, CountTag, ContentTag, DisclosureTag, LineTag };
    static inline const QString kTipText
        = QStringLiteral("亲，我为您准备了很多目前最流行的减肥方法哦，快看看哪个最适合你吧！");

    explicit RenwuFangfaCategoriesViewController(QObject *parent = nullptr);
    ~RenwuFangfaCategoriesViewController() override;

    bool haveFitnessWay() const { return m_haveFitnessWay; }
    void setHaveFitnessWay(bool have) { m_haveFitnessWay = have; }
    // View-only mode: no tip; handed on to the chooser.
    bool isChaKan() const { return m_isChaKan; }
    void setIsChaKan(bool chaKan) { m_isChaKan = chaKan; }

    void viewDidLoad() override;

    const QList<FitnessWayCategories> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView.data(); }
    // The tip's overlay while it is shown.
    ui::View *rookieTipsRootView() const { return m_rookieTipsRootView.data(); }
    // Dismisses the tip for good, as a tap on it does.
    void handleTips1ClickEvent();

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void getData();
    void cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell);
    void rookieTips1();
    QWidget *tipHost();

    QList<FitnessWayCategories> m_dataList;
    bool m_haveFitnessWay = false;
    bool m_isChaKan = false;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_rookieTipsRootView;
};
