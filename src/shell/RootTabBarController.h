// The five-tab main screen of the logged-in app (and of guests): 减肥, 交流,
// 消息, 发现 and 我, each a drag-back navigation controller around the root
// screen of one subsystem, under the app's own tab bar. Whoever enters the
// main tabs makes a new one the root of the application delegate's window.
#pragma once

#include "app/widgets/MyUITabBar.h"

class UserState;

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

class RootTabBarController : public MyUITabBar,
                             public ui::TabBarControllerDelegate
{
    Q_OBJECT
public:
    // Builds the five tabs, selects the first.
    explicit RootTabBarController(QObject *parent = nullptr);
    ~RootTabBarController() override;

    // Enters the main tabs: a new one as the root of the application
    // delegate's window (or of the key window, or of `from`'s window when
    // the app keeps none), made key and visible. Null when there is no
    // window at all.
    static RootTabBarController *enter(bool checkLockscreen, ui::ViewController *from = nullptr);

    ui::NavigationController *tab1Nav() const;
    void setTab1Nav(ui::NavigationController *navigation);
    ui::NavigationController *tab2Nav() const;
    void setTab2Nav(ui::NavigationController *navigation);
    ui::NavigationController *tab3Nav() const;
    void setTab3Nav(ui::NavigationController *navigation);
    ui::NavigationController *tab4Nav() const;
    void setTab4Nav(ui::NavigationController *navigation);
    ui::NavigationController *tab5Nav() const;
    void setTab5Nav(ui::NavigationController *navigation);

    // Set when entering from the launch screen or as a guest: the task home
    // clears it on its next appearance and then offers the passcode lock.
    bool checkLockscreen() const { return m_checkLockscreen; }
    void setCheckLockscreen(bool check) { m_checkLockscreen = check; }

    // The badges of the five tabs from the user state (the text "0" is a
    // dot), then redrawn; the base screen asks on every appearance.
    void updateBadges(const UserState &state);
    // Tab 2: a dot for a circle post newer than the newest one seen.
    static QString communityBadge(const UserState &state);
    // Tab 3: the number of every unread message but the new fans.
    static QString messagesBadge(const UserState &state);
    // Tab 4: a dot for a shop or video red point.
    static QString discoverBadge(const UserState &state);
    // Tab 5: a dot for new fans or an avatar red point.
    static QString meBadge(const UserState &state);

    // Every selection is allowed; nothing more happens after one.
    bool tabBarControllerShouldSelectViewController(ui::TabBarController *tabBarController,
                                                    ui::ViewController *viewController) override;
    void tabBarControllerDidSelectViewController(ui::TabBarController *tabBarController,
                                                 ui::ViewController *viewController) override;

private:
    QPointer<ui::NavigationController> m_tab1Nav;
    QPointer<ui::NavigationController> m_tab2Nav;
    QPointer<ui::NavigationController> m_tab3Nav;
    QPointer<ui::NavigationController> m_tab4Nav;
    QPointer<ui::NavigationController> m_tab5Nav;
    bool m_checkLockscreen = false;
};
