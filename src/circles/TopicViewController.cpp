#include "TopicViewController.h"

#include "app/SaveData.h"

TopicViewController::TopicViewController(QObject *parent) : RootViewController(parent) {}

TopicViewController::~TopicViewController() = default;

void TopicViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    if (SaveData::getTabbarRefreshWithInt(kTabIndex))
        createContent();
}

void TopicViewController::createContent()
{
    ++m_contentBuildCount;
}
