// The user's fans (粉丝). Placeholder until its subsystem builds it: it records what its
// opener sets.
#pragma once

#include "app/screens/RootViewController.h"

class MyFansViewController : public RootViewController
{
public:
    using RootViewController::RootViewController;

    // Refresh the user state once shown (the new-fans badge was showing).
    bool updateUserState() const { return m_updateUserState; }
    void setUpdateUserState(bool update) { m_updateUserState = update; }

private:
    bool m_updateUserState = false;
};
