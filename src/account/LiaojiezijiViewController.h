// The body self-assessment: a stand-in until the account subsystem builds
// it; the tools hub opens it plainly and titles it.
#pragma once

#include "app/screens/RootViewController.h"

class LiaojiezijiViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit LiaojiezijiViewController(QObject *parent = nullptr);
    ~LiaojiezijiViewController() override;
};
