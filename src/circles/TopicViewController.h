// The community tab's root screen (交流).
// Its content arrives with its subsystem; the tab behaviour is
// TabRootViewController's (tab 1).
#pragma once

#include "app/screens/TabRootViewController.h"

class TopicViewController : public TabRootViewController
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 1;

    explicit TopicViewController(QObject *parent = nullptr);
    ~TopicViewController() override;
};
