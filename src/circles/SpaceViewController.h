// A user's space page. Only its entry is here so far: the task detail page
// opens it from a participant's avatar with the user's id; the page itself
// comes with the circles' screens.
#pragma once

#include "app/screens/RootViewController.h"

class SpaceViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit SpaceViewController(QObject *parent = nullptr);
    ~SpaceViewController() override;

    int userId() const { return m_userId; }
    void setUserId(int userId) { m_userId = userId; }

private:
    int m_userId = 0;
};
