// The own-task editor, opened by the task catalogue to write a new task or
// change one of the user's own. Only its entry is here so far: the setters
// the catalogue uses; the editor itself comes with the task home's screens.
#pragma once

#include "plans/RenwuChildViewController.h"

class RenwuAddViewController : public RenwuChildViewController
{
    Q_OBJECT
public:
    explicit RenwuAddViewController(QObject *parent = nullptr);
    ~RenwuAddViewController() override;

    // The task to change; 0 for a new one.
    int thisId() const { return m_thisId; }
    void setThisId(int id) { m_thisId = id; }

private:
    int m_thisId = 0;
};
