// The people the user follows (关注). Placeholder until its subsystem builds it: it records what its
// opener sets.
#pragma once

#include "app/screens/RootViewController.h"

class MyFollowViewController : public RootViewController
{
public:
    using RootViewController::RootViewController;
};
