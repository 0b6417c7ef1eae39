/*
 * Lays out a step whose value is picked on a ruler and keeps the value label in line with that
 * ruler. Loading the view asks the subclass for its layout and builds the views from it; from then
 * on scroll events rewrite the label. No separate number is kept: the label's text is the value,
 * and the subclasses read it back when their button is pressed.
 */
#include "RulerStepViewController.h"

#include "app/util/Function.h"
#include "app/widgets/FormViews.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

RulerStepViewController::RulerStepViewController(SlidingRuler::Kind kind, QObject *parent)
    : RootViewController(parent), m_kind(kind),
      m_keduLength(kind == SlidingRuler::Kind::Height ? SlidingRuler::kHeightLength : SlidingRuler::kWeightLength)
{ }

RulerStepViewController::~RulerStepViewController()
{
    // The scroll view goes with the view; it must not call back into a
    // half-destroyed screen.
    if (m_sv)
        m_sv->setDelegate(nullptr);
}

RegisterDataClass &RulerStepViewController::record()
{
    // Once this has run, registerData() is not null, so a subclass that uses the pointer calls
    // record() first.
    if (!m_registerData)
        m_registerData = std::make_shared<RegisterDataClass>();
    return *m_registerData;
}

void RulerStepViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();

    const float width = Function::getScreenWidth();
    const float usable = Function::getScreenHeight(this);

    // The sex is read once, here, so the record must be set before the view loads. With no record,
    // or any sex other than "女", the boy's face is shown.
    const bool girl = m_registerData && m_registerData->sex == QStringLiteral("女");
    const ui::Image face = ui::Image::named(girl ? QStringLiteral("face_girl_xuan") : QStringLiteral("face_boy_xuan"));
    const Layout parts = layout(width, usable, face.size());

    m_faceView = new ui::ImageView(face, view());
    m_faceView->setFrame(parts.face);

    auto *heading = new ui::Label(parts.headingFrame, view());
    heading->setTextColor(Function::getColorForContent2());
    heading->setTextAlignment(parts.headingAlignment);
    FormViews::setHeadingText(heading, parts.heading, 16);

    m_value = new ui::Label(parts.valueFrame, view());
    m_value->setFont(ui::Font::systemFontOfSize(28));
    m_value->setTextColor(Function::getColorForTitle1());
    m_value->setTextAlignment(ui::TextAlignment::Center);
    m_value->setText(parts.value);

    ui::ScrollView *sv = nullptr;
    // m_sv is still null during this call, so a scroll reported from inside it is ignored and the
    // label keeps the layout's starting text.
    SlidingRuler::createRuler(m_kind, parts.ruler, m_keduLength, this, &sv, view());
    m_sv = sv;

    m_bottomButton = FormViews::bottomButton(parts.buttonTitle, width, usable, view());
    m_bottomButton->onTouchUpInside([this] { handleButtonClickEvent(); });
}

void RulerStepViewController::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    // Other scroll views are ignored, and the label may already be gone with the view tree.
    if (scrollView != m_sv || !m_value)
        return;
    const double offset = SlidingRuler::offsetAlongRuler(m_kind, scrollView);
    m_value->setText(m_kind == SlidingRuler::Kind::Height ? SlidingRuler::heightTextForOffset(offset, m_keduLength)
                                                          : SlidingRuler::weightTextForOffset(offset));
}
