// What the app's forms are built from: the scrolling content, a hairline, a
// row's label and right-aligned entry, the big rounded action button, the
// button pinned to the bottom, a right-aligned link and a heading with a
// gap. Each is added to `parent` (not null) and takes its look from a named
// style, the standard one unless told.
#pragma once

#include "Styles.h"

#include <QColor>
#include <QRectF>
#include <QString>

namespace ui {
class Button;
class Label;
class ScrollView;
class TextField;
class View;
} // namespace ui

namespace FormViews {

// A transparent scroll view of width by height at the top left, without
// indicators and always bouncing vertically, and in it the content view of
// the same size that the rows go into.
struct ScrollingContent
{
    ui::ScrollView *scrollView;
    ui::View *content;
};
ScrollingContent scrollingContent(qreal width, qreal height, ui::View *parent);

// One device pixel high (or wide), in the colour.
ui::View *hairline(const QRectF &frame, const QColor &color, ui::View *parent);

// A row's background at `frame`.
ui::View *rowBackground(const QRectF &frame, ui::View *parent, const style::FormRow &st = style::FormRow());

// The row's label ("昵称：") and, over it, the entry: right-aligned text in
// the entry colour, return key Done. Both get `frame` (the row less its
// insets).
ui::Label *rowLabel(const QString &text, const QRectF &frame, ui::View *parent,
                    const style::FormRow &st = style::FormRow());
ui::TextField *rowField(const QString &placeholder, int tag, const QRectF &frame, ui::View *parent,
                        const style::FormRow &st = style::FormRow());

// "登录", "下一步": a rounded button with its title.
ui::Button *actionButton(const QString &title, const QRectF &frame, ui::View *parent,
                         const style::ActionButton &st = style::ActionButton());

// The action button across a view `width` wide at the bottom of its
// `height`, inset from the left, right and bottom edges.
ui::Button *bottomButton(const QString &title, qreal width, qreal height, ui::View *parent,
                         const style::BottomButton &st = style::BottomButton());

// A plain text button with its title against the right edge ("忘记密码?"),
// in the row's entry colour and font size.
ui::Button *rightLinkButton(const QString &title, const QRectF &frame, ui::View *parent,
                            const style::FormRow &st = style::FormRow());

// A heading whose run of blanks leaves the gap a value label stands in:
// the blanks are drawn as wide as the phone's system font makes them (about
// 0.28 em; this family's are narrower), so the value stays clear of the
// words on either side. The text itself is kept as given.
void setHeadingText(ui::Label *label, const QString &text, qreal fontSize);

} // namespace FormViews
