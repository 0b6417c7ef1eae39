/*
 * Rebuilds a tab's content as its screen appears, provided the stored refresh flag for its index
 * is set.
 */
#include "app/screens/TabRootViewController.h"

#include "app/store/SaveData.h"

TabRootViewController::TabRootViewController(int tabIndex, QObject *parent)
    : RootViewController(parent), m_tabIndex(tabIndex)
{ }

TabRootViewController::~TabRootViewController() = default;

void TabRootViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    refreshIfMarked();
}

void TabRootViewController::refreshIfMarked()
{
    if (!SaveData::getTabbarRefreshWithInt(m_tabIndex))
        return;
    // Counted first, so an override of createContent() already sees this rebuild included.
    ++m_contentBuildCount;
    createContent();
}
