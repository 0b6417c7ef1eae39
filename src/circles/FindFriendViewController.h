// Finding friends. For now an empty page; it comes with the people screens.
#pragma once

#include "app/screens/RootViewController.h"

class FindFriendViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit FindFriendViewController(QObject *parent = nullptr) : RootViewController(parent) { }
};
