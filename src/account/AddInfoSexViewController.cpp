#include "AddInfoSexViewController.h"

#include "AddInfoHeightViewController.h"

AddInfoSexViewController::AddInfoSexViewController(QObject *parent) : SelectSexViewController(parent) {}

AddInfoSexViewController::~AddInfoSexViewController() = default;

SelectHeightViewController *AddInfoSexViewController::createHeightStep()
{
    auto *next = new AddInfoHeightViewController;
    next->setSnsAccount(m_snsAccount);
    return next;
}
