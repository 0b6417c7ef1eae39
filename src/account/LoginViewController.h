// The login screen (pushed by the base screen's login(), titled "登录").
#pragma once

#include "app/RootViewController.h"

class LoginViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit LoginViewController(QObject *parent = nullptr);
    ~LoginViewController() override;
};
