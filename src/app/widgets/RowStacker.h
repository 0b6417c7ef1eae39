// The running y of a form being laid out: each call hands out the frame of
// the next row and moves down by its height, so a form's viewDidLoad reads
// as its list of rows.
//
//     RowStacker rows(content, width, row.inset);
//     field->setFrame(rows.next(row.height)); // inset from both edges
//     rows.skip(10);
//     rows.finish(scrollView);                // content and scroll sized to the rows
#pragma once

#include <QColor>
#include <QRectF>

namespace ui {
class ScrollView;
class View;
} // namespace ui

class RowStacker
{
public:
    RowStacker() = default;
    // Rows go into `content` (not null), `width` wide, from `top` down.
    RowStacker(ui::View *content, qreal width, qreal inset, qreal top = 0);

    // The next row, inset from both edges (`next`) or across the whole width
    // (`nextWide`); the running y moves past it.
    QRectF next(qreal height);
    QRectF nextWide(qreal height);
    // Leaves a gap.
    void skip(qreal gap) { m_y += gap; }

    // A hairline across the whole width in the colour, as the next row.
    ui::View *hairline(const QColor &color);

    // Makes the content as high as the rows and, when given, the scroll
    // view's content size the same.
    void finish(ui::ScrollView *scrollView = nullptr) const;

    ui::View *content() const { return m_content; }
    qreal width() const { return m_width; }
    qreal inset() const { return m_inset; }
    qreal y() const { return m_y; }

private:
    ui::View *m_content = nullptr;
    qreal m_width = 0;
    qreal m_inset = 0;
    qreal m_y = 0;
};
