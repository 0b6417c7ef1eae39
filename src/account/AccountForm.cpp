/*
 * Builds the views of the account forms with their fonts, theme colours and frames already set.
 * Each function creates one view, except scrollingContent, which nests two, then adds it to the
 * given parent and returns it so that the caller can finish it. No state is kept between calls.
 * Taps, text delegates and the position of each row are left to the caller.
 */
#include "AccountForm.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace AccountForm {

// The content view's frame is in the scroll view's coordinates, so it starts at 0,0 and rows are
// placed relative to it. Only frames are set here, no content size.
ScrollingContent scrollingContent(qreal width, qreal height, ui::View *parent)
{
    auto *scroll = new ui::ScrollView(QRectF(0, 0, width, height));
    scroll->setBackgroundColor(Qt::transparent);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setAlwaysBounceVertical(true);
    parent->addSubview(scroll);

    auto *content = new ui::View(QRectF(0, 0, width, height));
    scroll->addSubview(content);
    return {scroll, content};
}

// Draws the frame as given: the one-pixel thickness has to be worked out by the caller.
ui::View *hairline(const QRectF &frame, const QColor &color, ui::View *parent)
{
    auto *line = new ui::View(frame);
    line->setBackgroundColor(color);
    parent->addSubview(line);
    return line;
}

ui::Label *rowLabel(const QString &text, const QRectF &frame, ui::View *parent)
{
    auto *label = new ui::Label(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(Function::getColorForContent2());
    parent->addSubview(label);
    return label;
}

// Shares its frame with rowLabel, so add the label first to keep the field on top. The
// right-aligned text leaves the left side to the label.
ui::TextField *rowField(const QString &placeholder, int tag, const QRectF &frame, ui::View *parent)
{
    auto *field = new ui::TextField(frame);
    field->setTag(tag);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFontOfSize(14));
    field->setTextColor(Function::getColorForTitle1());
    field->setTextAlignment(ui::TextAlignment::Right);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    parent->addSubview(field);
    return field;
}

ui::Button *actionButton(const QString &title, const QRectF &frame, ui::View *parent)
{
    auto *button = new ui::Button(frame);
    button->setTitleForState(title);
    button->setTitleColorForState(Qt::white);
    button->setTitleFont(ui::Font::systemFontOfSize(18));
    button->setBackgroundColor(Function::getColorForButton1());
    button->setCornerRadius(4);
    parent->addSubview(button);
    return button;
}

// The frame, not the title's width, sets the button's extent.
ui::Button *rightLinkButton(const QString &title, const QRectF &frame, ui::View *parent)
{
    auto *button = new ui::Button(frame);
    button->setTitleForState(title);
    button->setTitleColorForState(Function::getColorForTitle1());
    button->setTitleFont(ui::Font::systemFontOfSize(14));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    parent->addSubview(button);
    return button;
}

} // namespace AccountForm
