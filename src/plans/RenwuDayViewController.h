// One past day of a plan, read only: the day's tasks in their three groups
// (important, daily, custom) with the result the user gave each, shown as
// zero to three stars.
#pragma once

#include "plans/TaskState.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"

#include <QPointer>
#include <QVariantMap>

class RenwuDayViewController : public RootViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kHeaderHeight = 36;
    static constexpr qreal kRowHeight = 70;
    enum Tag { CardTag = 10, PictureTag, TitleTag, SummaryTag, StarsTag, Star1Tag, Star2Tag, Star3Tag, LineTag };

    explicit RenwuDayViewController(QObject *parent = nullptr);
    ~RenwuDayViewController() override;

    // The day, "yyyy-MM-dd", sent as it is.
    const QString &datetime() const { return m_datetime; }
    void setDatetime(const QString &datetime) { m_datetime = datetime; }

    void viewDidLoad() override;

    // One header ("title", "color", "cellTitleColor", "cellOtherColor",
    // "cellWanchengColor") and one list of tasks per non-empty group.
    const QList<QVariantMap> &titleList() const { return m_titleList; }
    const QList<QList<TaskState>> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView.data(); }

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void createDataList();
    void cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell);

    QString m_datetime;
    QList<QVariantMap> m_titleList;
    QList<QList<TaskState>> m_dataList;
    QPointer<ui::TableView> m_tableView;
};
