// The task catalogue: a column of task categories on the left and the
// selected category's tasks on the right, each with a switch that adds the
// task to the user's daily list (or takes it off). The own-task category
// ends with a row to write a new task. Each category's tasks are fetched
// once and then served from a cache until a child screen reports a change.
#pragma once

#include "app/screens/ReportingScreen.h"
#include "plans/Task.h"
#include "plans/TaskCategory.h"

#include "platform/ui/TableView.h"

#include <QMap>
#include "platform/ui/ImageView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

#include <QPointer>

class RenwuCategoryViewController : public ReportingScreen,
                                    public ReloadTheDataDelegate,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kCellHeight = 70;
    static constexpr qreal kCreateRowHeight = 64;
    static constexpr qreal kLeftViewWidth = 55;
    static constexpr qreal kCategoryHeight = 50;
    // Row parts, found by tag.
    enum Tag { CardTag = 10, PictureTag, TitleTag, PersonIconTag, PersonTextTag, SwitchTag, BottomLineTag, TopLineTag };
    static constexpr int kCreateButtonTag = 20;
    static inline const QString kOnTip = QStringLiteral("任务开启成功");
    static inline const QString kOffTip = QStringLiteral("任务已关闭");

    explicit RenwuCategoryViewController(QObject *parent = nullptr);
    ~RenwuCategoryViewController() override;

    void viewDidLoad() override;

    // A child saved something: the selected category is fetched again.
    bool reloadTheData(bool flag) override;

    const QList<TaskCategory> &taskCategories() const { return m_taskCategories; }
    int selectTaskCategory() const { return m_selectTaskCategory; }
    const QList<Task> &dataList() const { return m_dataList; }
    // The cached tasks of the category at a position, if fetched.
    std::optional<QList<Task>> cachedTasks(int position) const;
    ui::TableView *tableView() const { return m_tableView.data(); }
    ui::View *leftView() const { return m_leftView.data(); }
    ui::ImageView *leftIconImageView() const { return m_leftIconImageView.data(); }

    // Selects the category at a position, as a tap on its button does.
    void taskCategoriesClick(int position);

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void loadTaskCategories();
    void createPageLeftView();
    void loadData();
    void readData(int position);
    void reloadData();
    void cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell);
    void createRowContent(ui::TableViewCell *cell);
    void handleSwitchEvent(ui::Switch *sender);
    void setSelected(int position, int taskId, bool selected);
    void handleButtonEvent();
    void openTask(const Task &task);

    QList<TaskCategory> m_taskCategories;
    int m_selectTaskCategory = 0;
    bool m_isDefine = false;
    QList<Task> m_dataList;
    QMap<int, QList<Task>> m_dataLists;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_leftView;
    QPointer<ui::ImageView> m_leftIconImageView;
};
