// The navigation controller around the passcode screen in its modal modes:
// it keeps the number pad up (it does not dismiss the keyboard by itself).
#pragma once

#include "platform/ui/NavigationController.h"

class LTHNavigationViewController : public ui::NavigationController
{
    Q_OBJECT
public:
    using ui::NavigationController::NavigationController;

    bool disablesAutomaticKeyboardDismissal() const { return false; }
};
