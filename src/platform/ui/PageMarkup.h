// A page's markup bounded before anything lays it out, in one pass over its
// text: table nesting past a few levels and tables past a page-wide budget
// become lines of text, and pictures past a page's share become their alt
// text.
// Laying tables out costs twice as much for each level they nest, so a short
// page of nested tables could hold the screen for minutes; any other markup
// lays out in time that grows with its length, which the fitter then bounds.
#pragma once

#include <QString>

namespace ui {

struct PageMarkup
{
    // Tables nested deeper than this are shown as lines of their cells' text.
    static constexpr int kMaxTableDepth = 3;
    // Table cells a page may lay out, each weighed by what its depth costs
    // (1, 4, 16 for depths 1 to 3); tables begun past it are flattened.
    static constexpr int kTableCellBudget = 1024;
    // Pictures a page may ask for; the rest show their alt text.
    static constexpr int kMaxPictures = 200;

    QString html;
    // Whether any table was flattened or any picture left out.
    bool bounded = false;
    int pictures = 0;

    static PageMarkup bound(const QString &html);
};

} // namespace ui
