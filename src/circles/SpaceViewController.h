// A user's own space page (主页). Placeholder until its subsystem builds it: it records what its
// opener sets.
#pragma once

#include "app/screens/RootViewController.h"

class SpaceViewController : public RootViewController
{
public:
    using RootViewController::RootViewController;

    int userId() const { return m_userId; }
    void setUserId(int userId) { m_userId = userId; }

private:
    int m_userId = 0;
};
