#include "PageContentEdge.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>

namespace ui {

namespace {

// The right edge of `line`'s visible text, in the coordinates of its block's
// layout: blanks at its end are not content.
qreal visibleRight(const QTextLine &line, const QString &text)
{
    const int start = line.textStart();
    const int whole = std::min<int>(start + line.textLength(), int(text.size()));
    int end = whole;
    while (end > start && text.at(end - 1).isSpace())
        --end;
    if (end == whole)
        return line.x() + line.naturalTextWidth();
    // Right to left, the logical end is on the left: the start is the right.
    return std::max(line.cursorToX(start), line.cursorToX(end));
}

} // namespace

qreal PageContentEdge::widthOf(const QTextDocument *document, qreal laidOutWidth, qreal viewWidth)
{
    // Nothing wider than the view, or a frame (a table) that reaches as far
    // as Qt says: nothing to trim.
    if (!document || laidOutWidth <= viewWidth || !document->rootFrame()->childFrames().isEmpty())
        return laidOutWidth;
    if (document != m_document || laidOutWidth != m_laidOutWidth || viewWidth != m_viewWidth) {
        m_document = document;
        m_laidOutWidth = laidOutWidth;
        m_viewWidth = viewWidth;
        m_nextBlock = 0;
        m_edge = 0;
    }
    // Blocks past the part laid out have no lines yet.
    QTextBlock block = document->findBlockByNumber(m_nextBlock);
    for (; block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!block.isVisible() || !layout)
            continue;
        if (layout->lineCount() == 0)
            break;
        const qreal left = layout->position().x();
        const QString text = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // Only a line past the view or the widest so far can move the edge.
            if (left + line.x() + line.naturalTextWidth() > std::max(viewWidth, m_edge))
                m_edge = std::max(m_edge, left + visibleRight(line, text));
        }
    }
    m_nextBlock = block.isValid() ? block.blockNumber() : document->blockCount();
    return std::clamp(m_edge + document->documentMargin(), viewWidth, laidOutWidth);
}

void PageContentEdge::forget()
{
    m_document.clear();
}

} // namespace ui
