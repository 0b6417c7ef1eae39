/*
 * Wraps, truncates, measures, draws and hit-tests text on top of QTextLayout. Setters only mark
 * the block stale; layout() then builds lines, decides how many are visible and, if text is cut,
 * may build again with an ellipsis or fewer lines. Drawing and hit-testing read that final layout
 * and do nothing until layout() has run after a change. The measuring functions run the same steps
 * on a temporary block.
 */
#include "TextMetrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <climits>

namespace ui {

namespace {

// QTextLayout ends lines at the Unicode line separator, not at a line feed;
// the same length keeps attribute positions valid.
QString withLineSeparators(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QChar::LineSeparator;
    return text;
}

// Line width for text that must not wrap at the box: single-line blocks and widths of 0 or less.
constexpr qreal kUnlimited = 1.0e7;
const QChar kEllipsis(0x2026);

// The longest head of `text` that fits `width` together with an ellipsis.
QString elideTail(const QString &text, const QFontMetricsF &metrics, qreal width, bool forceEllipsis)
{
    if (!forceEllipsis && metrics.horizontalAdvance(text) <= width)
        return text;
    // Binary search where the head of length lo is the longest known to fit. Rounding mid up is
    // what ends it: with lo 3 and hi 4, rounding down would give 3 again and loop forever. If not
    // even one character fits, lo stays 0 and the ellipsis stands alone.
    int lo = 0;
    int hi = int(text.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid) + kEllipsis) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Never split a surrogate pair.
    if (lo > 0 && text.at(lo - 1).isHighSurrogate())
        --lo;
    return text.left(lo) + kEllipsis;
}

} // namespace

TextBlock::TextBlock() = default;
// Defined here because the header only declares QTextLayout, and the unique_ptr needs the complete
// type to delete it.
TextBlock::~TextBlock() = default;

void TextBlock::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidate();
}

void TextBlock::setFont(const Font &font)
{
    if (font == m_font)
        return;
    m_font = font;
    invalidate();
}

void TextBlock::setAttributes(const QList<TextAttribute> &attributes)
{
    // No comparison with the old list, so each call costs a new layout, even with equal
    // attributes.
    m_attributes = attributes;
    invalidate();
}

void TextBlock::setLineBreakMode(LineBreakMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    invalidate();
}

void TextBlock::setNumberOfLines(int lines)
{
    // Clamped before the comparison, so a negative count means no limit, like 0, and does not
    // discard a valid layout.
    lines = std::max(lines, 0);
    if (lines == m_numberOfLines)
        return;
    m_numberOfLines = lines;
    invalidate();
}

void TextBlock::setEllipsisWhenCut(bool ellipsis)
{
    if (ellipsis == m_ellipsisWhenCut)
        return;
    m_ellipsisWhenCut = ellipsis;
    invalidate();
}

// Describes the layout last built, even when a setter has since marked it stale.
QString TextBlock::displayedText() const
{
    if (!m_layout)
        return {};
    QString text = m_layout->text();
    int end = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        end = line.textStart() + line.textLength();
    }
    // The layout holds its whole input, including what lies beyond the last line created, so the
    // text is cut at that line's end.
    text.truncate(end);
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

int TextBlock::lineCount() const
{
    return m_layout ? m_layout->lineCount() : 0;
}

// Replaces the layout with one of at most maxLines lines. It leaves m_size and m_truncated alone;
// layout() works those out from the result.
void TextBlock::build(const QString &text, int maxLines, qreal width)
{
    m_layout = std::make_unique<QTextLayout>(text, m_font.qfont());
    QTextOption option;
    if (m_numberOfLines == 1)
        option.setWrapMode(QTextOption::NoWrap);
    else if (m_mode == LineBreakMode::CharWrap)
        option.setWrapMode(QTextOption::WrapAnywhere);
    else
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    // Keeps the shaped text after endLayout(), since the same lines are drawn and hit-tested
    // repeatedly.
    m_layout->setCacheEnabled(true);

    QList<QTextLayout::FormatRange> formats;
    for (const TextAttribute &a : m_attributes) {
        // Runs may reach outside the text, above all once it has been shortened. In 10 characters,
        // location 8 with length 5 covers 8 to 10; a run starting past the end becomes empty and
        // is skipped.
        const int start = std::clamp(a.location, 0, int(text.size()));
        const int end = std::clamp(a.location + a.length, start, int(text.size()));
        if (end <= start)
            continue;
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = end - start;
        // Without its own colour a run takes the pen that draw() sets.
        if (a.color.isValid())
            range.format.setForeground(a.color);
        if (a.hasFont)
            range.format.setFont(a.font.qfont(), QTextCharFormat::FontPropertiesAll);
        formats.append(range);
    }
    m_layout->setFormats(formats);

    // A single line ignores the box here, so its natural width can exceed it and layout() can
    // notice that it is too wide.
    const qreal lineWidth = (width > 0 && m_numberOfLines != 1) ? width : kUnlimited;
    m_layout->beginLayout();
    qreal y = 0;
    while (m_layout->lineCount() < maxLines) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout->endLayout();
}

void TextBlock::layout(qreal width, qreal maxHeight)
{
    if (m_valid && width == m_width && maxHeight == m_maxHeight)
        return;
    m_valid = true;
    m_width = width;
    m_maxHeight = maxHeight;
    m_truncated = false;
    m_size = QSizeF(0, 0);
    // Without a layout, lineCount() gives 0, draw() paints nothing and the size stays 0 x 0.
    if (m_text.isEmpty()) {
        m_layout.reset();
        return;
    }

    const QString text = withLineSeparators(m_text);
    // One line more than allowed tells whether anything was left out.
    const int lineLimit = m_numberOfLines > 0 ? m_numberOfLines : INT_MAX - 1;
    // With no line limit this asks for INT_MAX lines, which is why lineLimit stops one short of
    // it: the sum must not overflow.
    build(text, lineLimit + 1, width);

    // Lines that fit: the limit, and whole lines within the height (at least one).
    int visible = 0;
    qreal height = 0;
    for (int i = 0; i < m_layout->lineCount() && i < lineLimit; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        if (maxHeight > 0 && visible > 0 && height + line.height() > maxHeight + 0.01)
            break;
        height += line.height();
        ++visible;
    }
    // Text is not empty here and lineLimit is at least 1, so visible is at least 1 and the index
    // is valid.
    const QTextLine last = m_layout->lineAt(visible - 1);
    const int lastEnd = last.textStart() + last.textLength();
    const bool moreFollows = lastEnd < text.size();
    const bool tooWide = width > 0 && last.naturalTextWidth() > width + 0.01;
    m_truncated = moreFollows || tooWide;

    const bool middleOrHead = m_mode == LineBreakMode::TruncatingHead || m_mode == LineBreakMode::TruncatingMiddle;
    // Clip never gets an ellipsis; the two wrapping modes get one only when m_ellipsisWhenCut is
    // set.
    const bool truncating = m_mode == LineBreakMode::TruncatingTail || middleOrHead
                            || (m_ellipsisWhenCut && m_mode != LineBreakMode::Clip);
    if (m_truncated && truncating && width > 0) {
        // Rebuild with the last visible line shortened to fit with an ellipsis.
        const int start = last.textStart();
        int paragraphEnd = int(text.indexOf(QChar::LineSeparator, start));
        if (paragraphEnd < 0)
            paragraphEnd = int(text.size());
        // Takes the rest of the paragraph, not just the wrapped line, so the ellipsis can follow
        // part of a word that had moved to the next line.
        const QString rest = text.mid(start, paragraphEnd - start);
        const QFontMetricsF metrics(m_font.qfont());
        QString shortened;
        // Hidden paragraphs force an ellipsis at the tail in every truncating mode: "One" and
        // "Two" on separate lines, limited to one line, show "One…" even though "One" fits.
        if (!middleOrHead || paragraphEnd < text.size())
            shortened = elideTail(rest, metrics, width, paragraphEnd < text.size() || moreFollows);
        else
            shortened = metrics.elidedText(
                rest, m_mode == LineBreakMode::TruncatingHead ? Qt::ElideLeft : Qt::ElideMiddle, width);
        build(text.left(start) + shortened, visible, width);
        visible = std::min(visible, m_layout->lineCount());
    } else if (visible < m_layout->lineCount()) {
        // Cut to the lines that fit (the extra line only told us more followed).
        build(text, visible, width);
    }

    qreal widest = 0;
    height = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        widest = std::max(widest, line.naturalTextWidth());
        height += line.height();
    }
    if (width > 0)
        widest = std::min(widest, width);
    m_size = QSizeF(widest, height);
}

void TextBlock::draw(QPainter &painter, const QPointF &origin, qreal boxWidth, Qt::Alignment alignment,
                     const QColor &color, bool useAttributeColors) const
{
    if (!m_layout || !m_valid)
        return;
    painter.save();
    painter.setPen(color);
    if (!useAttributeColors) {
        // A shadow pass in one colour: runs with their own colour would draw
        // a coloured copy, so such text has no shadow.
        for (const TextAttribute &a : m_attributes)
            if (a.color.isValid()) {
                // Balances the save() above before leaving early.
                painter.restore();
                return;
            }
    }
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        qreal x = 0;
        const qreal free = boxWidth - line.naturalTextWidth();
        if (alignment & Qt::AlignRight)
            x = free;
        else if (alignment & Qt::AlignHCenter)
            x = free / 2;
        line.draw(&painter, origin + QPointF(std::max<qreal>(x, 0), 0));
    }
    painter.restore();
}

// Repeats draw()'s alignment arithmetic; change both together or taps will miss the text on
// screen.
int TextBlock::characterIndexAt(const QPointF &point, qreal boxWidth, Qt::Alignment alignment) const
{
    if (!m_layout || !m_valid)
        return -1;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        // The bottom edge is excluded, so a point on the border of two lines belongs to the lower
        // one.
        if (point.y() < line.y() || point.y() >= line.y() + line.height())
            continue;
        const qreal free = boxWidth - line.naturalTextWidth();
        qreal x = 0;
        if (alignment & Qt::AlignRight)
            x = free;
        else if (alignment & Qt::AlignHCenter)
            x = free / 2;
        x = std::max<qreal>(x, 0);
        const qreal inLine = point.x() - x;
        if (inLine < 0 || inLine > line.naturalTextWidth())
            return -1;
        // The character whose advance holds the point, not the nearest edge.
        const int cursor = line.xToCursor(inLine, QTextLine::CursorOnCharacter);
        // Keeps the index on this line: with start 5 and length 4, a cursor of 9 at the right edge
        // becomes 8, not the next line's first character.
        return std::clamp(cursor, line.textStart(), line.textStart() + std::max(line.textLength() - 1, 0));
    }
    return -1;
}

QSizeF TextMetrics::sizeOfText(const QString &text, const Font &font)
{
    return boundingSize(text, font, 0, 0, 0);
}

QSizeF TextMetrics::boundingSize(const QString &text, const Font &font, qreal width, qreal maxHeight, int numberOfLines)
{
    TextBlock block;
    block.setText(text);
    block.setFont(font);
    // A wrapping mode with the ellipsis switch left off, so a limit drops whole lines without
    // shortening the last one.
    block.setLineBreakMode(LineBreakMode::WordWrap);
    block.setNumberOfLines(numberOfLines);
    block.layout(width, maxHeight);
    return block.size();
}

} // namespace ui
