/*
 * Places the shared ruler parts for a vertical ruler and carries the sign-up record on to the
 * weight step. The height is stored as the label's text, without conversion to a number.
 */
#include "SelectHeightViewController.h"

#include "SelectWeightViewController.h"

#include "app/widgets/Styles.h"

#include "platform/ui/Label.h"

SelectHeightViewController::SelectHeightViewController(QObject *parent)
    : RulerStepViewController(SlidingRuler::Kind::Height, parent)
{ }

SelectHeightViewController::~SelectHeightViewController() = default;

RulerStepViewController::Layout SelectHeightViewController::layout(float width, float usable,
                                                                   const QSizeF &faceSize) const
{
    const qreal middle = usable / 2;
    // The room the bottom button takes with its margin under it.
    const style::BottomButton button;
    const qreal buttonRoom = button.height + button.bottomInset;
    Layout layout;
    // Centred in the space above the button: with 500 usable, 60 of button room and a face 200
    // high, the top is (500 - 60 - 200) / 2 = 120.
    layout.face = QRectF(60, (usable - buttonRoom - faceSize.height()) / 2, faceSize.width(), faceSize.height());
    // The heading leaves a gap for the value between "身高:" and "cm".
    layout.heading = QStringLiteral("身高:              cm");
    layout.headingFrame = QRectF(35, middle - 120, 170, 50);
    layout.headingAlignment = ui::TextAlignment::Left;
    layout.value = QStringLiteral("160");
    layout.valueFrame = QRectF(70, middle - 123, 70, 50);
    // Ends 10 points from the right edge (width - 120 + 110) and 10 above the button's room.
    layout.ruler = QRectF(width - 120, 10, 110, usable - buttonRoom - 20);
    layout.buttonTitle = QStringLiteral("继续");
    return layout;
}

void SelectHeightViewController::handleButtonClickEvent()
{
    // Must come before registerData() below, since record() creates the record when the step was
    // given none.
    record().height = height()->text();
    SelectWeightViewController *next = createWeightStep();
    next->setRegisterData(registerData());
    pushScreen(next, QStringLiteral("体重"));
}

SelectWeightViewController *SelectHeightViewController::createWeightStep()
{
    return new SelectWeightViewController;
}
