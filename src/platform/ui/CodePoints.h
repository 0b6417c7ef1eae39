// Walking UTF-16 text a character (a code point) at a time: a surrogate
// pair is one character, a lone surrogate one of its own.
#pragma once

#include <QChar>
#include <QStringView>

namespace ui {

// The code point at `i`, and in `units` how many UTF-16 units it takes.
inline char32_t codePointAt(QStringView text, qsizetype i, qsizetype *units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}

} // namespace ui
