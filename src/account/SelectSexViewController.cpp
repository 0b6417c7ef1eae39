/*
 * Shows the two sexes as a pair of tappable sides and passes the choice on in the sign-up record.
 * m_selectGirl alone holds the choice: a tap sets it, showChoice() redraws both sides from it, and
 * the continue button turns it into the stored text. The record is touched only when the user
 * continues, so changing the choice before that leaves it as it was.
 */
#include "SelectSexViewController.h"

#include "SelectHeightViewController.h"

#include "app/util/Function.h"
#include "app/widgets/FormViews.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

namespace {

// A label button of a face: chosen, white on the accent; else grey on beige.
void styleLabel(ui::Button *button, bool chosen)
{
    button->setTitleColorForState(chosen ? QColor(Qt::white) : Function::getColorForContent3());
    button->setBackgroundColor(chosen ? Function::getColorForTitle1() : Function::getColorForChoiceOff());
}

} // namespace

SelectSexViewController::SelectSexViewController(QObject *parent)
    : RootViewController(parent), m_face_boy_xuan(ui::Image::named(QStringLiteral("face_boy_xuan"))),
      m_face_boy_xuanno(ui::Image::named(QStringLiteral("face_boy_xuanno"))),
      m_face_girl_xuan(ui::Image::named(QStringLiteral("face_girl_xuan"))),
      m_face_girl_xuanno(ui::Image::named(QStringLiteral("face_girl_xuanno")))
{ }

SelectSexViewController::~SelectSexViewController() = default;

void SelectSexViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();

    const float width = Function::getScreenWidth();
    const float height = Function::getScreenHeight(this);
    // Both face buttons take their size from this one picture, whichever picture they show. It is
    // loaded in the constructor, so the size is known here.
    const QSizeF face = m_face_girl_xuan.size();
    // Each face is centred in its half of the width between the 10-point
    // margins: the boy on the left, the girl on the right.
    const qreal half = (width - 20) / 2;
    const qreal top = 120;
    // With a width of 320 and a face 100 wide, half is 150, the boy starts at 10 + 25 = 35 and the
    // girl at 10 + 150 + 25 = 185.
    const qreal boyX = 10 + (half - face.width()) / 2;
    const qreal girlX = 10 + half + (half - face.width()) / 2;

    auto makeFace = [&](qreal x) {
        auto *button = new ui::Button(QRectF(x, top, face.width(), face.height()), view());
        button->setAdjustsImageWhenHighlighted(false);
        return button;
    };
    auto makeLabel = [&](qreal x, const QString &title) {
        // The label sits 10 points under its face and is inset 10 on each side: a face 100 wide at
        // 35 gets a label 80 wide at 45.
        auto *button = new ui::Button(QRectF(x + 10, top + face.height() + 10, face.width() - 20, 22), view());
        button->setTitleFont(ui::Font::systemFontOfSize(14));
        button->setTitleForState(title);
        button->setCornerRadius(4);
        return button;
    };
    m_buttonBoyFace = makeFace(boyX);
    m_buttonBoy = makeLabel(boyX, QStringLiteral("男"));
    m_buttonGirlFace = makeFace(girlX);
    m_buttonGirl = makeLabel(girlX, QStringLiteral("女"));
    // The face and the label of one side share a handler, so a tap on either makes the choice.
    for (ui::Button *button : {m_buttonBoyFace, m_buttonBoy})
        button->onTouchUpInside([this] { handleButtonBoyClickEvent(); });
    for (ui::Button *button : {m_buttonGirlFace, m_buttonGirl})
        button->onTouchUpInside([this] { handleButtonGirlClickEvent(); });
    // Gives the buttons their first pictures and colours, so it has to follow the creation of all
    // four.
    showChoice();

    m_continueButton = FormViews::bottomButton(QStringLiteral("继续"), width, height, view());
    m_continueButton->onTouchUpInside([this] { handleButtonClickEvent(); });
}

void SelectSexViewController::handleButtonBoyClickEvent()
{
    m_selectGirl = false;
    showChoice();
}

void SelectSexViewController::handleButtonGirlClickEvent()
{
    m_selectGirl = true;
    showChoice();
}

void SelectSexViewController::showChoice()
{
    // One test stands for all four buttons, which are made together in the same view. Before the
    // view loads, or after it is gone, the choice is still kept in m_selectGirl and only the
    // drawing is skipped.
    if (!m_buttonBoyFace)
        return;
    m_buttonBoyFace->setImageForState(m_selectGirl ? m_face_boy_xuanno : m_face_boy_xuan);
    m_buttonGirlFace->setImageForState(m_selectGirl ? m_face_girl_xuan : m_face_girl_xuanno);
    styleLabel(m_buttonBoy, !m_selectGirl);
    styleLabel(m_buttonGirl, m_selectGirl);
}

void SelectSexViewController::handleButtonClickEvent()
{
    // A step that was given no record starts one here; otherwise the entries already in it stay
    // and only the sex is overwritten.
    if (!m_registerData)
        m_registerData = std::make_shared<RegisterDataClass>();
    m_registerData->sex = m_selectGirl ? QStringLiteral("女") : QStringLiteral("男");

    SelectHeightViewController *next = createHeightStep();
    // Has to happen before the height step loads its view, because that step picks its face from
    // the recorded sex.
    next->setRegisterData(m_registerData);
    pushScreen(next, QStringLiteral("身高"));
}

SelectHeightViewController *SelectSexViewController::createHeightStep()
{
    return new SelectHeightViewController;
}
