// How far to the right a shown page's content reaches: the last visible
// character of its widest laid-out line, so that a sideways drag stops
// there as a drag up stops at the page's end. Qt's own width also counts the
// blanks that end a line kept whole (a preformatted line's trailing spaces
// or tabs), an empty stretch she could pan into.
#pragma once

#include <QPointer>
#include <QtGlobal>

class QTextDocument;

namespace ui {

class PageContentEdge
{
public:
    // The width the page scrolls across, at most `laidOutWidth` (Qt's width
    // of what is laid out) and at least `viewWidth`. Blocks laid out since
    // the last call are measured; a new document or a new width starts over.
    qreal widthOf(const QTextDocument *document, qreal laidOutWidth, qreal viewWidth);
    // Measures the whole page again at the next call (its lines laid out anew).
    void forget();

private:
    QPointer<const QTextDocument> m_document;
    qreal m_laidOutWidth = 0;
    qreal m_viewWidth = 0;
    int m_nextBlock = 0;
    qreal m_edge = 0;
};

} // namespace ui
