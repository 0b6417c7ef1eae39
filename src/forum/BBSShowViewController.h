// The forum's thread page. Only what the screens that open it need is here
// so far: the subject it shows.
#pragma once

#include "app/screens/RootViewController.h"

class BBSShowViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit BBSShowViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    int bbsSubjectId() const { return m_bbsSubjectId; }
    void setBbsSubjectId(int bbsSubjectId) { m_bbsSubjectId = bbsSubjectId; }

private:
    int m_bbsSubjectId = 0;
};
