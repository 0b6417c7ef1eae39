// The weight step, the last of the sign-up wizard: the face of the chosen
// sex, the value "60.0" and the horizontal ruler; "注册" writes the weight
// into the sign-up record and creates the account. On success the ticket and
// user id are stored, the user state refreshed and the main tabs become the
// window's root (without the passcode check).
#pragma once

#include "RegisterDataClass.h"

#include "app/RootViewController.h"

#include "platform/ui/ScrollView.h"

#include <QVariantMap>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class SelectWeightViewController : public RootViewController, public ui::ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit SelectWeightViewController(QObject *parent = nullptr);
    ~SelectWeightViewController() override;

    RegisterDataPtr registerData() const { return m_registerData; }
    void setRegisterData(RegisterDataPtr registerData) { m_registerData = std::move(registerData); }

    ui::ScrollView *sv() const { return m_sv; }
    int keduLength() const { return m_keduLength; }
    ui::Label *weight() const { return m_weight; }
    ui::Button *registerButton() const { return m_registerButton; }
    ui::ImageView *faceView() const { return m_faceView; }

    void viewDidLoad() override;

    // "注册": record `weight`, then POST "/api/Mobile_Register".
    void handleButtonClickEvent();
    // Settles the ruler on the nearer tenth of a kilogram.
    void scrollToTheSpecifiedLocation();

    void scrollViewDidScroll(ui::ScrollView *scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView *scrollView) override;

protected:
    // The form of the registration: the nine fields of the record. The
    // social sign-up's twin adds the social account.
    virtual QVariantMap registrationParameters() const;

private:
    void accountCreated(const QJsonValue &content);

    QPointer<ui::ScrollView> m_sv;
    int m_keduLength = 10000;
    ui::Label *m_weight = nullptr;
    ui::Button *m_registerButton = nullptr;
    ui::ImageView *m_faceView = nullptr;
    RegisterDataPtr m_registerData;
};
