/*
 * Ends the sign-up by placing the shared ruler parts for a horizontal ruler and sending the
 * collected record to the server. A press copies the label's text into the record, turns the
 * record into request parameters and, on the reply, hands the content to AccountEntry.
 */
#include "SelectWeightViewController.h"

#include "AccountEntry.h"

#include "app/records/UserAccount.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

SelectWeightViewController::SelectWeightViewController(QObject *parent)
    : RulerStepViewController(SlidingRuler::Kind::Weight, parent)
{ }

SelectWeightViewController::~SelectWeightViewController() = default;

RulerStepViewController::Layout SelectWeightViewController::layout(float width, float, const QSizeF &faceSize) const
{
    Layout layout;
    // Centred across the screen: a face 100 wide on a width of 320 starts at 110. The heights in
    // this layout are fixed and do not depend on the usable height.
    layout.face = QRectF((width - faceSize.width()) / 2, 80, faceSize.width(), faceSize.height());
    // The value sits in the gap of the heading, between "体重" and "千克".
    layout.heading = QStringLiteral("体重               千克");
    layout.headingFrame = QRectF(0, 170, width, 50);
    layout.headingAlignment = ui::TextAlignment::Center;
    layout.value = QStringLiteral("60.0");
    // Spans the same width as the heading, and both texts are centred, so the value falls on the
    // heading's middle.
    layout.valueFrame = QRectF(0, 167, width, 50);
    layout.ruler = QRectF(10, 220, width - 20, 100);
    layout.buttonTitle = QStringLiteral("注册");
    return layout;
}

QVariantMap SelectWeightViewController::registrationParameters() const
{
    // Needs an existing record; the button handler ensures one by calling record() first.
    const RegisterDataClass &data = *registerData();
    return QVariantMap{
        {QStringLiteral("username"), data.username}, {QStringLiteral("password"), data.password},
        {QStringLiteral("email"), data.email},       {QStringLiteral("birthday"), data.birthday},
        {QStringLiteral("area1"), data.area1},       {QStringLiteral("area2"), data.area2},
        {QStringLiteral("sex"), data.sex},           {QStringLiteral("height"), data.height},
        {QStringLiteral("weight"), data.weight},
    };
}

void SelectWeightViewController::handleButtonClickEvent()
{
    // Must precede registrationParameters(), which copies the fields as they are at that moment; a
    // later write would not reach the request.
    record().weight = weight()->text();

    request(&UserAccount::registerWithParameters, registrationParameters(),
            [this](const QJsonObject &content) { accountCreated(content); });
}

void SelectWeightViewController::accountCreated(const QJsonObject &content)
{
    // The account exists now: a second press would try to create it again.
    if (ui::Button *button = registerButton())
        button->setEnabled(false);
    AccountEntry::enterWithLoginContent(this, content);
}
