// Reading what a screen drew: how many pixels of an area stand apart from a
// colour (text on a fill, a mark on a background).
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>

namespace zt {

// Pixels of `area` whose colour differs from `color` by at least `distance`
// (the sum of the red, green and blue differences, 0 .. 765).
inline int pixelsApartFrom(const QImage &image, const QRect &area, const QColor &color, int distance = 200)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - color.red()) + std::abs(c.green() - color.green())
                          + std::abs(c.blue() - color.blue());
            if (d >= distance)
                ++count;
        }
    return count;
}

} // namespace zt
