/*
 * Makes the parts of a form, each as a free function that creates a view, styles it, adds it to
 * the parent and returns it for the caller to adjust. No state is kept between calls, so the order
 * of the calls is the stacking order: what is added later lies on top. The bottom button only
 * works out a frame and leaves the rest to the action button, and the heading function works on a
 * label that already exists.
 */
#include "FormViews.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace FormViews {

ScrollingContent scrollingContent(qreal width, qreal height, ui::View *parent)
{
    auto *scroll = new ui::ScrollView(QRectF(0, 0, width, height));
    scroll->setBackgroundColor(Qt::transparent);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setAlwaysBounceVertical(true);
    parent->addSubview(scroll);

    // The content view's frame is in the scroll view's coordinates, so it starts at the origin
    // whatever the parent's own position.
    auto *content = new ui::View(QRectF(0, 0, width, height));
    scroll->addSubview(content);
    return {scroll, content};
}

ui::View *hairline(const QRectF &frame, const QColor &color, ui::View *parent)
{
    auto *line = new ui::View(frame);
    line->setBackgroundColor(color);
    parent->addSubview(line);
    return line;
}

ui::View *rowBackground(const QRectF &frame, ui::View *parent, const style::FormRow &st)
{
    auto *row = new ui::View(frame);
    row->setBackgroundColor(st.background);
    parent->addSubview(row);
    return row;
}

ui::Label *rowLabel(const QString &text, const QRectF &frame, ui::View *parent, const style::FormRow &st)
{
    auto *label = new ui::Label(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(st.fontSize));
    label->setTextColor(st.labelColor);
    parent->addSubview(label);
    return label;
}

// Call this after rowLabel for the same frame: the later subview lies on top, so the entry covers
// the label.
ui::TextField *rowField(const QString &placeholder, int tag, const QRectF &frame, ui::View *parent,
                        const style::FormRow &st)
{
    auto *field = new ui::TextField(frame);
    field->setTag(tag);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFontOfSize(st.fontSize));
    field->setTextColor(st.fieldColor);
    field->setTextAlignment(ui::TextAlignment::Right);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    parent->addSubview(field);
    return field;
}

ui::Button *actionButton(const QString &title, const QRectF &frame, ui::View *parent, const style::ActionButton &st)
{
    auto *button = new ui::Button(frame);
    button->setTitleForState(title);
    button->setTitleColorForState(st.titleColor);
    button->setTitleFont(ui::Font::systemFontOfSize(st.fontSize));
    button->setBackgroundColor(st.background);
    button->setCornerRadius(st.cornerRadius);
    parent->addSubview(button);
    return button;
}

ui::Button *bottomButton(const QString &title, qreal width, qreal height, ui::View *parent,
                         const style::BottomButton &st)
{
    // Measured from the bottom edge up: with width 320, height 480, inset 15, bottom inset 20 and
    // button height 44, the frame is x 15, y 416, 290 wide and 44 high.
    const QRectF frame(st.inset, height - st.bottomInset - st.height, width - 2 * st.inset, st.height);
    return actionButton(title, frame, parent, st);
}

ui::Button *rightLinkButton(const QString &title, const QRectF &frame, ui::View *parent, const style::FormRow &st)
{
    auto *button = new ui::Button(frame);
    button->setTitleForState(title);
    button->setTitleColorForState(st.fieldColor);
    button->setTitleFont(ui::Font::systemFontOfSize(st.fontSize));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    parent->addSubview(button);
    return button;
}

void setHeadingText(ui::Label *label, const QString &text, qreal fontSize)
{
    const ui::Font font = ui::Font::systemFontOfSize(fontSize);
    label->setFont(font);
    // What each blank lacks to reach 0.278 of the font size. At size 20 the goal is 5.56; if the
    // font's blank measures 4.5, 1.06 is added to each.
    const qreal extra = 0.278 * fontSize - font.widthOfText(QStringLiteral(" "));
    // A blank that is already wide enough needs no spacing, and a negative one would narrow the
    // gap.
    if (extra <= 0) {
        label->setText(text);
        return;
    }
    QFont spaced = font.qfont();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, extra);
    QList<ui::TextAttribute> blanks;
    // Collects each unbroken run of blanks as one attribute; "ab  c" gives start 2, length 2. Both
    // branches move i forward, so the loop ends.
    for (int i = 0; i < text.size();) {
        if (text.at(i) != QLatin1Char(' ')) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < text.size() && text.at(i) == QLatin1Char(' '))
            ++i;
        blanks.append(ui::TextAttribute::withFont(start, i - start, ui::Font(spaced)));
    }
    // Only the blanks carry the spaced font; on the other letters it would spread the words too.
    label->setAttributedText(text, blanks);
}

} // namespace FormViews
