#include "SelectWeightViewController.h"

#include "AccountEntry.h"
#include "SignUpViews.h"
#include "SlidingRuler.h"

#include "app/ApiRequest.h"
#include "app/Function.h"
#include "app/Json.h"

#include "platform/net/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

SelectWeightViewController::SelectWeightViewController(QObject *parent) : RootViewController(parent) {}

SelectWeightViewController::~SelectWeightViewController()
{
    if (m_sv)
        m_sv->setDelegate(nullptr);
}

void SelectWeightViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();

    const float width = Function::getScreenWidth();
    const float usable = Function::getScreenHeight(this);

    const bool girl = m_registerData && m_registerData->sex == QStringLiteral("女");
    const ui::Image face = ui::Image::named(girl ? QStringLiteral("face_girl_xuan") : QStringLiteral("face_boy_xuan"));
    m_faceView = new ui::ImageView(face, view());
    m_faceView->setFrame(QRectF((width - face.size().width()) / 2, 80, face.size().width(), face.size().height()));

    // The value sits in the gap of the heading, between "体重" and "千克".
    auto *heading = new ui::Label(QRectF(0, 170, width, 50), view());
    heading->setTextColor(Function::colorWithHexString(QStringLiteral("#333333")));
    heading->setTextAlignment(ui::TextAlignment::Center);
    signup::setHeadingText(heading, QStringLiteral("体重               千克"), 16);

    m_weight = new ui::Label(QRectF(0, 167, width, 50), view());
    m_weight->setFont(ui::Font::systemFontOfSize(28));
    m_weight->setTextColor(Function::colorWithHexString(QStringLiteral("#ff527b")));
    m_weight->setTextAlignment(ui::TextAlignment::Center);
    m_weight->setText(QStringLiteral("60.0"));

    ui::ScrollView *sv = nullptr;
    SlidingRuler::createRuler(SlidingRuler::Kind::Weight, QRectF(10, 220, width - 20, 100), m_keduLength, this, &sv,
                              view());
    m_sv = sv;

    m_registerButton = signup::createBottomButton(QStringLiteral("注册"), width, usable, view());
    m_registerButton->onTouchUpInside([this] { handleButtonClickEvent(); });
}

QVariantMap SelectWeightViewController::registrationParameters() const
{
    const RegisterDataClass &data = *m_registerData;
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
    if (!m_registerData)
        m_registerData = std::make_shared<RegisterDataClass>();
    m_registerData->weight = m_weight->text();

    showHud();
    ApiRequest::send(ApiRequest::Method::Post, QStringLiteral("/api/Mobile_Register"), registrationParameters(), this,
                     [this](const QJsonValue &content, const net::Error &error) {
                         hideHud();
                         if (error) {
                             handleError(error);
                             return;
                         }
                         accountCreated(content);
                     });
}

void SelectWeightViewController::accountCreated(const QJsonValue &content)
{
    // The account exists now: a second press would try to create it again.
    m_registerButton->setEnabled(false);
    AccountEntry::enterWithLoginContent(this, Json::toObject(content));
}

void SelectWeightViewController::scrollToTheSpecifiedLocation()
{
    const double offset = SlidingRuler::snappedOffset(m_sv->contentOffset().x());
    m_sv->setContentOffsetAnimated(QPointF(offset, m_sv->contentOffset().y()), true);
}

void SelectWeightViewController::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    if (scrollView != m_sv || !m_weight)
        return;
    m_weight->setText(SlidingRuler::weightTextForOffset(scrollView->contentOffset().x()));
}

void SelectWeightViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool decelerate)
{
    if (scrollView == m_sv && !decelerate)
        scrollToTheSpecifiedLocation();
}

void SelectWeightViewController::scrollViewDidEndDecelerating(ui::ScrollView *scrollView)
{
    if (scrollView == m_sv)
        scrollToTheSpecifiedLocation();
}
