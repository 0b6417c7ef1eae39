/*
 * Makes the social weight step the successor of the height step, passing it through handOn before
 * returning it.
 */
#include "AddInfoHeightViewController.h"

#include "AddInfoWeightViewController.h"

AddInfoHeightViewController::AddInfoHeightViewController(QObject *parent) : SelectHeightViewController(parent) { }

AddInfoHeightViewController::~AddInfoHeightViewController() = default;

SelectWeightViewController *AddInfoHeightViewController::createWeightStep()
{
    return handOn(new AddInfoWeightViewController);
}
