// Draws a page's SVG picture into an image at the size it shows, in
// whatever thread calls it (never the screen's), with Qt's SVG renderer.
//
// Outside SVG is bounded before the renderer sees it: its bytes; its
// elements and their nesting, counted on what one XML read made of it with
// every <use> expanded (a few nested uses multiply into millions); no DTD
// with declarations (entity expansion); and what would reach outside is
// dropped (<image>, which the renderer would read from a local file or a
// data address past every picture bound, and scripts). Past a bound, or
// unreadable, it is no picture: the page shows its alt text.
#pragma once

#include "PictureDecoder.h"

#include <atomic>

class QByteArray;

namespace ui {

class SvgDecoder
{
public:
    SvgDecoder() = delete;

    static constexpr qint64 kMostBytes = 2 * 1024 * 1024;
    // Elements as drawn (each <use> counts what it draws) and their nesting.
    static constexpr int kMostElements = 20000;
    static constexpr int kMostDepth = 64;
    // Pixels tall at most as drawn; the width is the page's.
    static constexpr int kMostHeight = 2000;

    // The bytes read as SVG markup (not a picture format of its own).
    static bool isSvg(const QByteArray &data);
    // Drawn no wider than `room` (a smaller one at its own size), its shape kept.
    static PictureDecoder::Result decode(const QByteArray &data, int room, const std::atomic<bool> &stopped);
};

} // namespace ui
