// The page of one task of the day: its header, video, key points,
// description (HTML without scripts) and participants, with a bottom bar
// that slides up the result panel ("完美", "一般", "很差") and, once the task
// has a result, a button to write a feeling about it. On leaving it tells
// the list whether to reload (reloadTheData) or only redraw (reloadThePage).
#pragma once

#include "plans/ExecuteTask.h"
#include "plans/Task.h"
#include "plans/TaskState.h"

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/DelegatePointer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

#include <QPointer>

#include <memory>

class RenwuShowViewController : public RootViewController,
                                public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kBottomViewHeight = 49;
    static constexpr qreal kChooseResultViewHeight = 120;
    static constexpr qreal kWriteWeiboButtonHeight = 50;
    static inline const QString kClockTitle = QStringLiteral("提醒设置");

    explicit RenwuShowViewController(QObject *parent = nullptr);
    ~RenwuShowViewController() override;

    int thisId() const { return m_thisId; }
    void setThisId(int id) { m_thisId = id; }
    int rank() const { return m_rank; }
    void setRank(int rank) { m_rank = rank; }
    // The list's row: a saved result is written into it.
    std::shared_ptr<TaskState> taskState() const { return m_taskState; }
    void setTaskState(std::shared_ptr<TaskState> state) { m_taskState = std::move(state); }
    // The list; a destroyed one is never called.
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

    bool backRefresh() const { return m_backRefresh; }
    bool backRefreshPage() const { return m_backRefreshPage; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    bool handleLeftItemClickEvent(QObject *sender) override;
    // A child saved something (the reminder editor, the composer).
    bool reloadTheData(bool flag) override;

    std::shared_ptr<Task> task() const { return m_task; }
    const QList<ExecuteTask> &executeTasks() const { return m_executeTasks; }
    ui::ScrollView *scrollView() const { return m_scrollView.data(); }
    ui::View *contentView() const { return m_contentView.data(); }
    ui::View *joinUserView() const { return m_joinUserView.data(); }
    ui::WebView *detailsWebView() const { return m_detailsWebView.data(); }
    ui::View *chooseResultView() const { return m_chooseResultView.data(); }
    ui::Button *showChooseResultButton() const { return m_showChooseResultButton.data(); }
    ui::Button *writeWeiboButton() const { return m_writeWeiboButton.data(); }
    // The panel's result button for a rank (3 perfect, 2 normal, 1 bad).
    ui::Button *resultButton(int rank) const;
    bool chooseResultViewShow() const { return m_chooseResultViewShow; }

    // The bottom bar: opens or closes the panel.
    void showChooseResult();
    // A result button of the panel: saves its rank for today.
    void zuoTask(int rank);
    // The write button: the composer, with the plan's and the task's topics.
    void writeWeibo();
    // "提醒设置": the task's reminder settings.
    void handleRightItemClickEvent();
    // The default topic of a feeling: plan and task topic joined by a blank,
    // else whichever there is; none without either.
    static std::optional<QString> defaultTopic(const QString &planTopic, const std::optional<QString> &taskTopic);
    // The bar's title for a rank.
    static QString bottomTitle(int rank);

private:
    void getData();
    void createPageContent();
    qreal addVideo(qreal y, qreal width);
    void addJoinUsers(qreal y, qreal width);
    void webViewDidFinishLoad(qreal height);
    void fitContent(qreal height);
    void createWriteButton();
    void createChooseResultView();
    void createBottom();
    void markSelectedResult();
    void showChooseResultView();
    void hideChooseResultView();
    void showWriteWeiboButton();
    void handleFaceClickEvent(int index);
    void reportToOpener();

    int m_thisId = 0;
    int m_rank = 0;
    int m_tempRank = 0;
    std::shared_ptr<TaskState> m_taskState;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    bool m_backRefresh = false;
    bool m_backRefreshPage = false;
    bool m_chooseResultViewShow = false;
    bool m_doTaskLogged = false;
    std::shared_ptr<Task> m_task;
    QList<ExecuteTask> m_executeTasks;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_contentView;
    QPointer<ui::View> m_joinUserView;
    QPointer<ui::WebView> m_detailsWebView;
    QPointer<ui::View> m_detailsLine;
    QPointer<ui::View> m_chooseResultView;
    QPointer<ui::Button> m_showChooseResultButton;
    QPointer<ui::Button> m_writeWeiboButton;
};
