// Laying out and measuring text as the phone does: lines wrapped at a width
// (at word boundaries, or anywhere within a word too long for a line), an
// optional limit of lines and of height, truncation of the last line, and
// coloured or bold runs. Labels draw with it and the app measures with it,
// so a measured height is the height a label shows.
#pragma once

#include "Font.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace ui {

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncatingHead, TruncatingTail, TruncatingMiddle };

// A run of characters (UTF-16 positions) drawn in its own colour and/or font.
struct TextAttribute
{
    int location = 0;
    int length = 0;
    QColor color; // invalid: the text's own colour
    bool hasFont = false;
    Font font;

    static TextAttribute colored(int location, int length, const QColor &color)
    {
        TextAttribute a;
        a.location = location;
        a.length = length;
        a.color = color;
        return a;
    }
    static TextAttribute withFont(int location, int length, const Font &font, const QColor &color = QColor())
    {
        TextAttribute a = colored(location, length, color);
        a.hasFont = true;
        a.font = font;
        return a;
    }
};

// One laid-out block of text; keeps its layout until an input changes.
class TextBlock
{
public:
    TextBlock();
    ~TextBlock();
    TextBlock(const TextBlock &) = delete;
    TextBlock &operator=(const TextBlock &) = delete;

    void setText(const QString &text);
    void setFont(const Font &font);
    void setAttributes(const QList<TextAttribute> &attributes);
    void setLineBreakMode(LineBreakMode mode);
    // 0: any number of lines.
    void setNumberOfLines(int lines);
    // Ends text that is cut off (by the lines or the height) with an ellipsis
    // in the wrapping modes too, not only in the truncating ones; clipping
    // still cuts without one.
    void setEllipsisWhenCut(bool ellipsis);

    // Lays out in a box: a width of 0 or less is unlimited, a height of 0 or
    // less too. At least one line is kept even when it is taller than the box.
    void layout(qreal width, qreal maxHeight);
    // The laid-out size: widest line and the lines' total height.
    QSizeF size() const { return m_size; }
    int lineCount() const;
    bool isTruncated() const { return m_truncated; }
    // The text as laid out (an ellipsis included), line breaks as line feeds.
    QString displayedText() const;

    // Draws the laid-out lines with their top-left at `origin`, each line
    // aligned within `boxWidth` (Qt::AlignLeft, AlignHCenter or AlignRight).
    void draw(QPainter &painter, const QPointF &origin, qreal boxWidth, Qt::Alignment alignment, const QColor &color,
              bool useAttributeColors = true) const;
    // The character under a point given as draw() would place the lines
    // (origin at 0, 0); -1 when the point is on no drawn character. Taps on
    // text runs use the layout that drew them, so they hit what is seen.
    int characterIndexAt(const QPointF &point, qreal boxWidth, Qt::Alignment alignment) const;

private:
    void invalidate() { m_valid = false; }
    void build(const QString &text, int maxLines, qreal width);

    QString m_text;
    Font m_font;
    QList<TextAttribute> m_attributes;
    LineBreakMode m_mode = LineBreakMode::TruncatingTail;
    int m_numberOfLines = 1;
    bool m_ellipsisWhenCut = false;

    std::unique_ptr<QTextLayout> m_layout;
    bool m_valid = false;
    qreal m_width = -1;
    qreal m_maxHeight = -1;
    QSizeF m_size;
    bool m_truncated = false;
};

class TextMetrics
{
public:
    // Size of the text on one line (line feeds still start new lines).
    static QSizeF sizeOfText(const QString &text, const Font &font);
    // Size of the text wrapped at `width` (0 or less: no limit), with at most
    // `maxHeight` (0 or less: no limit) in whole lines and at most
    // `numberOfLines` lines (0: no limit). An empty text measures 0 x 0.
    static QSizeF boundingSize(const QString &text, const Font &font, qreal width, qreal maxHeight = 0,
                               int numberOfLines = 0);
};

} // namespace ui
