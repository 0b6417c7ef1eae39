// The tasks of the current plan day (or of tomorrow, before the plan's first
// day) in their groups: a time line marks each task's reminder, stars its
// result; a swipe opens the result buttons, a tap the task page, and the
// last row adds tasks. The opener hears on leaving whether anything changed.
#pragma once

#include "app/screens/ReportingScreen.h"
#include "plans/TaskState.h"

#include "app/widgets/TableViewCellCustom.h"

#include "platform/ui/TableView.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class RenwuViewController : public ReportingScreen,
                            public ReloadTheDataDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public TableViewCellCustomDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kSectionHeight = 36;
    static constexpr qreal kCellHeight = 70;
    static constexpr qreal kEndCellHeight = 80;
    static constexpr qreal kMenuWidth = 210;
    static constexpr int kCellRootViewTag = 1;
    static constexpr int kCellMenuViewTag = 2;
    static constexpr int kAddButtonTag = 11;
    // The result buttons ("完美", "一般", "很差") and their check marks.
    static constexpr int kPerfectButtonTag = 20;
    static constexpr int kCheckMarkTag = 10000;
    enum Tag {
        TimeLineTag = 10,
        DotTag,
        ClockTag,
        ClockTimeTag,
        DoneTag,
        WarningTag,
        PictureTag,
        TitleTag,
        SummaryTag,
        StarsTag,
        Star1Tag,
        Star2Tag,
        Star3Tag,
        ArrowTag,
        LineTag
    };
    // What the time line shows for a task.
    enum class Marker { Dot, Done, Clock, ClockOn, Warning };

    explicit RenwuViewController(QObject *parent = nullptr);
    ~RenwuViewController() override;

    void viewDidLoad() override;

    // The task's marker and the reminder time shown with it (empty when
    // none): today's list weighs the result and the times left today,
    // tomorrow's only tomorrow's first time.
    static Marker markerForTask(const TaskState &task, bool tomorrow, const QDateTime &now, QString *time = nullptr);

    // YES: reload from the server; reloadThePage YES: redraw what is held.
    bool reloadTheData(bool flag) override;
    bool reloadThePage(bool flag) override;

    // The groups shown ("title", "color", "cellTitleColor", "cellOtherColor",
    // "cellWanchengColor") and their tasks, shared with the task page.
    const QList<QVariantMap> &titleList() const { return m_titleList; }
    const QList<QList<std::shared_ptr<TaskState>>> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView.data(); }
    TableViewCellCustom *activeCell() const { return m_activeCell.data(); }
    bool tableViewIsEditing() const { return m_tableViewIsEditing; }
    ui::IndexPath editingIndexPath() const { return {m_editingSection, m_editingRow}; }
    // The first-use tip's dimmed parts while it is shown.
    ui::View *rookieTipsTopView() const { return m_rookieTipsTopView.data(); }
    ui::View *rookieTipsBottomView() const { return m_rookieTipsBottomView.data(); }

    // A result button of the open row (tag 20, 21 or 22).
    void rightMenuButtonClick(int tag);
    // The last row's button: the task catalogue.
    void addTask();
    // Ends the tip for good.
    void handleTips1ClickEvent();

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    ui::IndexPath tableViewWillSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void scrollViewDidScroll(ui::ScrollView *scrollView) override;

    void tableMenuWillShowInCell(TableViewCellCustom *cell) override;
    void tableMenuDidShowInCell(TableViewCellCustom *cell) override;
    void tableMenuDidHideInCell(TableViewCellCustom *cell) override;
    void tableMenuHideActiveMenu(bool flag) override;

private:
    void loadData();
    void fillData(const TaskState::DayGroups &day);
    void loadTimeline(const std::shared_ptr<TaskState> &task);
    bool isTomorrow() const;
    ui::TableViewCell *endCell(ui::TableView *tableView);
    void cellContentWithIndexPath(const ui::IndexPath &indexPath, TableViewCellCustom *cell);
    void drawMenu(TableViewCellCustom *cell, int rank);
    void drawFace(ui::View *face, const TaskState &task, const QVariantMap &group, bool lastInGroup);
    void drawMarker(ui::View *face, const TaskState &task, const QColor &otherColor);
    void clearEditingRecord();
    void considerTips();
    void rookieTips1();
    void removeTips();
    static void zuohuaWithImageView(ui::View *hand, const QRectF &start);
    QWidget *tipHost();

    QList<QVariantMap> m_titleList;
    QList<QList<std::shared_ptr<TaskState>>> m_dataList;
    QPointer<ui::TableView> m_tableView;
    QPointer<TableViewCellCustom> m_activeCell;
    bool m_tableViewIsEditing = false;
    int m_editingSection = -1;
    int m_editingRow = -1;
    int m_selectTaskRank = 0;
    QPointer<ui::View> m_rookieTipsRootView;
    QPointer<ui::View> m_rookieTipsTopView;
    QPointer<ui::View> m_rookieTipsBottomView;
};
