// What laying a page's text out costs Qt, in characters: the measure the
// bound cuts long blocks by, tables are weighed with and the layout's steps
// are given. Most characters weigh one. A pictograph (an emoji) weighs
// kPictograph: a text font seldom has it, so Qt draws it from a colour emoji
// font, whose glyphs are bitmaps Qt keeps none of; it reads and unpacks each
// one from the font file again every time it measures it, 40 to 100 µs a
// glyph, a line of 2,000 of them 200 ms. What the machine's fonts cover is
// not asked: the same text weighs the same everywhere.
#pragma once

#include <QStringView>
#include <QtGlobal>

namespace ui {

class TextWeight
{
public:
    static constexpr qint64 kPictograph = 64;

    // The weight of one character (a code point).
    static qint64 of(char32_t c);
    static qint64 of(QStringView text);
    // How many of `text`'s first UTF-16 units weigh `room` or less together
    // (a surrogate pair is never cut).
    static qsizetype within(QStringView text, qint64 room);
    // Whether `c` is among the pictographs Unicode gives an emoji's
    // presentation (the blocks emoji fonts draw).
    static bool isPictograph(char32_t c);
};

} // namespace ui
