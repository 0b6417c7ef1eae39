/*
 * Puts together one row of a page: row takes a band from the stacker and captions it, and the
 * other functions add a part to a band they are given. Each of those parts is placed from the
 * band's frame at the time of the call, so the band must have its final size first; resizing it
 * later does not move them.
 */
#include "MeRows.h"

#include "app/util/Function.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/Styles.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

namespace {

constexpr qreal kArrowInset = 10;
constexpr qreal kSwitchWidth = 50;
constexpr qreal kSwitchHeight = 30;
constexpr qreal kNoteFontSize = 12;

} // namespace

namespace MeRows {

ui::View *row(RowStacker &rows, const QString &text, qreal height)
{
    const style::FormRow st;
    auto *band = new ui::View(rows.nextWide(height), rows.content());
    band->setBackgroundColor(st.background);
    // Behind the hairlines: a half-point line shares a screen pixel with the band.
    band->lower();
    // The inset is taken off on both sides: 320 wide with an inset of 10 leaves 300.
    caption(band, text, st.inset, rows.width() - 2 * st.inset);
    // Must follow nextWide, which takes the band's space first; the line then comes below it.
    rows.hairline(st.lineColor);
    return band;
}

ui::Label *caption(ui::View *band, const QString &text, qreal x, qreal width)
{
    const style::FormRow st;
    auto *label = new ui::Label(QRectF(x, 0, width, band->frame().height()), band);
    label->setText(text);
    label->setTextColor(Function::getColorForTitle2());
    label->setFont(ui::Font::systemFontOfSize(st.fontSize));
    return label;
}

void arrow(ui::View *band)
{
    const ui::Image image = ui::Image::named(QStringLiteral("icon_right"));
    auto *view = new ui::ImageView(image, band);
    const QSizeF size = image.size();
    // Uses the image's own size. An 8 x 14 image in a 320 x 44 band lands at x = 302, y = 15.
    view->setFrame(QRectF(band->frame().width() - kArrowInset - size.width(),
                          (band->frame().height() - size.height()) / 2, size.width(), size.height()));
}

ui::Button *cover(ui::View *band, std::function<void()> action)
{
    auto *button = new ui::Button(QRectF(QPointF(), band->frame().size()), band);
    button->onTouchUpInside(std::move(action));
    return button;
}

ui::Switch *rowSwitch(ui::View *band)
{
    const style::FormRow st;
    // With an inset of 10, a 320 x 44 band puts the switch at x = 260, y = 7.
    const QRectF frame(band->frame().width() - st.inset - kSwitchWidth, (band->frame().height() - kSwitchHeight) / 2,
                       kSwitchWidth, kSwitchHeight);
    auto *control = new ui::Switch(frame, band);
    control->setBackgroundColor(Qt::transparent);
    control->setTintColor(Function::getColorForButton1_());
    control->setOnTintColor(Function::getColorForButton1());
    control->setTextFont(ui::Font::systemFontOfSize(st.fontSize));
    return control;
}

ui::Label *note(ui::View *band, const QString &text, qreal right)
{
    // Starts at the band's left edge, so a long note grows leftwards into the caption's area.
    auto *label = new ui::Label(QRectF(0, 0, band->frame().width() - right, band->frame().height()), band);
    label->setText(text);
    label->setTextColor(Function::getColorForNote());
    label->setFont(ui::Font::systemFontOfSize(kNoteFontSize));
    label->setTextAlignment(ui::TextAlignment::Right);
    return label;
}

} // namespace MeRows
