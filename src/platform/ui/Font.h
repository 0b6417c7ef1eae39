// A font in points, as the app names them (system font of a size, bold
// system font). One point is one logical pixel, so a 15-point font is a
// QFont of pixel size 15. The family renders Chinese.
#pragma once

#include <QFont>
#include <QString>

namespace ui {

class Font
{
public:
    // The system font of 17 points.
    Font();
    explicit Font(const QFont &font);

    static Font systemFontOfSize(qreal size);
    static Font boldSystemFontOfSize(qreal size);
    // A named font: names with "Bold" in them give the bold system font,
    // every other name the system font (one family serves all scripts here).
    static Font fontWithNameSize(const QString &name, qreal size);

    // Families tried in order: a CJK family first, then general fallbacks.
    static QStringList defaultFamilies();

    qreal pointSize() const { return m_size; }
    bool isBold() const { return m_font.bold(); }
    Font fontWithSize(qreal size) const;

    const QFont &qfont() const { return m_font; }

    // Height of one laid-out line (ascent plus descent, in whole points),
    // ascent and descent.
    qreal lineHeight() const;
    qreal ascender() const;
    qreal descender() const;
    // Width of the text on one line (the widest, at line feeds), as a label
    // lays it out.
    qreal widthOfText(const QString &text) const;

    bool operator==(const Font &other) const { return m_size == other.m_size && m_font == other.m_font; }
    bool operator!=(const Font &other) const { return !(*this == other); }

private:
    Font(qreal size, bool bold);

    QFont m_font;
    qreal m_size = 17;
};

} // namespace ui
