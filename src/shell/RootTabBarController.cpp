/*
 * Builds the main screen of five tabs, puts it in the app's window and turns a user state into the
 * badges on those tabs. Entering finds a window first, then constructs the controller, whose
 * constructor makes the stacks, hands them to the tab controller and only then styles them. Each
 * badge helper answers with one string: empty for no badge, "0" for a dot, or a number to show.
 * Badges are matched to tabs by position, so both orders must stay the same.
 */
#include "shell/RootTabBarController.h"

#include "app/records/UserState.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "shell/ZelvaraAppDelegate.h"

#include "account/MyViewController.h"
#include "circles/TopicViewController.h"
#include "discover/FindViewController.h"
#include "messages/MessageViewController.h"
#include "plans/RenwuDefaultViewController.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace {

// Red-point notices that dot the discover tab and the me tab.
const QString kShopNotice = QStringLiteral("Pelmor");
const QString kVideoNotice = QStringLiteral("Dorvik");
const QString kAvatarNotice = QStringLiteral("上传头像");

// A badge value of "0" is drawn as a dot by the tab bar.
const QString kDot = QStringLiteral("0");

// One tab: its root screen titled, in a navigation controller whose tab
// item carries the title and the two pictures. Nothing here may load a view:
// the bar is styled once the tab controller holds the stack (styleTab).
ui::NavigationController *makeTab(ui::ViewController *root, const QString &itemTitle, const QString &screenTitle,
                                  const QString &imageName)
{
    root->setTitle(screenTitle);
    auto *navigation = new ui::NavigationController(root);
    // The item's second picture is found by adding an underscore to the first one's name:
    // "tabbar1" goes with "tabbar1_", so both must exist under those names.
    navigation->setTabBarItem(
        new ui::TabBarItem(itemTitle, ui::Image::named(imageName), ui::Image::named(imageName + QLatin1Char('_'))));
    return navigation;
}

// Reaching the bar loads the stack's view and its root screen's, which sizes
// its lists by the room it has: above the tab bar only once it is in a tab.
void styleTab(ui::NavigationController *navigation)
{
    navigation->navigationBar()->setBarStyle(ui::NavigationBar::BarStyle::Default);
    ZelvaraAppDelegate::applyNavigationStyle(navigation);
}

} // namespace

RootTabBarController *RootTabBarController::enter(bool checkLockscreen, ui::ViewController *from)
{
    // The delegate's main window comes first; the window of the calling screen is used only when
    // there is none.
    ui::Window *window = ZelvaraAppDelegate::mainWindow();
    if (!window && from)
        window = from->window();
    // Checked before anything is constructed, so a start without a window leaves no unattached tab
    // controller behind. Callers must expect null.
    if (!window)
        return nullptr;
    auto *tabs = new RootTabBarController;
    tabs->setCheckLockscreen(checkLockscreen);
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // Logged in, web pages can be reached from here on: the engine starts at
    // the first still moment, never while she logs in or the launch picture
    // shows.
    if (CurrentUser::hasTicket())
        ui::WebView::startEngineWhenSettled(tabs);
    return tabs;
}

RootTabBarController::RootTabBarController(QObject *parent) : MyUITabBar(parent)
{
    m_tab1Nav = makeTab(new RenwuDefaultViewController, QStringLiteral("减肥"), QStringLiteral("减肥"),
                        QStringLiteral("tabbar1"));
    m_tab2Nav
        = makeTab(new TopicViewController, QStringLiteral("交流"), QStringLiteral("交流"), QStringLiteral("tabbar2"));
    m_tab3Nav
        = makeTab(new MessageViewController, QStringLiteral("消息"), QStringLiteral("消息"), QStringLiteral("tabbar3"));
    m_tab4Nav
        = makeTab(new FindViewController, QStringLiteral("发现"), QStringLiteral("发现"), QStringLiteral("tabbar4"));
    m_tab5Nav = makeTab(new MyViewController, QStringLiteral("我"), QStringLiteral("我的"), QStringLiteral("tabbar5"));

    setDelegate(this);
    setViewControllers({m_tab1Nav.data(), m_tab2Nav.data(), m_tab3Nav.data(), m_tab4Nav.data(), m_tab5Nav.data()});
    for (ui::NavigationController *navigation :
         {m_tab1Nav.data(), m_tab2Nav.data(), m_tab3Nav.data(), m_tab4Nav.data(), m_tab5Nav.data()})
        styleTab(navigation);
    setTabBarBackGroundColor(Function::getColorForTabBarBg());
    setTitleColor(Function::getColorForTabBarTitle());
    setTitleSelectedColor(Function::getColorForTitle1());
    setCurrentSelectedIndex(0);
}

RootTabBarController::~RootTabBarController() = default;

ui::NavigationController *RootTabBarController::tab1Nav() const
{
    return m_tab1Nav.data();
}
void RootTabBarController::setTab1Nav(ui::NavigationController *navigation)
{
    // This and the four setters like it change only the field. The list given to
    // setViewControllers stays as it was, and the badges go by that list.
    m_tab1Nav = navigation;
}
ui::NavigationController *RootTabBarController::tab2Nav() const
{
    return m_tab2Nav.data();
}
void RootTabBarController::setTab2Nav(ui::NavigationController *navigation)
{
    m_tab2Nav = navigation;
}
ui::NavigationController *RootTabBarController::tab3Nav() const
{
    return m_tab3Nav.data();
}
void RootTabBarController::setTab3Nav(ui::NavigationController *navigation)
{
    m_tab3Nav = navigation;
}
ui::NavigationController *RootTabBarController::tab4Nav() const
{
    return m_tab4Nav.data();
}
void RootTabBarController::setTab4Nav(ui::NavigationController *navigation)
{
    m_tab4Nav = navigation;
}
ui::NavigationController *RootTabBarController::tab5Nav() const
{
    return m_tab5Nav.data();
}
void RootTabBarController::setTab5Nav(ui::NavigationController *navigation)
{
    m_tab5Nav = navigation;
}

// ---- Badges -------------------------------------------------------------------

void RootTabBarController::updateBadges(const UserState &state)
{
    // In tab order, with the first tab always left without a badge. Every value is worked out
    // afresh, so a tab with nothing new gets an empty string over its earlier badge.
    const QStringList badges
        = {QString(), communityBadge(state), messagesBadge(state), discoverBadge(state), meBadge(state)};
    const QList<ui::ViewController *> controllers = viewControllers();
    // Bounded by both lists, so a shorter list of controllers is never read past its end.
    for (int i = 0; i < badges.size() && i < controllers.size(); ++i)
        controllers.at(i)->tabBarItem()->setBadgeValue(badges.at(i));
    setBadge();
}

// Dots the tab when the newest post is later than the stored time. A post at 10:05 against a
// stored 10:00 gives a dot; equal times give none. A missing post or an unreadable post date gives
// none, while a missing or unreadable stored time counts as not seen and gives a dot.
QString RootTabBarController::communityBadge(const UserState &state)
{
    const std::optional<Quanzi> &post = state.newestWeiBo();
    if (!post)
        return QString();
    const QDateTime posted = Function::dateWithJsonString(post->datetime());
    if (!posted.isValid())
        return QString();
    const QDateTime seen = Function::dateWithJsonString(SaveData::stringValue(SaveData::kLastWeiboDatetime));
    if (!SaveData::hasValue(SaveData::kLastWeiboDatetime) || !seen.isValid() || posted > seen)
        return kDot;
    return QString();
}

QString RootTabBarController::messagesBadge(const UserState &state)
{
    const int unread = state.userInfo().noticeCount().messageTotal();
    // Zero must become an empty string here, because "0" would be drawn as a dot. A total of 1
    // gives "1", and 120 gives "120", as nothing caps it.
    return unread >= 1 ? Function::stringWithFormat("%ld", long(unread)) : QString();
}

QString RootTabBarController::discoverBadge(const UserState &state)
{
    for (const RedPointNotice &notice : state.redPointNotices()) {
        if (notice.name() == kShopNotice || notice.name() == kVideoNotice)
            return kDot;
    }
    return QString();
}

QString RootTabBarController::meBadge(const UserState &state)
{
    int avatarNotices = 0;
    for (const RedPointNotice &notice : state.redPointNotices()) {
        if (notice.name() == kAvatarNotice)
            ++avatarNotices;
    }
    // The sum is taken before the comparison: no new fans and one avatar notice make 1, enough for
    // the dot. Larger sums look the same.
    return state.userInfo().noticeCount().newFans() + avatarNotices >= 1 ? kDot : QString();
}

// ---- Selection ----------------------------------------------------------------

bool RootTabBarController::tabBarControllerShouldSelectViewController(ui::TabBarController *, ui::ViewController *)
{
    // Asked of this object because the constructor made it its own delegate; no tab is ever
    // refused.
    return true;
}

void RootTabBarController::tabBarControllerDidSelectViewController(ui::TabBarController *, ui::ViewController *) { }
