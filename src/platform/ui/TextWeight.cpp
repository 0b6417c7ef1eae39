#include "TextWeight.h"

#include "CodePoints.h"

#include <QChar>

#include <algorithm>
#include <iterator>

namespace ui {

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

// Unicode's pictographs, by the blocks and runs emoji fonts cover: the
// symbols and dingbats of the BMP that have an emoji form, and every
// pictographic block of plane 1 (mahjong tiles to the newest symbols,
// regional indicators among them). Ordered.
constexpr Range kPictographs[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA}, {0x25FB, 0x25FE}, {0x2600, 0x27BF},
    {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297}, {0x3299, 0x3299}, {0x1F000, 0x1FAFF},
};

} // namespace

bool TextWeight::isPictograph(char32_t c)
{
    const auto after = std::upper_bound(std::begin(kPictographs), std::end(kPictographs), c,
                                        [](char32_t code, const Range &range) { return code < range.first; });
    return after != std::begin(kPictographs) && c <= std::prev(after)->last;
}

qint64 TextWeight::of(char32_t c)
{
    return isPictograph(c) ? kPictograph : 1;
}

qint64 TextWeight::of(QStringView text)
{
    qint64 weight = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
        weight += of(codePointAt(text, i, &units));
    }
    return weight;
}

qsizetype TextWeight::within(QStringView text, qint64 room)
{
    qint64 weight = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
        weight += of(codePointAt(text, i, &units));
        if (weight > room)
            return i;
    }
    return text.size();
}

} // namespace ui
