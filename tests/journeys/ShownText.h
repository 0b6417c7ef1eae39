// The texts a user sees in a window, with where they are: labels, button
// titles, segments, tab titles, the navigation bar's title, text fields'
// text and placeholders. Only what is on screen counts: shown, inside every
// clipping parent, and nothing opaque painted over its centre.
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

// Whether `widget` is seen at `point` (window coordinates): nothing opaque
// (a filled view, a picture) is painted over it there. A dimming layer or a
// clear button over it still lets it be seen.
bool isSeen(QWidget *window, QWidget *widget, const QPoint &point);

// Whether `widget` is what is topmost at `point`: the topmost widget there,
// mouse-transparent ones included, is the widget, inside it, or one of its
// parents.
bool isOnTop(QWidget *window, QWidget *widget, const QPoint &point);

// Whether a tap at `point` reaches `widget`: the widget that takes the
// click there (mouse-transparent ones skipped) is the widget, inside it, one
// of its parents, or a button its own view laid over it.
bool takesTapAt(QWidget *window, QWidget *widget, const QPoint &point);

// The topmost shown widget at `point` of the window, mouse-transparent ones
// included (what is seen there).
QWidget *topmostAt(QWidget *window, const QPoint &point);

} // namespace jt
