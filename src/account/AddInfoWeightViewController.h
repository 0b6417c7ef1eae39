// The weight step of the social sign-up: the password sign-up's weight step
// whose registration also ties the new account to the social account
// ("usid", "platformname", "iconurl"; "password" and "email" go empty).
#pragma once

#include "SelectWeightViewController.h"
#include "SocialSignUpStep.h"

class AddInfoWeightViewController : public SelectWeightViewController,
                                    public SocialSignUpStep
{
    Q_OBJECT
public:
    explicit AddInfoWeightViewController(QObject *parent = nullptr);
    ~AddInfoWeightViewController() override;

protected:
    QVariantMap registrationParameters() const override;
};
