// The page of one library task: a header with its picture, name and
// participants, its video, key points and details (HTML without scripts),
// and the users who carried it out with their results. A task with
// reminder times offers "提醒设置", which edits this page's own task.
#pragma once

#include "plans/ExecuteTask.h"
#include "app/screens/ReportingScreen.h"
#include "plans/Task.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"

#include <QPointer>

#include <memory>

class RenwuDetailViewController : public ReportingScreen,
                                  public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    static inline const QString kClockTitle = QStringLiteral("提醒设置");

    explicit RenwuDetailViewController(QObject *parent = nullptr);
    ~RenwuDetailViewController() override;

    int thisId() const { return m_thisId; }
    void setThisId(int id) { m_thisId = id; }

    void viewDidLoad() override;

    // The reminder editor saved: the opener hears it when this page is left.
    bool reloadTheData(bool flag) override;

    // The fetched task, shared with the reminder editor; null before.
    std::shared_ptr<Task> task() const { return m_task; }
    const QList<ExecuteTask> &executeTasks() const { return m_executeTasks; }
    ui::ScrollView *scrollView() const { return m_scrollView.data(); }
    ui::View *contentView() const { return m_contentView.data(); }
    ui::View *joinUserView() const { return m_joinUserView.data(); }
    ui::WebView *detailsWebView() const { return m_detailsWebView.data(); }

    // Opens the reminder editor, as the bar item does.
    void handleRightItemClickEvent();

private:
    void getData();
    void createPageContent();
    qreal addVideo(qreal y, qreal width);
    qreal addHighlights(qreal y, qreal width);
    void addJoinUsers(qreal y, qreal width);
    void webViewDidFinishLoad(qreal height);
    void handleFaceClickEvent(int index);
    void fitContent(qreal height);

    int m_thisId = 0;
    std::shared_ptr<Task> m_task;
    QList<ExecuteTask> m_executeTasks;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_contentView;
    QPointer<ui::View> m_joinUserView;
    QPointer<ui::WebView> m_detailsWebView;
    QPointer<ui::View> m_detailsLine;
};
