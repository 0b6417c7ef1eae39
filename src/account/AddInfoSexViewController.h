// The sex step of the social sign-up: the password sign-up's sex step that
// also hands the social account on to the height step.
#pragma once

#include "SelectSexViewController.h"
#include "SocialSignUpStep.h"

class AddInfoSexViewController : public SelectSexViewController,
                                 public SocialSignUpStep
{
    Q_OBJECT
public:
    explicit AddInfoSexViewController(QObject *parent = nullptr);
    ~AddInfoSexViewController() override;

protected:
    SelectHeightViewController *createHeightStep() override;
};
