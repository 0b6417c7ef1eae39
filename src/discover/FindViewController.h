// The discover tab's root screen (发现).
// Its content arrives with its subsystem; the tab behaviour is
// TabRootViewController's (tab 3).
#pragma once

#include "app/screens/TabRootViewController.h"

class FindViewController : public TabRootViewController
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 3;

    explicit FindViewController(QObject *parent = nullptr);
    ~FindViewController() override;
};
