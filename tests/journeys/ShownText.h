// The texts a user sees in a window, with where they are: labels, button
// titles, segments, tab titles, the navigation bar's title, text fields'
// text and placeholders. Only what is on screen counts: shown, inside every
// clipping parent, and the topmost thing at its centre.
#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace ui {
class Label;
}

namespace jt {

struct ShownText
{
    QPointer<QWidget> widget;
    QString text;
    QRect rect;  // in the window's coordinates: the part on screen
    QFont font;
    ui::Label *label = nullptr; // when the text is a label's
    bool isPlaceholder = false; // an empty field's hint
};

// Every text on screen in the window, in painting order.
QList<ShownText> shownTexts(QWidget *window);

// The part of `rect` (widget coordinates) left inside the widget's clipping
// parents, in the window's coordinates; empty when the widget is hidden.
QRect clippedRect(QWidget *widget, const QRect &rect);

// Whether `widget` is what a tap at `point` (window coordinates) would land
// on or see: the topmost widget there, mouse-transparent ones included, is
// the widget, inside it, or one of its parents.
bool isOnTop(QWidget *window, QWidget *widget, const QPoint &point);

// The topmost shown widget at `point` of the window, mouse-transparent ones
// included (what is seen there).
QWidget *topmostAt(QWidget *window, const QPoint &point);

} // namespace jt
