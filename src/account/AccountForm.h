// What the login and password-recovery screens are built from: the
// scrolling content, a hairline, a white form row with its label and
// right-aligned field, and the big rounded action button. Each is added to
// `parent` (not null).
#pragma once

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

namespace AccountForm {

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

// The row's label ("昵称：", 14-point, the theme's content colour) and,
// over it, the field: right-aligned 14-point text in the accent colour,
// return key Done. Both get `frame` (the row less its insets).
ui::Label *rowLabel(const QString &text, const QRectF &frame, ui::View *parent);
ui::TextField *rowField(const QString &placeholder, int tag, const QRectF &frame, ui::View *parent);

// "登录", "下一步": the theme's button colour, white 18-point title, corner
// radius 4.
ui::Button *actionButton(const QString &title, const QRectF &frame, ui::View *parent);

// A plain text button with its title against the right edge ("忘记密码?").
ui::Button *rightLinkButton(const QString &title, const QRectF &frame, ui::View *parent);

} // namespace AccountForm
