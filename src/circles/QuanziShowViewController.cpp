#include "circles/QuanziShowViewController.h"

#include "app/util/Function.h"

QuanziShowViewController::QuanziShowViewController(QObject *parent) : RootViewController(parent) { }

QuanziShowViewController::~QuanziShowViewController() = default;

void QuanziShowViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
}

bool QuanziShowViewController::handleLeftItemClickEvent(QObject *sender)
{
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadThePage(m_backRefresh);
    return RootViewController::handleLeftItemClickEvent(sender);
}
