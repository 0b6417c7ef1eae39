#include "app/screens/LandscapeViewController.h"

#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/TabBarController.h"

#include <QTimer>

LandscapeViewController::LandscapeViewController(QObject *parent) : RootViewController(parent) { }

void LandscapeViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
}

void LandscapeViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    m_shown = true;
    setLandscape(true);
}

// The portrait flags are shared by every container of the app, so leaving
// must always give them back.
void LandscapeViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    m_shown = false;
    setLandscape(false);
}

bool LandscapeViewController::handleLeftItemClickEvent(QObject *sender)
{
    return RootViewController::handleLeftItemClickEvent(sender);
}

bool LandscapeViewController::appWillEnterForegroundNotificationMethod()
{
    QTimer::singleShot(kForegroundDelayMs, this, [this] { timeoutEvent(); });
    return true;
}

// A screen left before the delay ran out keeps the app in portrait.
void LandscapeViewController::timeoutEvent()
{
    if (m_shown)
        setLandscape(true);
}

void LandscapeViewController::setLandscape(bool landscape)
{
    ui::TabBarController::setIsPortrait(!landscape);
    ui::NavigationController::setIsPortrait(!landscape);
    ui::Application::sharedApplication()->setDeviceOrientation(landscape ? ui::Orientation::LandscapeLeft
                                                                         : ui::Orientation::Portrait);
}

void LandscapeViewController::installShareItem(std::function<void()> share)
{
    CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("分享"),
                                                                     Qt::white, 14, CustomBarItem::ItemTypeRight);
    item->setOffset(5);
    item->addTarget(this, std::move(share));
}
