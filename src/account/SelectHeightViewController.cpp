#include "SelectHeightViewController.h"

#include "SelectWeightViewController.h"
#include "SignUpViews.h"
#include "SlidingRuler.h"

#include "app/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

SelectHeightViewController::SelectHeightViewController(QObject *parent) : RootViewController(parent) {}

SelectHeightViewController::~SelectHeightViewController()
{
    // The scroll view goes with the view; it must not call back into a
    // half-destroyed screen.
    if (m_sv)
        m_sv->setDelegate(nullptr);
}

void SelectHeightViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();

    const float width = Function::getScreenWidth();
    const float usable = Function::getScreenHeight(this);
    const qreal middle = usable / 2;

    const bool girl = m_registerData && m_registerData->sex == QStringLiteral("女");
    const ui::Image face = ui::Image::named(girl ? QStringLiteral("face_girl_xuan") : QStringLiteral("face_boy_xuan"));
    m_faceView = new ui::ImageView(face, view());
    m_faceView->setFrame(QRectF(60, (usable - 54 - face.size().height()) / 2, face.size().width(),
                                face.size().height()));

    // The heading leaves a gap for the value between "身高:" and "cm".
    auto *heading = new ui::Label(QRectF(35, middle - 120, 170, 50), view());
    heading->setTextColor(Function::colorWithHexString(QStringLiteral("#333333")));
    heading->setTextAlignment(ui::TextAlignment::Left);
    signup::setHeadingText(heading, QStringLiteral("身高:              cm"), 16);

    m_height = new ui::Label(QRectF(70, middle - 123, 70, 50), view());
    m_height->setFont(ui::Font::systemFontOfSize(28));
    m_height->setTextColor(Function::colorWithHexString(QStringLiteral("#ff527b")));
    m_height->setTextAlignment(ui::TextAlignment::Center);
    m_height->setText(QStringLiteral("160"));

    ui::ScrollView *sv = nullptr;
    SlidingRuler::createRuler(SlidingRuler::Kind::Height, QRectF(width - 120, 10, 110, usable - 74), m_keduLength,
                              this, &sv, view());
    m_sv = sv;

    m_continueButton = signup::createBottomButton(QStringLiteral("继续"), width, usable, view());
    m_continueButton->onTouchUpInside([this] { handleButtonClickEvent(); });
}

void SelectHeightViewController::handleButtonClickEvent()
{
    if (!m_registerData)
        m_registerData = std::make_shared<RegisterDataClass>();
    m_registerData->height = m_height->text();

    SelectWeightViewController *next = createWeightStep();
    next->setTitle(QStringLiteral("体重"));
    next->setRegisterData(m_registerData);
    next->setHidesBottomBarWhenPushed(true);
    if (ui::NavigationController *navigation = navigationController())
        navigation->pushViewControllerAnimated(next, true);
    else
        delete next;
}

SelectWeightViewController *SelectHeightViewController::createWeightStep()
{
    return new SelectWeightViewController;
}

void SelectHeightViewController::scrollToTheSpecifiedLocation()
{
    const double offset = SlidingRuler::snappedOffset(m_sv->contentOffset().y());
    m_sv->setContentOffsetAnimated(QPointF(m_sv->contentOffset().x(), offset), true);
}

void SelectHeightViewController::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    if (scrollView != m_sv || !m_height)
        return;
    m_height->setText(SlidingRuler::heightTextForOffset(scrollView->contentOffset().y(), m_keduLength));
}

void SelectHeightViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool decelerate)
{
    if (scrollView == m_sv && !decelerate)
        scrollToTheSpecifiedLocation();
}

void SelectHeightViewController::scrollViewDidEndDecelerating(ui::ScrollView *scrollView)
{
    if (scrollView == m_sv)
        scrollToTheSpecifiedLocation();
}
