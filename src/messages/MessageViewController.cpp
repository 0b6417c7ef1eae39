#include "MessageViewController.h"

#include "app/SaveData.h"

MessageViewController::MessageViewController(QObject *parent) : RootViewController(parent) {}

MessageViewController::~MessageViewController() = default;

void MessageViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    if (SaveData::getTabbarRefreshWithInt(kTabIndex))
        createContent();
}

void MessageViewController::createContent()
{
    ++m_contentBuildCount;
}
