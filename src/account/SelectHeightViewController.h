// The height step of the sign-up wizard: the face of the chosen sex, the
// value "160" in its heading and the vertical ruler at the right; "继续"
// writes the shown value into the sign-up record and pushes the weight step.
#pragma once

#include "RulerStepViewController.h"

class SelectWeightViewController;

class SelectHeightViewController : public RulerStepViewController
{
    Q_OBJECT
public:
    explicit SelectHeightViewController(QObject *parent = nullptr);
    ~SelectHeightViewController() override;

    // The value label.
    ui::Label *height() const { return valueLabel(); }
    ui::Button *continueButton() const { return bottomButton(); }

    // "继续": record `height`, then the weight step.
    void handleButtonClickEvent() override;

protected:
    Layout layout(float width, float usable, const QSizeF &faceSize) const override;
    // The next step; the social sign-up's twin makes its own.
    virtual SelectWeightViewController *createWeightStep();
};
