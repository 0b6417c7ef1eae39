// The task home, root screen of the first tab (减肥): the latest weight and
// days kept, the running plan with its stage, day and next task (or the
// invitation to pick one), the day's calories with the deficit, basal
// metabolism and fat-burning heart rate, the shortcut bars and, for a woman,
// the cycle card. It rebuilds on an appearance after every tab was marked
// for refresh (its read-once flag, tab 0), offers the passcode lock on the
// first appearance after start, and opens most screens of the plans.
#pragma once

#include "plans/IndexInfo.h"

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewDelegate.h"
#include "app/screens/TabRootViewController.h"

#include <QPointer>

#include <array>
#include <optional>

class ZDProgressView;

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
} // namespace ui

class RenwuDefaultViewController : public TabRootViewController,
                                   public RootViewDelegate,
                                   public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 0;
    // The rating prompt's alert.
    static constexpr int kRatingAlertTag = 1000;
    // Experience from which the rating prompt is offered.
    static constexpr int kRatingExp = 11;

    explicit RenwuDefaultViewController(QObject *parent = nullptr);
    ~RenwuDefaultViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // After a successful foreground refresh: rebuilds when the refresh
    // marked the tabs, then may ask for a rating.
    bool appWillEnterForegroundNotificationMethod() override;
    // The invite share (the left item replaces the back item here).
    bool handleLeftItemClickEvent(QObject *sender) override;
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    // YES: new figures from the server and a redraw.
    bool reloadTheData(bool flag) override;
    // YES: a redraw from the figures held.
    bool reloadThePage(bool flag) override;

    // ---- What the page shows (for its tests) ------------------------------
    bool haveFitnessWay() const { return m_haveFitnessWay; }
    const std::optional<IndexInfo> &indexInfo() const { return m_indexInfo; }
    ui::ScrollView *rootScrollView() const { return m_rootScrollView; }
    ui::Button *banner() const { return m_banner; }
    ui::View *planView() const { return m_fitnessWayView; }
    ui::View *selectView() const { return m_fitnessWaySelectView; }
    ui::View *cycleCard() const { return m_mcRootView; }
    // The bar's menu button (only when logged in at load).
    ui::Button *menuButton() const { return m_menuButton; }

    // ---- The controls' operations -------------------------------------------
    void quxian();
    void recordWeight();
    void executeTask();
    void fitnessWayShow();
    void fitnessWayChange();
    void fitnessWayHistory();
    void taskPreview();
    void calorieCalculator();
    void historyRecord();
    void foodBank();
    void fitnessTools();
    void emergencyNotice();
    void mcHelperOpenButtonClick();
    void loginButtonClick();
    void fitnessWayEndWithAuto(bool automatic);
    void fitnessWayNeedGoods();
    // The plan menu at the bar button: change, give up or review plans.
    void showMenu(ui::Button *anchor);
    void pushMenuItem(const QString &title);
    // The menu's items for the plan state, in order.
    QStringList menuTitles() const;

protected:
    void createContent() override;

private:
    void checkLockscreen();
    void installBarItems();
    void luckyTips();
    void scrollViewDidScroll();
    void handleUserState();
    void loadData();
    void showPage();

    void createPageContent();
    qreal createTopArea(qreal y);
    qreal createPlanPanel(qreal y);
    void createPlanCard(ui::View *panel);
    void createInvitation(ui::View *panel);
    qreal createBar(qreal y, const std::array<QString, 3> &titles, const std::array<std::function<void()>, 3> &actions,
                    ui::Button **middle = nullptr);
    qreal createDietPanel(qreal y);
    qreal createCycleCard(qreal y);
    void createBanner();

    void updatePageContent();
    void updateWeightLines();
    void updatePlanPanel();
    void updateTaskRow();
    void updateDietPanel();
    void updateCycleCard();
    void updateProgress(float share);
    void slideProgress();

    void showRatingPrompt();

    bool m_haveFitnessWay = false;
    // The progress fill slides towards the share of today's tasks done.
    static constexpr float kProgressStep = 0.01f;
    float m_progressTarget = 0;
    bool m_progressSliding = false;
    std::optional<IndexInfo> m_indexInfo;
    qreal m_cycleCardHeight = 0;

    QPointer<ui::Button> m_menuButton;
    QPointer<ui::ScrollView> m_rootScrollView;
    QPointer<ui::View> m_contentView;
    QPointer<ui::Button> m_banner;
    std::array<QPointer<ui::Label>, 4> m_luckyLabels;
    QPointer<ui::Label> m_newestWeightLabel;
    QPointer<ui::Label> m_jianchiTianshuLabel;
    QPointer<ui::View> m_fitnessWaySelectView;
    QPointer<ui::View> m_fitnessWayView;
    QPointer<ui::Button> m_fitnessWayImageButton;
    QPointer<ui::Label> m_fitnessWayTitleLabel;
    QPointer<ui::Label> m_fitnessWayJieDuanLabel;
    QPointer<ui::ImageView> m_nextTaskImageView;
    QPointer<ui::Label> m_nextTaskTipsLabel;
    QPointer<ui::Label> m_nextTaskLabel;
    QPointer<ui::Button> m_zhixingButton;
    QPointer<ZDProgressView> m_zdProgressView;
    QPointer<ui::View> m_successTaskView;
    QPointer<ui::ImageView> m_successTaskImageView;
    QPointer<ui::Button> m_fitnessWayChooseButton;
    QPointer<ui::Label> m_kuikongLabel;
    QPointer<ui::Label> m_foodHeatLabel;
    QPointer<ui::Label> m_sportHeatLabel;
    QPointer<ui::Label> m_bmrLabel;
    QPointer<ui::View> m_mcRootView;
    QPointer<ui::Button> m_mcHelperOpenButton;
    QPointer<ui::View> m_mcHelperView;
    QPointer<ui::Label> m_mcThisDateLabel;
    QPointer<ui::Label> m_mcNextDayLabel;
    QPointer<ui::View> m_mcJieduanView;
    QPointer<ui::ImageView> m_mcImageView;
    QPointer<ui::Label> m_mcJieduanLabel;
    QPointer<ui::Label> m_mcJieduanSummaryLabel;
};
