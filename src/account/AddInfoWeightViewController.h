// The weight step of the social sign-up: the password sign-up's weight step
// whose registration also ties the new account to the social account
// ("usid", "platformname", "iconurl"; "password" and "email" go empty).
#pragma once

#include "SelectWeightViewController.h"

#include "services/SocialService.h"

class AddInfoWeightViewController : public SelectWeightViewController
{
    Q_OBJECT
public:
    explicit AddInfoWeightViewController(QObject *parent = nullptr);
    ~AddInfoWeightViewController() override;

    const SocialAccount &snsAccount() const { return m_snsAccount; }
    void setSnsAccount(const SocialAccount &account) { m_snsAccount = account; }

protected:
    QVariantMap registrationParameters() const override;

private:
    SocialAccount m_snsAccount;
};
