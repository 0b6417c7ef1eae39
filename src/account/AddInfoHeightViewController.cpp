#include "AddInfoHeightViewController.h"

#include "AddInfoWeightViewController.h"

AddInfoHeightViewController::AddInfoHeightViewController(QObject *parent) : SelectHeightViewController(parent) {}

AddInfoHeightViewController::~AddInfoHeightViewController() = default;

SelectWeightViewController *AddInfoHeightViewController::createWeightStep()
{
    auto *next = new AddInfoWeightViewController;
    next->setSnsAccount(m_snsAccount);
    return next;
}
