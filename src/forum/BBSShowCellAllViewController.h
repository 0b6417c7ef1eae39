// All reviews of one forum floor. For now it only records the floor it was
// opened for; the page itself comes next.
#pragma once

#include "forum/BBSPost.h"

#include "app/screens/RootViewController.h"

class BBSShowCellAllViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit BBSShowCellAllViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    const BBSPost &bbsPost() const { return m_bbsPost; }
    void setBbsPost(const BBSPost &post) { m_bbsPost = post; }

private:
    BBSPost m_bbsPost;
};
