// The height step of the sign-up wizard: the face of the chosen sex, the
// value "160" in its heading and the vertical ruler at the right; "继续"
// writes the shown value into the sign-up record and pushes the weight step.
#pragma once

#include "RegisterDataClass.h"

#include "app/RootViewController.h"

#include "platform/ui/ScrollView.h"

class SelectWeightViewController;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class SelectHeightViewController : public RootViewController, public ui::ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit SelectHeightViewController(QObject *parent = nullptr);
    ~SelectHeightViewController() override;

    RegisterDataPtr registerData() const { return m_registerData; }
    void setRegisterData(RegisterDataPtr registerData) { m_registerData = std::move(registerData); }

    // The ruler's scroll view, its length in points and the value label.
    ui::ScrollView *sv() const { return m_sv; }
    int keduLength() const { return m_keduLength; }
    ui::Label *height() const { return m_height; }
    ui::ImageView *faceView() const { return m_faceView; }
    ui::Button *continueButton() const { return m_continueButton; }

    void viewDidLoad() override;

    // "继续": record `height`, then the weight step.
    void handleButtonClickEvent();
    // Settles the ruler on the nearer centimetre.
    void scrollToTheSpecifiedLocation();

    void scrollViewDidScroll(ui::ScrollView *scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView *scrollView) override;

protected:
    // The next step; the social sign-up's twin makes its own.
    virtual SelectWeightViewController *createWeightStep();

private:
    QPointer<ui::ScrollView> m_sv;
    int m_keduLength = 1000;
    ui::Label *m_height = nullptr;
    ui::ImageView *m_faceView = nullptr;
    ui::Button *m_continueButton = nullptr;
    RegisterDataPtr m_registerData;
};
