// The first step of the social sign-up ("完善信息"), for a social account the
// server does not know yet: the registration form with nickname (the social
// account's name to start with), birthday and area only, and a note that the
// nickname is final. A check the server accepts leads straight to the sex
// step; the social account travels along to the last step.
#pragma once

#include "RegisterViewController.h"
#include "SocialSignUpStep.h"

class AddInfoViewController : public RegisterViewController,
                              public SocialSignUpStep
{
    Q_OBJECT
public:
    explicit AddInfoViewController(QObject *parent = nullptr);
    ~AddInfoViewController() override;

    // No confirmation of its own: only the base screen's handling.
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

protected:
    void addFormRows() override;
    QVariantMap checkParameters() const override;
    void checkPassed() override;
};
