#include "MyViewController.h"

MyViewController::MyViewController(QObject *parent) : TabRootViewController(kTabIndex, parent) { }

MyViewController::~MyViewController() = default;

void MyViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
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
