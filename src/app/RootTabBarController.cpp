/*
 * Schedules a repaint of the tab bar, and does nothing while the view is not loaded.
 */
#include "RootTabBarController.h"

#include "platform/ui/TabBar.h"

RootTabBarController::RootTabBarController(QObject *parent) : ui::TabBarController(parent) {}

RootTabBarController::~RootTabBarController() = default;

void RootTabBarController::setBadge()
{
    if (isViewLoaded())
        tabBar()->update();
}
