// Every task the server offers the user in one list, each with its on/off
// switch, its summary and a one-line summary of its reminder, ending with a
// row that creates an own task. A task opens the own-task editor or, for a
// catalogue task, its read-only page.
#pragma once

#include "app/screens/ReportingScreen.h"
#include "plans/Task.h"

#include "platform/ui/TableView.h"

#include <QPointer>

namespace ui {
class Switch;
}

class RenwuManageViewController : public ReportingScreen,
                                  public ReloadTheDataDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kCellHeight = 100;
    static constexpr qreal kButtonRowHeight = 64;
    enum Tag {
        PanelTag = 10,
        PictureTag,
        TitleTag,
        SummaryTag,
        SwitchTag,
        ClockTag,
        TopLineTag,
        BottomLineTag,
        ClockLineTag
    };
    static inline const QString kNoClock = QStringLiteral("未开启Zelvara提醒");
    static inline const QString kNotSelected = QStringLiteral("未启用此任务");

    explicit RenwuManageViewController(QObject *parent = nullptr);
    ~RenwuManageViewController() override;

    // The reminder summary: the day part ("每天", "工作日", ...) and each time
    // of the JSON times text; "不提醒" when no day is set.
    static QString getTaskClockToString(const QString &weeks, const QString &clockDetails);
    // The text of a task row's reminder label.
    static QString clockTextForTask(const Task &task);

    void viewDidLoad() override;
    // YES from a child: something changed, the list is asked again.
    bool reloadTheData(bool flag) override;

    const QList<Task> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView.data(); }

    // The switch of a row changed; the "创建新任务" button.
    void handleSwitchEvent(ui::Switch *control);
    void handleButtonEvent();

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void createDataList();
    void cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell);
    void fillButtonRow(ui::TableViewCell *cell);
    void setSelected(int taskId, bool selected);

    QList<Task> m_dataList;
    QPointer<ui::TableView> m_tableView;
};
