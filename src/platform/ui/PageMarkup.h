// A page's markup bounded where Qt's parser itself would take seconds to
// minutes to read it, before it does:
//  - The parser walks up through every element still open for each one it
//    reads (looking for a row above a cell, a list above a list, the style
//    rules that apply), so 10,000 elements left open kept it busy for
//    seconds to minutes: past a few dozen open ones, further opening tags are
//    left out and their text kept. Style sheets are kept to a few rules.
//  - Adding a list item or a picture costs it more the more there are: past
//    a page's share, list items become paragraphs and pictures their alt
//    text.
//  - A table's grid is its rows by its widest row (a cell may span 20,480
//    columns): past a page's share of cells, rows and cells become lines.
// Tags are read by the parser's own rules (white space after '<', quoted
// names and values, where a tag ends, a table and row made around a cell
// with none); a tag whose name holds an entity is left out. What the page
// then lays out is bounded on the parsed document (PageBound), whatever
// this pass let through: it only keeps the parser's time short.
#pragma once

#include <QString>

namespace ui {

struct PageMarkup
{
    // Elements the parser may hold open at once, those it adds included.
    static constexpr int kMaxNesting = 32;
    // List items, picture tags, table cells and style selectors a page may
    // hand the parser.
    static constexpr int kMaxListItems = 1000;
    static constexpr int kMaxPictureTags = 1000;
    static constexpr qint64 kMaxTableCells = 20000;
    static constexpr qsizetype kMaxStyleSelectors = 32;

    QString html;
    // Whether any tag was left out.
    bool bounded = false;

    static PageMarkup bound(const QString &html);
};

} // namespace ui
