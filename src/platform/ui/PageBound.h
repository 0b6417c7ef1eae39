// A parsed page copied into the document a web view lays out, bounded on
// the way: whatever the markup's spelling, the bound holds on what Qt's
// parser built.
//  - Every format of the copy is made afresh from the properties the bound
//    knows, each clamped to a phone page's scale; any other property of the
//    page is dropped (a cell padding of 100,000 pixels kept Qt's layout busy
//    for minutes).
//  - Tables nested past a few levels, tables past a page-wide budget of
//    cells, tables that weigh more than lays out in a moment (weightOf: Qt
//    lays a table out whole, its text several times over, and more so when
//    it draws borders) and tables whose columns would be too narrow for a
//    word become lines of their cells' text (a row's cells on one line, no
//    empty lines), their pictures and lists kept.
//  - Pictures past a page's share, and those at an address the view never
//    loads (data:, file: ...), become their alt text (nothing when they
//    have none).
//  - A block longer than a few thousand characters (as TextWeight weighs
//    them: a few dozen emoji) goes on in a new block of the same formats,
//    so no one block takes long to lay out.
//  - The page ends where the height its copy could take passes the tallest
//    page (kTallestPage): Qt lays a document out as one page 8,388,607
//    pixels tall, and a line that reaches past that kept its layout looping
//    without end (thousands of line breaks at three times their height).
//    The height is weighed high: every line its tallest font's, text as wide
//    as it could be, every picture as tall as the bound lets it be.
//  - Font families are those of the page's first few this machine has (or
//    generic ones): the layout, on the screen's thread, searches the font
//    configuration for each one it does not know.
//  - A page's text is in no more than kMostFonts distinct fonts (families,
//    size, weight to a hundred, slant); text asking for another is drawn in
//    the nearest of those: Qt makes a font engine on the screen's thread for
//    each, as it lays the text out, a few milliseconds apiece.
// Laying tables out costs four times as much for each level they nest; any
// other content, once bounded, lays out in time that grows with its length.
#pragma once

#include <QtGlobal>

class QString;
class QTextDocument;
class QTextFormat;
class QTextTable;

namespace ui {

class PageBound
{
public:
    // Tables nested deeper than this are shown as lines of their cells' text.
    static constexpr int kMaxTableDepth = 3;
    // Table cells a page may lay out, each weighed by what its depth costs
    // (1, 4, 16 for depths 1 to 3); a table that would pass it is flattened.
    static constexpr int kTableCellBudget = 1024;
    // What a kept table may weigh (weightOf), the tables nested in it
    // included: Qt lays a table out whole, and this much takes it about
    // 20 ms.
    static constexpr int kTableWeightBudget = 20 * 1024;
    // The narrowest a kept table's column may be, in pixels: a table with
    // more columns than its width holds of these is flattened.
    static constexpr int kNarrowestColumn = 48;
    // Pictures a page may hold; the rest show their alt text.
    static constexpr int kMaxPictures = 2000;
    // The longest block, in characters as TextWeight weighs them: a longer
    // one goes on in a new block (one of 1,000 words and 1,000 line breaks
    // lays out in 2 to 3 ms).
    static constexpr int kLongestBlock = 2000;
    // The most any margin, padding, indent or spacing may take, in pixels.
    static constexpr qreal kMaxSpacing = 48;
    // Indent levels a block or list may take (each the document's indent width).
    static constexpr int kMaxIndent = 3;
    // The largest font, in pixels (and in points).
    static constexpr qreal kMaxFontSize = 48;
    // The smallest, in pixels (and in points): smaller text is not read on
    // a phone, and Qt lays a page out at least 2,000 points of it at a time
    // (its check points), all of a page in a 1-pixel font in one turn.
    static constexpr qreal kMinFontSize = 9;
    // Font families a run of text may name, each one this machine has: the
    // rest are left to the page's default font.
    static constexpr int kMaxFamilies = 3;
    // Distinct fonts a page's text may be in, its default font among them
    // (see above).
    static constexpr int kMostFonts = 16;
    // The tallest a picture or table may be asked to be, in pixels.
    static constexpr qreal kMaxHeight = 2000;
    // The tallest a page's copy may be, in pixels, as weighed (high) while it
    // is copied: well short of the 8,388,607 past which Qt's layout of a line
    // may never end.
    static constexpr qreal kTallestPage = 6000000;

    struct Copied
    {
        // Whether the copy stopped before the page's end.
        bool cut = false;
        // Whether any table was flattened or any picture left out.
        bool bounded = false;
        int pictures = 0;
    };

    // Where a copy that reaches `stopAt` ends: right there, or at the end of
    // the block it falls in (a long block's shown part, ending at a space or
    // line break), and of the cell and table row that holds it.
    enum class Stop { There, AtBlockEnd };

    // Copies `parsed` into the empty `into`, bounded for a page `width`
    // pixels wide (its text in `into`'s default font), up to position
    // `stopAt` of `parsed`: a block or table begun past it is left out, a
    // block going on past it is cut as `stop` says (a table cut there keeps
    // its rows and columns, the cells after the cut empty; one ended at a
    // row's end keeps the rows before). Where the page would grow past the
    // tallest, it ends at the line that would pass it (a table there ending
    // with that line's row), `cut` set.
    static Copied copy(const QTextDocument &parsed, QTextDocument &into, int stopAt, int width,
                       Stop stop = Stop::There);

    // Whether `format`, one of `document`'s, holds only what the bound keeps
    // for a page `width` pixels wide: every property one it knows, with the
    // value it would clamp it to; `why` then names the first that is not.
    static bool keeps(const QTextDocument &document, const QTextFormat &format, int width, QString *why = nullptr);

    // What laying `table` out costs Qt, as one bounded by copy() formats it,
    // the tables nested in it included: its text weighs as TextWeight has it
    // (3 times that when it draws borders, which cost Qt more passes), a
    // picture 32 or its alt text's weight, a cell of its grid
    // 10 (20 with borders, 40 with collapsed borders), a nested table 4 times
    // its own weight for each level. About a microsecond each.
    static qint64 weightOf(const QTextTable &table);
};

} // namespace ui
