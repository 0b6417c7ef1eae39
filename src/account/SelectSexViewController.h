// The sex step of the sign-up wizard: two faces with their labels, "女"
// chosen at the start; "继续" writes the choice into the sign-up record and
// pushes the height step with the same record.
#pragma once

#include "RegisterDataClass.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <QPointer>

class SelectHeightViewController;

class SelectSexViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit SelectSexViewController(QObject *parent = nullptr);
    ~SelectSexViewController() override;

    RegisterDataPtr registerData() const { return m_registerData; }
    void setRegisterData(RegisterDataPtr registerData) { m_registerData = std::move(registerData); }

    bool selectGirl() const { return m_selectGirl; }

    ui::Button *buttonBoyFace() const { return m_buttonBoyFace.data(); }
    ui::Button *buttonBoy() const { return m_buttonBoy.data(); }
    ui::Button *buttonGirlFace() const { return m_buttonGirlFace.data(); }
    ui::Button *buttonGirl() const { return m_buttonGirl.data(); }
    ui::Button *continueButton() const { return m_continueButton.data(); }

    void viewDidLoad() override;

    void handleButtonBoyClickEvent();
    void handleButtonGirlClickEvent();
    // "继续": record `sex`, then the height step.
    void handleButtonClickEvent();

protected:
    // The next step; the social sign-up's twin makes its own.
    virtual SelectHeightViewController *createHeightStep();

private:
    void showChoice();

    ui::Image m_face_boy_xuan;
    ui::Image m_face_boy_xuanno;
    ui::Image m_face_girl_xuan;
    ui::Image m_face_girl_xuanno;

    // Guarded: the view tree may go before the screen does.
    QPointer<ui::Button> m_buttonBoyFace;
    QPointer<ui::Button> m_buttonBoy;
    QPointer<ui::Button> m_buttonGirlFace;
    QPointer<ui::Button> m_buttonGirl;
    QPointer<ui::Button> m_continueButton;
    bool m_selectGirl = true;
    RegisterDataPtr m_registerData;
};
