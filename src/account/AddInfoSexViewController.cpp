/*
 * Makes the social height step the successor of the sex step, passing it through handOn before
 * returning it.
 */
#include "AddInfoSexViewController.h"

#include "AddInfoHeightViewController.h"

AddInfoSexViewController::AddInfoSexViewController(QObject *parent) : SelectSexViewController(parent) { }

AddInfoSexViewController::~AddInfoSexViewController() = default;

SelectHeightViewController *AddInfoSexViewController::createHeightStep()
{
    return handOn(new AddInfoHeightViewController);
}
