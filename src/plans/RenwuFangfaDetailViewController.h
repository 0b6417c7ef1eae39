// One weight-loss method in full: picture, name, length and users, three
// star ratings, pros and cons, the HTML introduction and the preview days.
// In choosing mode its bottom button starts a plan of the method today or
// tomorrow (asking first to give up a running plan) and then rebuilds the
// app around the new plan; in view-only mode it only shows. Both modes share
// a picture of the page.
#pragma once

#include "plans/FitnessWay.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

#include <QImage>
#include <QPointer>

#include <optional>

class RenwuFangfaDetailViewController : public RootViewController
{
    Q_OBJECT
public:
    static constexpr int kStartAlertTag = 1000;
    static constexpr int kGiveUpAlertTag = 2000;
    static constexpr qreal kBottomHeight = 49;
    static inline const QString kStartTitle = QStringLiteral("我要使用此计划");
    static inline const QString kStartedTitle = QStringLiteral("计划已开始");
    static inline const QString kGiveUpQuestion = QStringLiteral("你要放弃原计划制定新计划吗？");
    static inline const QString kStartedNotice = QStringLiteral("计划已开始，稍后会在首页显示。");

    explicit RenwuFangfaDetailViewController(QObject *parent = nullptr);
    ~RenwuFangfaDetailViewController() override;

    int thisId() const { return m_thisId; }
    void setThisId(int id) { m_thisId = id; }
    // View-only: no bottom bar, no start.
    bool isChaKan() const { return m_isChaKan; }
    void setIsChaKan(bool chaKan) { m_isChaKan = chaKan; }
    // A plan runs: starting asks first whether to give it up.
    bool haveFitnessWay() const { return m_haveFitnessWay; }
    void setHaveFitnessWay(bool have) { m_haveFitnessWay = have; }

    void viewDidLoad() override;

    const std::optional<FitnessWay> &fitnessWay() const { return m_fitnessWay; }
    ui::ScrollView *scrollView() const { return m_scrollView.data(); }
    ui::View *contentView() const { return m_contentView.data(); }
    ui::View *previewTasksView() const { return m_previewTasksView.data(); }
    ui::WebView *webView() const { return m_webView.data(); }
    ui::Button *startButton() const { return m_startButton.data(); }
    // The plan was started on the server from this page.
    bool started() const { return m_started; }

    // The start button, the alerts' answers, the share item.
    void handleButtonClickEvent();
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;
    void handleRightItemClickEvent();
    // The picture shared: the whole page; empty before it exists.
    QImage sharePicture() const;

    // A refresh after a start that failed is no failure of the start.
    void handleError(const net::Error &error) override;

private:
    void getData();
    void createPageContent();
    qreal addHeader(qreal y, qreal width);
    qreal addProsAndCons(qreal y, qreal width);
    qreal addIntroduction(qreal y, qreal width);
    qreal addPreview(qreal y, qreal width);
    void createBottom(qreal top, qreal width);
    void webViewDidFinishLoad(qreal height);
    void checkFitnessWay();
    void startFitnessWayWithAddDays(int addDays);
    void planStarted();
    void showAsStarted();

    int m_thisId = 0;
    bool m_isChaKan = false;
    bool m_haveFitnessWay = false;
    bool m_showChooseFitnessWayLogged = false;
    bool m_started = false;
    bool m_refreshingAfterStart = false;
    std::optional<FitnessWay> m_fitnessWay;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_contentView;
    QPointer<ui::View> m_previewTasksView;
    QPointer<ui::WebView> m_webView;
    QPointer<ui::View> m_introductionLine;
    // The introduction's height as last reported (0 before its page is in).
    qreal m_introductionHeight = 0;
    QPointer<ui::Button> m_startButton;
};
