// The sex step of the social sign-up: the password sign-up's sex step that
// also hands the social account on to the height step.
#pragma once

#include "SelectSexViewController.h"

#include "services/SocialService.h"

class AddInfoSexViewController : public SelectSexViewController
{
    Q_OBJECT
public:
    explicit AddInfoSexViewController(QObject *parent = nullptr);
    ~AddInfoSexViewController() override;

    const SocialAccount &snsAccount() const { return m_snsAccount; }
    void setSnsAccount(const SocialAccount &account) { m_snsAccount = account; }

protected:
    SelectHeightViewController *createHeightStep() override;

private:
    SocialAccount m_snsAccount;
};
