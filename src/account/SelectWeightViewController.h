// The weight step, the last of the sign-up wizard: the face of the chosen
// sex, the value "60.0" and the horizontal ruler; "注册" writes the weight
// into the sign-up record and creates the account. On success the ticket and
// user id are stored, the user state refreshed and the main tabs become the
// window's root (without the passcode check).
#pragma once

#include "RulerStepViewController.h"

#include <QJsonObject>
#include <QVariantMap>

class SelectWeightViewController : public RulerStepViewController
{
    Q_OBJECT
public:
    explicit SelectWeightViewController(QObject *parent = nullptr);
    ~SelectWeightViewController() override;

    // The value label.
    ui::Label *weight() const { return valueLabel(); }
    ui::Button *registerButton() const { return bottomButton(); }

    // "注册": record `weight`, then create the account
    // (UserAccount::registerWithParameters).
    void handleButtonClickEvent() override;

protected:
    Layout layout(float width, float usable, const QSizeF &faceSize) const override;
    // The form of the registration: the nine fields of the record. The
    // social sign-up's twin adds the social account.
    virtual QVariantMap registrationParameters() const;

private:
    void accountCreated(const QJsonObject &content);
};
