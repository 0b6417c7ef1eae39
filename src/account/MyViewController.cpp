#include "MyViewController.h"

#include "app/SaveData.h"

MyViewController::MyViewController(QObject *parent) : RootViewController(parent) {}

MyViewController::~MyViewController() = default;

void MyViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
}

void MyViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    if (SaveData::getTabbarRefreshWithInt(kTabIndex))
        createDataList();
}

void MyViewController::createDataList()
{
    ++m_dataListBuildCount;
}

bool MyViewController::appWillEnterForegroundNotificationMethod()
{
    viewWillAppear(true);
    return true;
}

bool MyViewController::handleLeftItemClickEvent(QObject *sender)
{
    return RootViewController::handleLeftItemClickEvent(sender);
}
