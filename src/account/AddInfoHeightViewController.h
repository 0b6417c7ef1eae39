// The height step of the social sign-up: the password sign-up's height step
// that also hands the social account on to the weight step.
#pragma once

#include "SelectHeightViewController.h"

#include "services/SocialService.h"

class AddInfoHeightViewController : public SelectHeightViewController
{
    Q_OBJECT
public:
    explicit AddInfoHeightViewController(QObject *parent = nullptr);
    ~AddInfoHeightViewController() override;

    const SocialAccount &snsAccount() const { return m_snsAccount; }
    void setSnsAccount(const SocialAccount &account) { m_snsAccount = account; }

protected:
    SelectWeightViewController *createWeightStep() override;

private:
    SocialAccount m_snsAccount;
};
