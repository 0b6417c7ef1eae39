// The user's girth history (围度). Placeholder until its subsystem builds it: it records what its
// opener sets.
#pragma once

#include "app/screens/RootViewController.h"

class MyGirthViewController : public RootViewController
{
public:
    using RootViewController::RootViewController;
};
