#include "Font.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ui {

Font::Font() : Font(17, false) { }

Font::Font(const QFont &font) : m_font(font)
{
    m_size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

Font::Font(qreal size, bool bold) : m_size(size)
{
    m_font.setFamilies(defaultFamilies());
    m_font.setPixelSize(std::max(1, int(std::lround(size))));
    m_font.setBold(bold);
    // Text is drawn into images of the phone screen: keep it stable across
    // machines (no hinting quirks), as the app measures and lays it out.
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

Font Font::systemFontOfSize(qreal size)
{
    return Font(size, false);
}

Font Font::boldSystemFontOfSize(qreal size)
{
    return Font(size, true);
}

Font Font::fontWithNameSize(const QString &name, qreal size)
{
    return Font(size, name.contains(QLatin1String("Bold"), Qt::CaseInsensitive));
}

QStringList Font::defaultFamilies()
{
    static const QStringList families
        = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"), QStringLiteral("Noto Sans"),
           QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Color Emoji")};
    return families;
}

Font Font::fontWithSize(qreal size) const
{
    Font copy = *this;
    copy.m_size = size;
    copy.m_font.setPixelSize(std::max(1, int(std::lround(size))));
    return copy;
}

qreal Font::lineHeight() const
{
    // Laid-out lines take whole pixels (ascent plus descent, rounded up).
    return std::ceil(QFontMetricsF(m_font).height());
}

qreal Font::ascender() const
{
    return QFontMetricsF(m_font).ascent();
}

qreal Font::descender() const
{
    return QFontMetricsF(m_font).descent();
}

qreal Font::widthOfText(const QString &text) const
{
    // Measured as a label lays the text out: a laid-out line also counts the
    // last glyph's overhang past its advance ("busy" is a pixel wider than its
    // advance), and a label framed to the advance cut the word short.
    QString oneLine = text;
    for (QChar &c : oneLine)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QChar::LineSeparator;
    QTextLayout layout(oneLine, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(1.0e7);
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

} // namespace ui
