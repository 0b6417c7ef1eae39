#include "PageBound.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

using P = PageBound;

// A flattened row's cells go on one line up to this length, on lines of
// their own past it.
constexpr int kLongestJoinedLine = 2000;

void clampReal(QTextFormat &format, int property, qreal low, qreal high)
{
    if (!format.hasProperty(property))
        return;
    const qreal value = format.doubleProperty(property);
    format.setProperty(property, std::isfinite(value) ? std::clamp(value, low, high) : low);
}

void clampInt(QTextFormat &format, int property, int low, int high)
{
    if (format.hasProperty(property))
        format.setProperty(property, std::clamp(format.intProperty(property), low, high));
}

QTextLength clampLength(const QTextLength &length, qreal most)
{
    const qreal value = length.rawValue();
    switch (length.type()) {
    case QTextLength::FixedLength:
        return QTextLength(QTextLength::FixedLength, std::isfinite(value) ? std::clamp(value, 0.0, most) : 0.0);
    case QTextLength::PercentageLength:
        return QTextLength(QTextLength::PercentageLength, std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0);
    case QTextLength::VariableLength:
        break;
    }
    return length;
}

void clampLengthProperty(QTextFormat &format, int property, qreal most)
{
    if (format.hasProperty(property))
        format.setProperty(property, clampLength(format.lengthProperty(property), most));
}

// A character format (of text, a picture or a cell) at a phone page's
// scale, with no tie to the parsed document's objects.
void clampCharFormat(QTextFormat &format)
{
    format.clearProperty(QTextFormat::ObjectIndex);
    clampReal(format, QTextFormat::FontPointSize, 1, P::kMaxFontSize);
    clampInt(format, QTextFormat::FontPixelSize, 1, int(P::kMaxFontSize));
    clampInt(format, QTextFormat::FontSizeAdjustment, -3, 4);
    clampInt(format, QTextFormat::FontStretch, 50, 200);
    clampReal(format, QTextFormat::FontWordSpacing, -4, 16);
    if (format.intProperty(QTextFormat::FontLetterSpacingType) == QFont::AbsoluteSpacing)
        clampReal(format, QTextFormat::FontLetterSpacing, -4, 16);
    else
        clampReal(format, QTextFormat::FontLetterSpacing, 50, 300);
}

QTextBlockFormat boundedBlockFormat(QTextBlockFormat format, int width)
{
    format.clearProperty(QTextFormat::ObjectIndex);
    for (const int margin : {QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin, QTextFormat::BlockLeftMargin,
                             QTextFormat::BlockRightMargin})
        clampReal(format, margin, 0, P::kMaxSpacing);
    clampReal(format, QTextFormat::TextIndent, -P::kMaxSpacing, P::kMaxSpacing);
    clampInt(format, QTextFormat::BlockIndent, 0, P::kMaxIndent);
    if (format.intProperty(QTextFormat::LineHeightType) == QTextBlockFormat::ProportionalHeight)
        clampReal(format, QTextFormat::LineHeight, 50, 300);
    else
        clampReal(format, QTextFormat::LineHeight, 0, 2 * P::kMaxFontSize);
    clampLengthProperty(format, QTextFormat::BlockTrailingHorizontalRulerWidth, width);
    return format;
}

QTextTableFormat boundedTableFormat(QTextTableFormat format, int rows, int width)
{
    format.clearProperty(QTextFormat::ObjectIndex);
    clampReal(format, QTextFormat::FrameBorder, 0, 8);
    for (const int margin : {QTextFormat::FrameMargin, QTextFormat::FrameTopMargin, QTextFormat::FrameBottomMargin,
                             QTextFormat::FrameLeftMargin, QTextFormat::FrameRightMargin, QTextFormat::FramePadding})
        clampReal(format, margin, 0, P::kMaxSpacing);
    clampReal(format, QTextFormat::TableCellSpacing, 0, 16);
    clampReal(format, QTextFormat::TableCellPadding, 0, 16);
    clampInt(format, QTextFormat::TableHeaderRowCount, 0, rows);
    clampLengthProperty(format, QTextFormat::FrameWidth, width);
    clampLengthProperty(format, QTextFormat::FrameHeight, P::kMaxHeight);
    if (format.hasProperty(QTextFormat::TableColumnWidthConstraints)) {
        QList<QTextLength> widths = format.columnWidthConstraints();
        for (QTextLength &column : widths)
            column = clampLength(column, width);
        format.setColumnWidthConstraints(widths);
    }
    return format;
}

QTextCharFormat boundedCellFormat(QTextCharFormat format)
{
    clampCharFormat(format);
    // Spans are the table's own, made by merging its cells.
    format.clearProperty(QTextFormat::TableCellRowSpan);
    format.clearProperty(QTextFormat::TableCellColumnSpan);
    for (const int padding : {QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding,
                              QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding})
        clampReal(format, padding, 0, 16);
    for (const int border : {QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder,
                             QTextFormat::TableCellLeftBorder, QTextFormat::TableCellRightBorder})
        clampReal(format, border, 0, 8);
    return format;
}

// A picture no wider than the page and no taller than the bound, its
// proportions kept.
void clampPicture(QTextFormat &format, int width)
{
    qreal w = format.doubleProperty(QTextFormat::ImageWidth);
    qreal h = format.doubleProperty(QTextFormat::ImageHeight);
    if (!std::isfinite(w) || w < 0) {
        format.clearProperty(QTextFormat::ImageWidth);
        w = 0;
    }
    if (!std::isfinite(h) || h < 0) {
        format.clearProperty(QTextFormat::ImageHeight);
        h = 0;
    }
    if (w > width) {
        if (h > 0)
            format.setProperty(QTextFormat::ImageHeight, h * width / w);
        format.setProperty(QTextFormat::ImageWidth, qreal(width));
    }
    clampReal(format, QTextFormat::ImageHeight, 0, P::kMaxHeight);
}

// A picture's format as text, for its alt text.
QTextCharFormat asText(QTextCharFormat format)
{
    for (const int property : {int(QTextFormat::ObjectType), int(QTextFormat::ImageName), int(QTextFormat::ImageTitle),
                               int(QTextFormat::ImageAltText), int(QTextFormat::ImageWidth),
                               int(QTextFormat::ImageHeight), int(QTextFormat::ImageQuality)})
        format.clearProperty(property);
    return format;
}

// Whether a picture's address names a scheme other than http or https
// (data:, file: ...): the view never loads those.
bool isUnloadable(const QString &name)
{
    const QString scheme = QUrl(name.trimmed()).scheme().toLower();
    return !scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https");
}

bool isBlank(const QTextBlock &block)
{
    const QString text = block.text();
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

class Copier
{
public:
    Copier(const QTextDocument &from, QTextDocument &into, int stopAt, int width)
        : m_from(from), m_cursor(&into), m_stopAt(stopAt), m_width(std::max(1, width))
    { }

    P::Copied run()
    {
        // One edit: a cursor outside one lays out the block it wrote in after
        // each insertion, which made a long line cost its length squared.
        QTextCursor edit = m_cursor;
        edit.beginEditBlock();
        const QTextFrame *root = m_from.rootFrame();
        copyItems(root->begin(), root->end());
        edit.endEditBlock();
        return m_out;
    }

private:
    void copyItems(QTextFrame::iterator it, const QTextFrame::iterator &end)
    {
        for (; it != end && !m_stopped; ++it) {
            QTextFrame *frame = it.currentFrame();
            const int at = frame ? frame->firstPosition() : it.currentBlock().position();
            if (at >= m_stopAt) {
                m_stopped = true;
                m_out.cut = true;
                return;
            }
            if (auto *table = qobject_cast<QTextTable *>(frame))
                copyTable(table);
            else if (frame) // a frame of its own (a float, a bordered block): its content in line
                copyItems(frame->begin(), frame->end());
            else
                copyBlock(it.currentBlock());
        }
    }

    void startBlock(const QTextBlockFormat &block, const QTextCharFormat &chars)
    {
        if (m_fresh) {
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(chars);
            m_fresh = false;
        } else {
            m_cursor.insertBlock(block, chars);
        }
    }

    void copyBlock(const QTextBlock &block)
    {
        // Flattened tables leave no empty lines.
        if (m_flat > 0 && isBlank(block))
            return;
        if (m_join && m_lineOpen && m_cursor.block().length() < kLongestJoinedLine) {
            m_cursor.insertText(QStringLiteral(" "), charFormat(block.charFormatIndex(), block.charFormat()));
        } else {
            startBlock(blockFormat(block), charFormat(block.charFormatIndex(), block.charFormat()));
            if (QTextList *list = block.textList())
                addToList(list);
        }
        m_join = false;
        m_lineOpen = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat source = fragment.charFormat();
            const QTextCharFormat format = charFormat(fragment.charFormatIndex(), source);
            // A block as long as a page is cut in it.
            if (fragment.position() + fragment.length() > m_stopAt) {
                m_stopped = true;
                m_out.cut = true;
                QString text = fragment.text().left(std::max(0, m_stopAt - fragment.position()));
                if (!text.isEmpty() && text.back().isHighSurrogate())
                    text.chop(1);
                if (!source.isImageFormat())
                    m_cursor.insertText(text, format);
                return;
            }
            if (!source.isImageFormat()) {
                m_cursor.insertText(fragment.text(), format);
                continue;
            }
            // One picture a character, identical ones sharing a fragment.
            for (int i = 0; i < fragment.length(); ++i)
                copyPicture(source.toImageFormat(), format);
        }
    }

    void copyPicture(const QTextImageFormat &source, const QTextCharFormat &bounded)
    {
        if (m_out.pictures < P::kMaxPictures && !isUnloadable(source.name())) {
            ++m_out.pictures;
            m_cursor.insertImage(bounded.toImageFormat());
            return;
        }
        m_out.bounded = true;
        const QString alt = source.stringProperty(QTextFormat::ImageAltText);
        if (!alt.isEmpty())
            m_cursor.insertText(alt, asText(bounded));
    }

    void addToList(QTextList *source)
    {
        if (QTextList *list = m_lists.value(source)) {
            list->add(m_cursor.block());
            return;
        }
        QTextListFormat format = source->format();
        format.clearProperty(QTextFormat::ObjectIndex);
        clampInt(format, QTextFormat::ListIndent, 0, P::kMaxIndent);
        m_lists.insert(source, m_cursor.createList(format));
    }

    void copyTable(QTextTable *source)
    {
        const int rows = source->rows();
        const int columns = source->columns();
        const int depth = m_keptTables + 1;
        const qint64 cost = (qint64(rows) * columns) << (2 * std::min(depth - 1, P::kMaxTableDepth));
        if (m_flat > 0 || depth > P::kMaxTableDepth || m_spent + cost > P::kTableCellBudget) {
            flattenTable(source);
            return;
        }
        m_spent += cost;
        QTextTable *table = m_cursor.insertTable(rows, columns, boundedTableFormat(source->format(), rows, m_width));
        const auto eachCell = [&](const auto &work) {
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column) {
                    const QTextTableCell cell = source->cellAt(row, column);
                    if (cell.row() == row && cell.column() == column)
                        work(cell);
                }
        };
        eachCell([&](const QTextTableCell &cell) {
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                table->mergeCells(cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan());
        });
        ++m_keptTables;
        eachCell([&](const QTextTableCell &cell) {
            QTextTableCell into = table->cellAt(cell.row(), cell.column());
            into.setFormat(boundedCellFormat(cell.format()));
            m_cursor = into.firstCursorPosition();
            m_fresh = true;
            m_join = m_lineOpen = false;
            copyItems(cell.begin(), cell.end());
        });
        --m_keptTables;
        m_cursor.setPosition(table->lastPosition() + 1);
        m_fresh = true;
        m_join = m_lineOpen = false;
    }

    // The table's cells as lines: a row's cells one after another on a line,
    // what they hold on lines of its own.
    void flattenTable(QTextTable *source)
    {
        m_out.bounded = true;
        ++m_flat;
        for (int row = 0; row < source->rows() && !m_stopped; ++row) {
            m_lineOpen = false;
            bool first = true;
            for (int column = 0; column < source->columns() && !m_stopped; ++column) {
                const QTextTableCell cell = source->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue;
                m_join = !first;
                first = false;
                copyItems(cell.begin(), cell.end());
            }
        }
        --m_flat;
        m_join = m_lineOpen = false;
    }

    QTextBlockFormat blockFormat(const QTextBlock &block)
    {
        auto it = m_blockFormats.constFind(block.blockFormatIndex());
        if (it == m_blockFormats.cend())
            it = m_blockFormats.insert(block.blockFormatIndex(), boundedBlockFormat(block.blockFormat(), m_width));
        return it.value();
    }

    QTextCharFormat charFormat(int index, const QTextCharFormat &source)
    {
        auto it = m_charFormats.constFind(index);
        if (it == m_charFormats.cend()) {
            QTextCharFormat format = source;
            clampCharFormat(format);
            if (format.isImageFormat())
                clampPicture(format, m_width);
            it = m_charFormats.insert(index, format);
        }
        return it.value();
    }

    const QTextDocument &m_from;
    QTextCursor m_cursor;
    const int m_stopAt;
    const int m_width;
    P::Copied m_out;
    bool m_stopped = false;
    // The cursor stands in an empty block nothing was put in yet (the
    // document's, a cell's or the one after a table).
    bool m_fresh = true;
    // In a flattened row: the next cell's first line goes on the row's line,
    // when that has begun.
    bool m_join = false;
    bool m_lineOpen = false;
    int m_keptTables = 0;
    int m_flat = 0;
    qint64 m_spent = 0;
    QHash<int, QTextBlockFormat> m_blockFormats;
    QHash<int, QTextCharFormat> m_charFormats;
    QHash<const QTextList *, QTextList *> m_lists;
};

} // namespace

PageBound::Copied PageBound::copy(const QTextDocument &parsed, QTextDocument &into, int stopAt, int width)
{
    // A page shown is never edited: nothing to undo.
    into.setUndoRedoEnabled(false);
    return Copier(parsed, into, stopAt, width).run();
}

} // namespace ui
