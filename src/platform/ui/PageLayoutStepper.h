// Lays a shown page's document out in steps of a fixed weight, one step a
// turn of the screen's loop, in place of Qt's own lazy layout: Qt doubles its
// steps up to 200,000 characters (a turn of hundreds of milliseconds), and
// anything that asks for the document's whole size lays the rest out at
// once. A block weighs its text (TextWeight: an emoji as much as a line of
// letters); a table, which Qt lays out whole, what laying it out costs
// (PageBound::weightOf), so a step of many small tables is as short as one
// of text. What the screen can reach is only what is laid out, so painting
// and hit-testing never lay out more; the scroll range grows below what she
// reads. Pages laid out at once (a view for each) take their steps in turn
// with every other page's step on the screen's thread (ScreenTurn), one a
// turn of the loop in all. The same steps on every machine: no clock
// decides.
#pragma once

#include "ScreenTurn.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>

class QTextDocument;

namespace ui {

class PageLayoutStepper : public QObject
{
    Q_OBJECT
public:
    // The weight each step lays out, in characters as TextWeight weighs
    // them (Qt carries on to its next check point, at most 2,000 points
    // further down). A step that
    // begins with a table takes it whole, and the block after it.
    static constexpr int kStepCharacters = 4096;

    explicit PageLayoutStepper(QObject *parent = nullptr);
    ~PageLayoutStepper() override;

    // Takes over a document whose layout has just started from its top (its
    // page size set): its first step is laid out at once, the rest a step a
    // turn. A document laid out before is dropped, its steps with it.
    void start(QTextDocument *document);
    // The document was laid out again from its top (a new page width).
    void restart();
    void stop();

    bool isComplete() const { return m_complete; }
    // Lays out one step more; false when there was nothing left.
    bool step();
    // Lays out until `y` is reached or the document ends, a step a call.
    void keepAhead(qreal y);
    // Lays out until `y` is reached or the document ends, at once.
    void reach(qreal y);
    // While held, no step is taken in the background (a finger or a glide is
    // moving the page: keepAhead() keeps what she can reach laid out).
    void setHeld(bool held);

    // How far down the document is laid out (all of it once complete) and
    // how wide what is laid out is: what she can reach, never laying out more.
    qreal laidOutHeight() const;
    // The position in the document laid out to, at least (its end, once
    // complete).
    int laidOutPosition() const;
    qreal laidOutWidth() const;

signals:
    // After each step, and when the laid-out size changed.
    void grew();
    void completed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QTextDocument *document);
    void resume();

    QPointer<QTextDocument> m_document;
    ScreenTurn m_turn;
    // Laid out from the top up to this position at least.
    int m_reached = 0;
    bool m_complete = true;
    bool m_held = false;
    // Which document a size Qt reported belongs to.
    int m_generation = 0;
    QSizeF m_shownSize;
};

} // namespace ui
