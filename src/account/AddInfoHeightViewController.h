// The height step of the social sign-up: the password sign-up's height step
// that also hands the social account on to the weight step.
#pragma once

#include "SelectHeightViewController.h"
#include "SocialSignUpStep.h"

class AddInfoHeightViewController : public SelectHeightViewController,
                                    public SocialSignUpStep
{
    Q_OBJECT
public:
    explicit AddInfoHeightViewController(QObject *parent = nullptr);
    ~AddInfoHeightViewController() override;

protected:
    SelectWeightViewController *createWeightStep() override;
};
