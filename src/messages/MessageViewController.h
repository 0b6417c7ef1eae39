// The message centre, root screen of the third tab (消息).
// Its content arrives with its subsystem; the tab behaviour is
// TabRootViewController's (tab 2).
#pragma once

#include "app/screens/TabRootViewController.h"

class MessageViewController : public TabRootViewController
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 2;

    explicit MessageViewController(QObject *parent = nullptr);
    ~MessageViewController() override;
};
