#include "FindViewController.h"

#include "app/SaveData.h"

FindViewController::FindViewController(QObject *parent) : RootViewController(parent) {}

FindViewController::~FindViewController() = default;

void FindViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    if (SaveData::getTabbarRefreshWithInt(kTabIndex))
        createContent();
}

void FindViewController::createContent()
{
    ++m_contentBuildCount;
}
