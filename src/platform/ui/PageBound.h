// A parsed page copied into the document a web view lays out, bounded on
// the way: whatever the markup's spelling, the bound holds on what Qt's
// parser built.
//  - Tables nested past a few levels, and tables past a page-wide budget of
//    cells, become lines of their cells' text (a row's cells on one line,
//    no empty lines), their pictures and lists kept.
//  - Pictures past a page's share, and those at an address the view never
//    loads (data:, file: ...), become their alt text (nothing when they
//    have none).
//  - Margins, paddings, indents, borders, line heights, widths, heights and
//    font sizes are clamped to a phone page's scale: a margin of 100,000
//    pixels kept Qt's layout busy for minutes.
// Laying tables out costs four times as much for each level they nest; any
// other content, once bounded, lays out in time that grows with its length,
// which the loader's fitter then bounds by copying a shorter beginning.
#pragma once

#include <QtGlobal>

class QTextDocument;

namespace ui {

class PageBound
{
public:
    // Tables nested deeper than this are shown as lines of their cells' text.
    static constexpr int kMaxTableDepth = 3;
    // Table cells a page may lay out, each weighed by what its depth costs
    // (1, 4, 16 for depths 1 to 3); a table that would pass it is flattened.
    static constexpr int kTableCellBudget = 1024;
    // Pictures a page may ask for; the rest show their alt text.
    static constexpr int kMaxPictures = 200;
    // The most any margin, padding, indent or spacing may take, in pixels.
    static constexpr qreal kMaxSpacing = 48;
    // Indent levels a block or list may take (each the document's indent width).
    static constexpr int kMaxIndent = 3;
    // The largest font, in pixels (and in points).
    static constexpr qreal kMaxFontSize = 48;
    // The tallest a picture or table may be asked to be, in pixels.
    static constexpr qreal kMaxHeight = 2000;

    struct Copied
    {
        // Whether the copy stopped before the page's end.
        bool cut = false;
        // Whether any table was flattened or any picture left out.
        bool bounded = false;
        int pictures = 0;
    };

    // Copies `parsed` into the empty `into`, bounded for a page `width`
    // pixels wide, up to position `stopAt` of `parsed`: a block or table
    // begun past it is left out, a block going on past it is cut there (a
    // table cut keeps its rows and columns, the cells after the cut empty).
    static Copied copy(const QTextDocument &parsed, QTextDocument &into, int stopAt, int width);
};

} // namespace ui
