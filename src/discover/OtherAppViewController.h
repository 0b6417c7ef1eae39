// The recommended apps (应用推荐). Placeholder until its subsystem builds it: it records what its
// opener sets.
#pragma once

#include "app/screens/RootViewController.h"

class OtherAppViewController : public RootViewController
{
public:
    using RootViewController::RootViewController;
};
