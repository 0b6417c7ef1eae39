// The circle post detail page. Only what the screens that open it need is
// here so far: the post it shows.
#pragma once

#include "app/screens/RootViewController.h"

class QuanziShowViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit QuanziShowViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    int weiboId() const { return m_weiboId; }
    void setWeiboId(int weiboId) { m_weiboId = weiboId; }

private:
    int m_weiboId = 0;
};
