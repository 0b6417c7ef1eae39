// A list of circle posts; with isFav the user's favourites (收藏). Placeholder until its subsystem builds it: it records what its
// opener sets.
#pragma once

#include "app/screens/RootViewController.h"

class QuanziViewController : public RootViewController
{
public:
    using RootViewController::RootViewController;

    bool isFav() const { return m_isFav; }
    void setIsFav(bool isFav) { m_isFav = isFav; }

private:
    bool m_isFav = false;
};
