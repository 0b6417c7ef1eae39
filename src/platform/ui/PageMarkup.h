// A page's markup bounded where Qt's parser itself would take seconds to
// minutes to read it, before it does, and marked where it may be parsed in
// pieces:
//  - The parser walks up through every element still open for each one it
//    reads (looking for a row above a cell, a list above a list, the style
//    rules that apply), so 10,000 elements left open kept it busy for
//    seconds to minutes: past a few dozen open ones, further opening tags are
//    left out and their text kept. Style sheets are kept to a few rules.
//  - Adding an item to a list costs it more the more the list has (10,000
//    items in one list took seconds): past a list's share, its items become
//    paragraphs. Picture tags past a page's share become their alt text.
//  - A table's grid is its rows by its widest row (a cell may span 20,480
//    columns): past a page's share of cells, rows and cells become lines.
//  - Comments are left out, the white space around them kept: the parser
//    drops the white space after a comment ("Chapter 19covers").
//  - Scripts and templates are left out whole, and a style sheet's text
//    past the rules the parser takes: the parser reads the markup they hold
//    as the page's own, and a closing tag in it ends what hides it.
//  - A cell kept past the page's share of cells spans nothing.
//  - The parser reads each picture by going back over the whole block it
//    stands in (10,000 in one paragraph took it minutes): past a few dozen
//    pictures in one block, a new block begins before the next, whatever
//    element holds them. markRuns() and mend() make each such block read
//    as the one before going on.
// Tags are read by the parser's own rules (white space after '<', quoted
// names and values, where a tag ends, a table and row made around a cell
// with none); a tag whose name holds an entity is left out. What the page
// then lays out is bounded on the parsed document (PageBound), whatever
// this pass let through: it only keeps the parser's time short.
//
// Two megabytes of markup take the parser seconds in one go, a step no one
// can stop: the markup is marked into pieces of about kPieceChars, each
// parsed on its own and the documents put one after another. A piece begins
// before an element that begins a block (or at a line of a <pre>), where
// every element still open is one that only wraps what it holds (a <div>, a
// <section>, <b> ...): those are opened again, as written, at the head of
// the next piece, after the page's style sheets, so a piece parses as it
// would in the whole. Where no such place comes for long (one long table,
// list or paragraph), a piece begins before a row, an item, a block, after
// a line break (going on as a line of the block before) or at a space,
// every element open there opened again; where none of those comes either
// (a cell of nothing but line breaks), before any tag. Each element weighs
// on a piece's length as some characters more: the parser keeps a node of
// each until the piece is read.
#pragma once

#include <QList>
#include <QString>

class QTextBlock;
class QTextDocument;

namespace ui {

struct PageMarkup
{
    // Elements the parser may hold open at once, those it adds included.
    static constexpr int kMaxNesting = 32;
    // Items one list, picture tags, table cells and style selectors a page
    // may hand the parser.
    static constexpr int kMaxListItems = 1000;
    static constexpr int kMaxPictureTags = 10000;
    static constexpr qint64 kMaxTableCells = 20000;
    static constexpr qsizetype kMaxStyleSelectors = 32;
    // Pictures the parser puts in one block in a row: each costs it more the
    // more its block holds, and a few dozen take it about a millisecond.
    static constexpr int kMostPicturesInABlock = 64;
    // The markup a piece holds, about: the parser reads it in a twentieth of
    // a second at most, and holds a few megabytes while it does (12 MB for
    // twice as much markup of line breaks, in each page's thread at once).
    // One with no place to begin the next grows to 4 times that before a
    // row or item or after a line break, 6 before a space, 8 at most.
    static constexpr qsizetype kPieceChars = 32 * 1024;
    // Style sheets put at the head of every piece, at most.
    static constexpr qsizetype kMostStyleChars = 16 * 1024;

    QString html;
    // Whether any tag was left out.
    bool bounded = false;
    // What a <meta http-equiv="refresh"> says ("0; url=..."), the first one's.
    QString refresh;

    struct Piece
    {
        qsizetype from = 0;
        qsizetype to = 0;
        // The elements open where it begins, as written, after the page's
        // style sheets (empty for the first piece).
        QString head;
        // It goes on with the lines of a <pre> the piece before ended in.
        bool goesOnLines = false;
    };
    QList<Piece> pieces;

    // Piece `index`'s markup, to parse on its own.
    QString piece(qsizetype index) const;

    static PageMarkup bound(const QString &html);

    // What the parser made of a piece: marks each block it began among a
    // block's pictures (a mark that goes where the piece is put).
    static void markRuns(QTextDocument &piece);
    // Each block marked from position `from` on goes on from the block
    // before in its frame and cell: it takes that block's format, and with it
    // the margin under it, so they read as one block with a line break
    // between them.
    static void mend(QTextDocument &page, int from);
};

} // namespace ui
