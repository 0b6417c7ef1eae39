// Text of Function: the head of another user's text that a row shows.
#include "app/util/Function.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include <cmath>

namespace {

// No character a label draws advances less than this share of the font's
// size (a thin space is a fifth of it), so a line holds at most width / that
// many; zero-width characters only make a cut come early.
constexpr qreal kNarrowestAdvance = 0.2;
const QChar kEllipsis(0x2026);

bool endsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
           || c == QChar::ParagraphSeparator;
}

} // namespace

QString Function::textForLines(const QString &text, const ui::Font &font, qreal width, int lines)
{
    if (lines <= 0)
        lines = kMaxRowTextLines;
    if (width <= 0)
        width = getScreenWidth();
    const qreal narrowest = std::max<qreal>(font.pointSize() * kNarrowestAdvance, 1);
    const qsizetype perLine = qsizetype(std::ceil(width / narrowest)) + 1;
    const qsizetype limit = perLine * lines;
    // Cut where the lines end: at the limit of characters, or at the line
    // break that ends the last line.
    qsizetype cut = -1;
    int breaks = 0;
    const qsizetype scanned = std::min(text.size(), limit);
    for (qsizetype i = 0; i < scanned && cut < 0; ++i)
        if (endsLine(text.at(i)) && ++breaks == lines)
            cut = i;
    if (cut < 0 && text.size() > limit)
        cut = limit;
    if (cut < 0)
        return text;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut; // never half a character
    return text.left(cut) + kEllipsis;
}

QString Function::textForLabel(const ui::Label *label, const QString &text)
{
    const int lines = label->numberOfLines() > 0 ? label->numberOfLines()
                      : label->frame().height() > 0 ? linesForHeight(label->font(), label->frame().height())
                                                     : kMaxRowTextLines;
    return textForLines(text, label->font(), label->frame().width(), lines);
}

int Function::linesForHeight(const ui::Font &font, qreal height)
{
    return std::max(int(std::ceil(height / std::max<qreal>(font.lineHeight(), 1))) + 1, 1);
}

qreal Function::heightForLines(const QString &text, const ui::Font &font, qreal width, int lines)
{
    if (lines <= 0)
        lines = kMaxRowTextLines;
    const QString head = textForLines(text, font, width, lines);
    return std::ceil(ui::TextMetrics::boundingSize(head, font, width, 0, lines).height());
}
