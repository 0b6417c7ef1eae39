// The user's weight history (体重). Placeholder until its subsystem builds it: it records what its
// opener sets.
#pragma once

#include "app/screens/RootViewController.h"

class MyWeightViewController : public RootViewController
{
public:
    using RootViewController::RootViewController;
};
