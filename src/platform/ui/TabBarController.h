// Tabs of screens over a 49-point platform tab bar. The delegate is asked
// before a tap on the bar changes the tab and told afterwards; choosing the
// selected tab again returns a navigation tab to its root. The bar is hidden
// while the selected navigation stack holds a screen that hides the bottom
// bar when pushed. Apps that draw their own bar lay it over tabBar().
#pragma once

#include "DelegatePointer.h"
#include "ViewController.h"

namespace ui {

class TabBar;
class TabBarController;

class TabBarControllerDelegate
{
public:
    virtual ~TabBarControllerDelegate();
    virtual bool tabBarControllerShouldSelectViewController(TabBarController *, ViewController *) { return true; }
    virtual void tabBarControllerDidSelectViewController(TabBarController *, ViewController *) { }
};

class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QObject *parent = nullptr);
    ~TabBarController() override;

    QList<ViewController *> viewControllers() const;
    void setViewControllersAnimated(const QList<ViewController *> &controllers, bool animated);
    void setViewControllers(const QList<ViewController *> &controllers)
    {
        setViewControllersAnimated(controllers, false);
    }

    int selectedIndex() const { return m_selectedIndex; }
    // Selects a tab from code (the delegate is not asked).
    virtual void setSelectedIndex(int index);
    ViewController *selectedViewController() const;
    void setSelectedViewController(ViewController *controller);

    // A tap on the platform bar's entry: asks the delegate, selects (or, for
    // the selected tab, pops it to its root) and tells the delegate.
    void selectTabFromBar(int index);

    TabBar *tabBar();
    bool isTabBarHidden() const { return m_tabBarHidden; }
    // Shows or hides the bar after the selected stack changed.
    void updateTabBarVisibility();
    // The tabs' items changed (new item set on a tab).
    void tabBarItemsChanged();

    TabBarControllerDelegate *delegate() const;
    void setDelegate(TabBarControllerDelegate *delegate);

    // One portrait flag for every tab bar controller (true at start).
    static bool isPortrait();
    static void setIsPortrait(bool portrait);
    int supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }

protected:
    void loadView() override;
    QList<ViewController *> childrenForAppearance() const override;
    void layoutChildren() override;

private:
    QList<ViewController *> alive() const;
    bool selectedWantsBarHidden() const;
    void showSelected(ViewController *previous);
    QRectF childFrame() const;

    QList<QPointer<ViewController>> m_controllers;
    int m_selectedIndex = 0;
    TabBar *m_tabBar = nullptr;
    bool m_tabBarHidden = false;

    DelegatePointer<TabBarControllerDelegate> m_delegate;
};

} // namespace ui
