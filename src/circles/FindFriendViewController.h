// The friend finder (找朋友). Placeholder until its subsystem builds it: it records what its
// opener sets.
#pragma once

#include "app/screens/RootViewController.h"

class FindFriendViewController : public RootViewController
{
public:
    using RootViewController::RootViewController;
};
