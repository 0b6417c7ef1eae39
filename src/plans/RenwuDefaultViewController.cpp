/*
 * Runs the home screen of the plan tab: it picks what to show, loads the figures and opens the
 * other screens. handleUserState() compares the user's plan with today's date; a plan that ended
 * unfinished leads to its summary, and the other cases go through loadData() to showPage().
 * m_haveFitnessWay, set on that path, later decides the menu entries, the task preview and what
 * the method chooser is told. Screens that need an account ask checkLogin() first. On return to
 * the foreground the lock check runs again and the rating prompt may follow.
 */
#include "plans/RenwuDefaultViewController.h"

#include "plans/HomeFigures.h"
#include "plans/HomeRoutes.h"
#include "plans/RenwuAllZhouqiViewController.h"
#include "plans/RenwuFangfaCategoriesViewController.h"
#include "plans/RenwuZhouqiEndViewController.h"

#include "body/MCConfigViewController.h"
#include "body/QuxianViewController.h"
#include "body/RenwuRecordWeightViewController.h"
#include "body/WeightRankViewController.h"
#include "diary/DayMenu.h" // before the calculator, whose header needs it whole
#include "diary/CalorieCalculatorViewController.h"
#include "diary/FindFoodViewController.h"
#include "diary/FoodHistoryRecordViewController.h"
#include "discover/ToolsViewController.h"

#include "app/records/UserState.h"
#include "app/screens/AppShell.h"
#include "app/screens/EmergencyNoticeViewController.h"
#include "app/server/StaticData.h"
#include "app/store/SaveData.h"
#include "app/util/StoreLinks.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "services/Analytics.h"
#include "services/Services.h"

#include "platform/sys/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupMenu.h"

RenwuDefaultViewController::RenwuDefaultViewController(QObject *parent) : TabRootViewController(kTabIndex, parent) { }

RenwuDefaultViewController::~RenwuDefaultViewController() = default;

void RenwuDefaultViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
    installBarItems();
    luckyTips();
}

// Also called by hand when the app returns to the foreground, so the lock check covers that case
// as well.
void RenwuDefaultViewController::viewWillAppear(bool animated)
{
    TabRootViewController::viewWillAppear(animated);
    checkLockscreen();
}

void RenwuDefaultViewController::checkLockscreen()
{
    // Without a current shell the check is skipped.
    if (AppShell *shell = AppShell::current())
        shell->checkLockscreen(this);
}

void RenwuDefaultViewController::installBarItems()
{
    CustomBarItem *invite = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("邀请好友"),
                                                                       Qt::white, 14, CustomBarItem::ItemTypeLeft);
    invite->setOffset(5);
    invite->addTarget(this, [this] { handleLeftItemClickEvent(this); });
    // The invitation stays available without a user; the plan menu on the right needs one.
    if (!userState())
        return;
    CustomBarItem *menu = NavigationItemCustomItem::setItemWithImage(navigationItem(), QStringLiteral("nav_menu"),
                                                                     QSizeF(22, 20), CustomBarItem::ItemTypeRight);
    menu->setOffset(5);
    // Kept so that showMenu() can place the popup under this button.
    m_menuButton = menu->contentBarItem();
    menu->addTarget(this, [this] { showMenu(m_menuButton); });
}

// ---- Loading --------------------------------------------------------------

void RenwuDefaultViewController::createContent()
{
    handleUserState();
}

// Clears the flag first, so only a running plan leaves it true. A plan that ended unfinished
// returns before loadData(): its summary is pushed and no figures are requested.
void RenwuDefaultViewController::handleUserState()
{
    m_haveFitnessWay = false;
    switch (HomeFigures::planStatus(userState(), sys::Clock::today())) {
    case HomeFigures::PlanStatus::EndedUnfinished:
        fitnessWayEndWithAuto(true);
        return;
    case HomeFigures::PlanStatus::Running:
        m_haveFitnessWay = true;
        break;
    case HomeFigures::PlanStatus::None:
    case HomeFigures::PlanStatus::EndedFinished:
        break;
    }
    loadData();
}

// Without a user there is nothing to request, so the page is shown at once. Otherwise it waits for
// the answer, and m_indexInfo is stored before showPage() so that the page is built from the new
// figures.
void RenwuDefaultViewController::loadData()
{
    if (!userState()) {
        showPage();
        return;
    }
    request(&IndexInfo::getWithParameters, {}, [this](const IndexInfo &info) {
        m_indexInfo = info;
        showPage();
    });
}

// The scroll view tells whether the page exists: the first call builds it and later ones refresh
// it in place.
void RenwuDefaultViewController::showPage()
{
    if (!m_rootScrollView)
        createPageContent();
    else
        updatePageContent();
}

// Fetches the figures again, unlike reloadThePage(), which redraws with those already held. The
// return value is true whatever the flag.
bool RenwuDefaultViewController::reloadTheData(bool flag)
{
    if (flag)
        loadData();
    return true;
}

bool RenwuDefaultViewController::reloadThePage(bool flag)
{
    // Before the first showPage() there is no page to refresh, and the call does nothing.
    if (flag && m_rootScrollView)
        updatePageContent();
    return true;
}

// ---- Navigation -----------------------------------------------------------

bool RenwuDefaultViewController::handleLeftItemClickEvent(QObject *)
{
    WeightRankViewController::presentInvitation(this);
    return true;
}

void RenwuDefaultViewController::quxian()
{
    if (checkLogin())
        pushScreen(new QuxianViewController, QStringLiteral("曲线"));
}

void RenwuDefaultViewController::recordWeight()
{
    if (!checkLogin())
        return;
    auto *screen = new RenwuRecordWeightViewController;
    // Registers this home as the reload delegate, so that the weight screen can ask it to refresh.
    screen->setDelegateReload(this);
    pushScreen(screen, QStringLiteral("记录体重"));
}

// Day 0 means the plan has not begun, so the title speaks of tomorrow's tasks. The same title is
// used without a user.
void RenwuDefaultViewController::executeTask()
{
    const bool started = userState() && userState()->userFitnessWay().thisDay() != 0;
    pushScreen(HomeRoutes::dayTasks(this), started ? QStringLiteral("今日任务") : QStringLiteral("明日任务"));
}

void RenwuDefaultViewController::fitnessWayShow()
{
    // Without a user the detail screen is opened with id 0.
    const int id = userState() ? userState()->userFitnessWay().fitnessWayId() : 0;
    pushScreen(HomeRoutes::methodDetail(id), QStringLiteral("详情"));
}

// Has no login check of its own. The chooser is told whether a plan is running, as this screen is
// used both to start a plan and to change one.
void RenwuDefaultViewController::fitnessWayChange()
{
    auto *screen = new RenwuFangfaCategoriesViewController;
    screen->setHaveFitnessWay(m_haveFitnessWay);
    pushScreen(screen, QStringLiteral("选择减肥方法"));
}

void RenwuDefaultViewController::fitnessWayHistory()
{
    if (checkLogin())
        pushScreen(new RenwuAllZhouqiViewController, QStringLiteral("执行过的减肥计划"));
}

// Relies on m_haveFitnessWay as handleUserState() last set it and does not compare the dates
// again.
void RenwuDefaultViewController::taskPreview()
{
    // The log-in offer comes first; without a plan the alert follows it.
    if (!checkLogin() || !m_haveFitnessWay) {
        (new ui::AlertView(QStringLiteral("需要先定制一个减肥计划。"), QString(), nullptr, QStringLiteral("关闭"), {}))
            ->show();
        return;
    }
    pushScreen(HomeRoutes::taskPreview(userState()->userFitnessWay().fitnessWayId()), QStringLiteral("任务预览"));
}

void RenwuDefaultViewController::calorieCalculator()
{
    if (!checkLogin())
        return;
    // Logged after the login check, so a tap that ends at the login offer is not counted.
    Services::analytics()->event(QStringLiteral("calorieCalculator"));
    auto *screen = new CalorieCalculatorViewController;
    screen->setDelegateReload(this);
    pushScreen(screen, QStringLiteral("记录"));
}

void RenwuDefaultViewController::historyRecord()
{
    if (checkLogin())
        pushScreen(new FoodHistoryRecordViewController, QStringLiteral("历史记录"));
}

void RenwuDefaultViewController::foodBank()
{
    pushScreen(new FindFoodViewController, QStringLiteral("食物库"));
}

void RenwuDefaultViewController::fitnessTools()
{
    pushScreen(new ToolsViewController, QStringLiteral("减肥工具"));
}

void RenwuDefaultViewController::emergencyNotice()
{
    auto *screen = new EmergencyNoticeViewController;
    // The screen opens in any case, but gets a notice only when there is a user state that carries
    // one.
    if (userState() && userState()->emergencyNotice())
        screen->setEmergencyNotice(*userState()->emergencyNotice());
    pushScreen(screen, QStringLiteral("通知"));
}

void RenwuDefaultViewController::mcHelperOpenButtonClick()
{
    auto *screen = new MCConfigViewController;
    // Presented in a navigation of its own instead of through pushScreen(), which takes the title
    // as an argument, so the title is set on the screen itself.
    screen->setTitle(QStringLiteral("大姨妈设置"));
    screen->setDelegateReload(this);
    presentInNavigation(screen);
}

void RenwuDefaultViewController::loginButtonClick()
{
    login();
}

// Serves two cases with the same screen. The menu passes false, and the user gets an ordinary push
// for giving up the plan. handleUserState() passes true for a plan that ended unfinished, and the
// screen is then set up to stay in place of the home.
void RenwuDefaultViewController::fitnessWayEndWithAuto(bool automatic)
{
    auto *screen = new RenwuZhouqiEndViewController;
    screen->setUserFitnessWayId(userState() ? userState()->userFitnessWay().userFitnessWayId() : 0);
    if (!automatic) {
        pushScreen(screen, QStringLiteral("放弃减肥计划"));
        return;
    }
    // The plan ran out unfinished: its summary replaces the home for good.
    screen->setTitle(QStringLiteral("减肥计划已结束"));
    screen->setStopBack(true);
    screen->setHidesBottomBarWhenPushed(true);
    // Pushed without animation, so the summary simply appears. With no navigation controller
    // nothing takes over the new screen, so it is deleted here.
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(screen, false);
    else
        delete screen;
}

void RenwuDefaultViewController::fitnessWayNeedGoods()
{
    if (userState())
        pushScreen(HomeRoutes::goodsChecklist(userState()->userFitnessWay()), QStringLiteral("所需物品"));
}

// ---- Plan menu ------------------------------------------------------------

QStringList RenwuDefaultViewController::menuTitles() const
{
    // Giving up is offered only while a plan is running. These texts also act as keys: showMenu()
    // looks up the icons by them and pushMenuItem() picks the action, so a changed wording has to
    // be changed in all three places.
    if (m_haveFitnessWay)
        return {QStringLiteral("更换计划"), QStringLiteral("放弃计划"), QStringLiteral("历史计划")};
    return {QStringLiteral("定制计划"), QStringLiteral("历史计划")};
}

void RenwuDefaultViewController::showMenu(ui::Button *anchor)
{
    // Rebuilt on every tap, so it matches the plan bar's middle button.
    static const QHash<QString, QString> kImages{{QStringLiteral("更换计划"), QStringLiteral("icon_renwu_menu_1")},
                                                 {QStringLiteral("定制计划"), QStringLiteral("icon_renwu_menu_1")},
                                                 {QStringLiteral("放弃计划"), QStringLiteral("icon_renwu_menu_3")},
                                                 {QStringLiteral("历史计划"), QStringLiteral("icon_renwu_menu_2")}};
    QList<ui::PopupMenuItem> items;
    for (const QString &title : menuTitles())
        items.append({title, ui::Image::named(kImages.value(title)), [this, title] { pushMenuItem(title); }});
    // Fallback at the window's top left corner, used when there is no anchor or the view is not in
    // a window.
    QRectF at(0, 0, 0, 3);
    if (anchor && view()->window()) {
        const QPoint topLeft = anchor->mapTo(view()->window(), QPoint(0, 0));
        at = QRectF(topLeft.x(), 0, anchor->width(), 3);
        // Moves the 3 point strip to the button's lower edge and keeps its height. A 22 by 20
        // button at (330, 30) gives a strip at (330, 50), 22 wide.
        at.moveTop(anchor->mapTo(view()->window(), QPoint(0, anchor->height())).y());
    }
    ui::PopupMenu::showMenuInView(at, items);
    ui::PopupMenu::setTitleFont(ui::Font::systemFontOfSize(16));
}

// Starting and changing a plan lead to the same chooser. A title that matches none of the entries
// does nothing.
void RenwuDefaultViewController::pushMenuItem(const QString &title)
{
    if (title == QStringLiteral("更换计划") || title == QStringLiteral("定制计划"))
        fitnessWayChange();
    else if (title == QStringLiteral("历史计划"))
        fitnessWayHistory();
    else if (title == QStringLiteral("放弃计划"))
        fitnessWayEndWithAuto(false);
}

// ---- Prompts --------------------------------------------------------------

bool RenwuDefaultViewController::appWillEnterForegroundNotificationMethod()
{
    // Runs the lock check before the rating prompt is considered.
    viewWillAppear(true);
    showRatingPrompt();
    return true;
}

// Asks only a user with at least kRatingExp experience, and only while nothing is stored under the
// current version. The mark is written when the alert is answered, not when it is shown. The null
// test has to come first, since the last condition reads the state.
void RenwuDefaultViewController::showRatingPrompt()
{
    const UserState *state = userState();
    if (!state || SaveData::hasValue(StaticData::getLocalVersion())
        || state->userInfo().userDataCount().exp() < kRatingExp)
        return;
    auto *alert
        = new ui::AlertView(QStringLiteral("软件评价"),
                            QStringLiteral("亲爱的用户，如果您喜欢Zelvara这款软件，请给我们评价一下吧，我们会努力"
                                           "做得更好，谢谢！"),
                            this, QStringLiteral("残忍拒绝"), {QStringLiteral("去评价")});
    alert->setTag(kRatingAlertTag);
    alert->show();
}

void RenwuDefaultViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Other alerts of this screen arrive here too; without the tag check, answering one of them
    // would mark the version as asked.
    if (alertView->tag() != kRatingAlertTag)
        return;
    // Asked once per version, whatever the answer.
    SaveData::setValueToSettingWithName(StaticData::getLocalVersion(), QStringLiteral("ok"));
    // Index 1 is the review button, the one entry in the alert's list of other buttons; declining
    // just leaves the mark.
    if (buttonIndex == 1)
        ui::Application::sharedApplication()->openURL(StoreLinks::reviewPage());
}
