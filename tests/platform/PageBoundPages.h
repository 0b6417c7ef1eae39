// The pages the bound's tests are made of and the checks they share: a page
// bounded as the loader bounds it, laid out as the view lays it out, every
// format of its document checked against what the bound keeps; tags spelled
// the many ways Qt's parser reads them, and random edits of seed pages.
#pragma once

#include "WebViewOutcome.h"

#include "platform/ui/PageBound.h"
#include "platform/ui/PageMarkup.h"

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <climits>
#include <memory>

namespace {

// The width left for content, without the document's margins. Bounding, layout and the checks in
// broken() all use it, so a limit is measured against the width the page was made for.
constexpr int kWidth = 312;

// Loads nothing a page names (a picture at "file:///dev/zero" would be read).
class Document : public QTextDocument
{
protected:
    // An invalid QVariant means no data, so a picture in a page is known by its format alone and
    // no file or address is opened for it.
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// As the loader does it: nesting bounded, parsed once, copied bounded
// (`markup` false: the page parsed as it is).
inline std::unique_ptr<QTextDocument> boundedPage(const QString &html, ui::PageBound::Copied *copied = nullptr,
                                                  bool markup = true)
{
    Document parsed;
    // With `markup` false the nesting bound is skipped, so the limits of PageBound::copy can be
    // tried without help from the step before it.
    parsed.setHtml(markup ? ui::PageMarkup::bound(html).html : html);
    auto page = std::make_unique<Document>();
    const ui::PageBound::Copied done = ui::PageBound::copy(parsed, *page, INT_MAX, kWidth);
    // `copied` may be null when a caller wants only the page. The parsed document ends with this
    // function, and the bounded copy is what the caller owns.
    if (copied)
        *copied = done;
    return page;
}

// Laid out as the view lays pages out: at the page's width, a word too
// long for a line broken anywhere.
inline void layOut(QTextDocument &document)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    // Qt counts the document's margins as part of the page width, so they are added on both sides:
    // with the usual margin of 4 that is 312 + 8 = 320, leaving 312 for text. The height -1 means
    // no page breaks.
    document.setPageSize(QSizeF(kWidth + 2 * document.documentMargin(), -1));
    // The size is not used. Asking for it makes Qt finish the layout, which it may otherwise do in
    // parts.
    document.documentLayout()->documentSize();
}

// Every format of a document: those it holds, those its objects (lists,
// frames, tables) report, and `faults` gets any format reachable from its
// blocks, runs of text or cells that is not among them.
inline QList<QTextFormat> formatsOf(QTextDocument &document, QStringList &faults)
{
    // Blocks, fragments and cells refer to formats by their index in this list, so the indexes
    // found below are checked against it.
    QList<QTextFormat> formats = document.allFormats();
    const auto held = [&](int index, const char *what) {
        if (index < 0 || index >= formats.size())
            faults << QStringLiteral("a %1 format the document does not hold").arg(QLatin1String(what));
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        held(block.blockFormatIndex(), "block");
        held(block.charFormatIndex(), "block's character");
        // A list's format is asked from the list object and added to the result, so that what the
        // object reports is checked as well as what the document stores.
        if (QTextList *list = block.textList())
            formats << list->format();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            held(it.fragment().charFormatIndex(), "text");
    }
    // A lambda can't call itself by name, so it receives itself as `self`. Tables are frames in
    // Qt, so walking the child frames reaches tables inside cells too.
    const auto frames = [&](auto &self, QTextFrame *frame) -> void {
        formats << frame->format();
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    // A cell that spans several places is returned for each of them, so its format
                    // can be listed more than once. That costs only repeated checks, as broken()
                    // gathers the reasons in a set.
                    const QTextTableCell cell = table->cellAt(row, column);
                    held(cell.tableCellFormatIndex(), "cell");
                    formats << cell.format();
                }
            }
        }
        for (QTextFrame *child : frame->childFrames())
            self(self, child);
    };
    // Starts at the root frame itself, so its own format is part of the result.
    frames(frames, document.rootFrame());
    return formats;
}

using zt::tableDepth;

// Depth of the tables as Qt's parser nests them, with no bound applied: the page is parsed as it
// is and the overload taking a frame does the counting.
inline int tableDepth(const QString &html)
{
    Document document;
    document.setHtml(html);
    return tableDepth(document.rootFrame());
}

// What breaks the bound in a document the view would lay out, or nothing.
inline QString broken(QTextDocument &document)
{
    using P = ui::PageBound;
    // Each broken limit adds one readable entry with the value found, so a single call reports
    // several faults at once. An empty result means the bound holds.
    QStringList faults;
    // Compares in both directions, because markup can ask for negative sizes: a text indent of
    // -90000 is as much a fault as 90000. A value equal to the limit passes.
    const auto over = [&](const char *what, qreal value, qreal most) {
        if (value > most || value < -most)
            faults << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(value);
    };
    if (const int depth = tableDepth(document.rootFrame()); depth > P::kMaxTableDepth)
        faults << QStringLiteral("tables %1 deep").arg(depth);
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        over("top margin", format.topMargin(), P::kMaxSpacing);
        over("bottom margin", format.bottomMargin(), P::kMaxSpacing);
        over("left margin", format.leftMargin(), P::kMaxSpacing);
        over("right margin", format.rightMargin(), P::kMaxSpacing);
        over("text indent", format.textIndent(), P::kMaxSpacing);
        // Indents count steps, not pixels, so they have a limit apart from the margins. A block in
        // a list also has the list's own indent, which is checked next.
        over("indent", format.indent(), P::kMaxIndent);
        if (block.textList())
            over("list indent", block.textList()->format().indent(), P::kMaxIndent);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            over("font points", chars.fontPointSize(), P::kMaxFontSize);
            over("font pixels", chars.intProperty(QTextFormat::FontPixelSize), P::kMaxFontSize);
            // The lower limit counts only where a size is set. An unset size reads as 0 and would
            // otherwise be reported for ordinary text.
            if ((chars.hasProperty(QTextFormat::FontPointSize) && chars.fontPointSize() < P::kMinFontSize)
                || (chars.hasProperty(QTextFormat::FontPixelSize)
                    && chars.intProperty(QTextFormat::FontPixelSize) < P::kMinFontSize))
                faults << QStringLiteral("font of %1 points, %2 pixels")
                              .arg(chars.fontPointSize())
                              .arg(chars.intProperty(QTextFormat::FontPixelSize));
            if (chars.isImageFormat()) {
                // Each picture is one character in the text, and neighbours with the same format
                // share a fragment. Adding the length counts ten equal pictures in a row as ten;
                // adding one would count them as one.
                pictures += it.fragment().length();
                over("picture width", chars.toImageFormat().width(), kWidth);
                over("picture height", chars.toImageFormat().height(), P::kMaxHeight);
            }
        }
    }
    if (pictures > P::kMaxPictures)
        faults << QStringLiteral("%1 pictures").arg(pictures);
    // length() includes the separator that ends the block, so an empty block has length 1 and
    // counts as 0 here.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        over("block length", block.length() - 1, P::kLongestBlock);
    const auto frames = [&](auto &self, QTextFrame *frame) -> void {
        // Looks at the children, so the root frame is not itself held to the table limits. Frames
        // that are not tables are still walked through, because tables may lie inside them.
        for (QTextFrame *child : frame->childFrames()) {
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                const QTextTableFormat format = table->format();
                over("table border", format.border(), 8);
                over("table margin", format.margin(), P::kMaxSpacing);
                over("table padding", format.padding(), P::kMaxSpacing);
                over("cell spacing", format.cellSpacing(), 16);
                over("cell padding", format.cellPadding(), 16);
                over("columns", table->columns(), kWidth / P::kNarrowestColumn);
                // Only a fixed width is in pixels. A percentage is stored as a number such as 50,
                // which can't be compared with the page's width.
                if (format.width().type() == QTextLength::FixedLength)
                    over("table width", format.width().rawValue(), kWidth);
                for (int row = 0; row < table->rows(); ++row) {
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCell cell = table->cellAt(row, column);
                        const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                        over("cell padding", cellFormat.topPadding(), 16);
                        over("cell padding", cellFormat.bottomPadding(), 16);
                        over("cell padding", cellFormat.leftPadding(), 16);
                        over("cell padding", cellFormat.rightPadding(), 16);
                        over("cell border", cellFormat.topBorder(), 8);
                        over("cell border", cellFormat.leftBorder(), 8);
                        // A span can't reach beyond the table it is in, so "colspan=9999" must
                        // have come down to the table's own number of columns.
                        over("column span", cell.columnSpan(), table->columns());
                        over("row span", cell.rowSpan(), table->rows());
                    }
                }
            }
            // Runs after the frame's own checks and for every child, so a table nested in a cell
            // meets the same limits as an outer one.
            self(self, child);
        }
    };
    frames(frames, document.rootFrame());
    // Each outermost table, as laying it out weighs.
    for (QTextFrame *child : document.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(child))
            over("table weight", qreal(P::weightOf(*table)), P::kTableWeightBudget);
    // Closed: what the bound does not know is not there at all.
    QSet<QString> unknown;
    // formatsOf adds index faults to the same list while it gathers the formats. The set folds
    // equal reasons together, so hundreds of formats refused for one cause make a single entry.
    for (const QTextFormat &format : formatsOf(document, faults)) {
        QString why;
        if (!P::keeps(document, format, kWidth, &why))
            unknown << why;
    }
    // A QSet has no fixed order, so the reasons are sorted to give the same message on each run,
    // and at most five are kept to leave it readable.
    QStringList reasons(unknown.cbegin(), unknown.cend());
    reasons.sort();
    faults << reasons.mid(0, 5);
    return faults.join(QStringLiteral(", "));
}

// The ways Qt's parser reads a tag named `name`, "%1" standing for the name.
inline const QStringList &spellings()
{
    // Covers white space before and after the name, including the no-break and the ideographic
    // space, quotes around the name, and a quoted ">" that does not end the tag. For "table" the
    // ninth form gives <table x=">">, where a scan stopping at the first ">" would end the tag too
    // early.
    static const QStringList all = {
        QStringLiteral("<%1>"),          QStringLiteral("< %1>"),      QStringLiteral("<\n%1>"),
        QStringLiteral("<\t%1>"),        QStringLiteral("<\u00a0%1>"), QStringLiteral("<\u3000%1>"),
        QStringLiteral("<\"%1\">"),      QStringLiteral("<'%1'>"),     QStringLiteral("<%1 x=\">\">"),
        QStringLiteral("<b =\">\"<%1>"), QStringLiteral("<%1\n>"),
    };
    return all;
}

// Those of them the parser reads as a picture when the name has attributes.
inline const QStringList &pictureSpellings()
{
    // Eight of the eleven spellings. The two that quote the name are left out, since the quotes
    // would enclose the attributes too, and so is the one that adds x=">" after the name.
    static const QStringList all = {
        QStringLiteral("<%1>"),          QStringLiteral("< %1>"),      QStringLiteral("<\n%1>"),
        QStringLiteral("<\t%1>"),        QStringLiteral("<\u00a0%1>"), QStringLiteral("<\u3000%1>"),
        QStringLiteral("<b =\">\"<%1>"), QStringLiteral("<%1\n>"),
    };
    return all;
}

inline int pictureCount(const QString &html)
{
    Document document;
    document.setHtml(html);
    // Counts what the parser itself takes for pictures, before any bound. Fragment lengths are
    // added, because equal pictures side by side share one fragment.
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                count += it.fragment().length();
    return count;
}

// `name` may carry attributes: "< %1>" with "img src=c.png" gives "< img src=c.png>". `spelling`
// needs its %1, or arg has nothing to replace.
inline QString spelled(const QString &spelling, const QString &name)
{
    return spelling.arg(name);
}

// The name with its first letter as an entity, as "<&#116;able>".
inline QString entityNamed(const QString &name)
{
    // The name must not be empty, as its first character is read without a check.
    return QStringLiteral("<&#%1;%2>").arg(int(name.at(0).unicode())).arg(name.mid(1));
}

// Marks each level, so a test can tell from the text which levels are still there. The text of
// level 1 is also the beginning of that of level 12, which a plain search has to allow for.
inline QString levelText(int level)
{
    return QStringLiteral("层%1").arg(level);
}

// Tables nested `levels` deep, each opened as `open` gives it; each level
// a cell of text beside the next.
inline QString nestedTables(int levels, const QString &open)
{
    QString page;
    // `open` is put in unchanged, since arg applies only to the literal after it. The next level
    // goes into the second cell, beside the text, so the innermost table ends with an empty second
    // cell.
    for (int level = 1; level <= levels; ++level)
        page += open + QStringLiteral("<tr><td>%1</td><td>").arg(levelText(level));
    // End tags come only after all the levels are open, one set for each level. Zero levels give
    // an empty page.
    for (int level = 0; level < levels; ++level)
        page += QStringLiteral("</td></tr></table/x>");
    return page;
}

// A table, then a caption and a cell `times` over: the parser wraps each
// such cell in a table of its own, inside the one before.
inline QString captionPage(int times, const QString &part = QString())
{
    QString page = QStringLiteral("<table><tr><td>0</td></tr>");
    // Opened after the first row and before the captions, so that the same captions can be tried
    // inside a tbody, thead or tfoot. An empty `part` adds no tag.
    if (!part.isEmpty())
        page += QStringLiteral("<%1>").arg(part);
    // For two times this adds "<caption>层1<td><caption>层2<td>". No cell or table is closed, so
    // ending them is left to the parser.
    for (int i = 1; i <= times; ++i)
        page += QStringLiteral("<caption>%1<td>").arg(levelText(i));
    return page;
}

inline QString pictures(int count, const QString &spelling)
{
    QString page;
    // The inner arg fills the number in both places, then the outer one puts the result into the
    // spelling: "< %1>" first gives < img src="/p/1.png" alt="图1">. The differing addresses give
    // each picture a format of its own.
    for (int i = 1; i <= count; ++i)
        page += spelling.arg(QStringLiteral("img src=\"/p/%1.png\" alt=\"图%1\"").arg(i));
    return page;
}

// Pieces a random edit puts in a page.
inline const QStringList &pieces()
{
    // Built once, on first use. Edits choose a piece by its index, so adding, removing or moving
    // one changes the pages that a given random seed leads to.
    static const QStringList all = [] {
        // Holds single tags, mostly unclosed, sizes far beyond the limits and loose characters
        // such as "<" or a quote, so that an edit can break a tag open as well as add one.
        QStringList list = {QStringLiteral("<table>"),
                            QStringLiteral("<tr>"),
                            QStringLiteral("<td>"),
                            QStringLiteral("<th>"),
                            QStringLiteral("<caption>"),
                            QStringLiteral("<tbody>"),
                            QStringLiteral("<thead>"),
                            QStringLiteral("<tfoot>"),
                            QStringLiteral("</table>"),
                            QStringLiteral("</td>"),
                            QStringLiteral("</tr>"),
                            QStringLiteral("<td colspan=9999>"),
                            QStringLiteral("<td rowspan=9999>"),
                            QStringLiteral("<img src=a.png>"),
                            QStringLiteral("<img src=\"b.png\" width=99999 height=99999>"),
                            QStringLiteral("<ul><li>"),
                            QStringLiteral("<ol type=i><li>"),
                            QStringLiteral("</ul>"),
                            QStringLiteral("<li>"),
                            QStringLiteral("<p style=\"margin:100000px; text-indent:-90000px\">"),
                            QStringLiteral("<div style=\"padding:99999px; margin-left:99999px\">"),
                            QStringLiteral("<font size=99>"),
                            QStringLiteral("<span style=\"font-size:90000px\">"),
                            QStringLiteral("<blockquote>"),
                            QStringLiteral("<dl><dd>"),
                            QStringLiteral("<b>"),
                            QStringLiteral("<sub>"),
                            QStringLiteral("<style>p{margin:80000px}</style>"),
                            QStringLiteral("<table border=9999 cellpadding=9999 cellspacing=9999 width=99999>"),
                            QStringLiteral("<hr width=99999>"),
                            QStringLiteral("<td style=\"padding:100000px\">"),
                            QStringLiteral("<td style=\"border-width:100000px; border-style:solid\">"),
                            QStringLiteral("<td width=1>"),
                            QStringLiteral("<td width=1%>"),
                            QStringLiteral("<table width=5>"),
                            QStringLiteral("<td bgcolor=red valign=bottom>"),
                            QStringLiteral("<p style=\"line-height:90000px\">"),
                            QStringLiteral("<span style=\"letter-spacing:9999px; word-spacing:9999px\">"),
                            QStringLiteral("<img src=d.png align=left>"),
                            QStringLiteral("<a href=x name=y title=z>"),
                            QStringLiteral("<pre>"),
                            QStringLiteral("<br>"),
                            QStringLiteral("\U0001F600"),
                            QStringLiteral("<!--"),
                            QStringLiteral("-->"),
                            QStringLiteral("<"),
                            QStringLiteral(">"),
                            QStringLiteral("\""),
                            QStringLiteral("'"),
                            QStringLiteral("="),
                            QStringLiteral("/"),
                            QStringLiteral("&#116;"),
                            QStringLiteral("\n"),
                            QStringLiteral("\t"),
                            QStringLiteral("\u00a0"),
                            QStringLiteral("\u3000"),
                            QStringLiteral("文字")};
        // Adds 33 pieces, eleven spellings of three tags, so the unusual forms also turn up inside
        // pages that did not start with them.
        for (const QString &spelling : spellings()) {
            list << spelled(spelling, QStringLiteral("table")) << spelled(spelling, QStringLiteral("td"))
                 << spelled(spelling, QStringLiteral("img src=c.png"));
        }
        return list;
    }();
    return all;
}

// Pictures in a seed page: Qt's parser takes seconds for thousands of them
// in one paragraph.
constexpr int kSeedPictures = 210;

// The pages edits start from.
inline QStringList seeds()
{
    // Gives 31 pages in a fixed order, each built to strain one thing, such as nested tables,
    // pictures, captions, margins, lists or spans. The order is part of what makes a run
    // repeatable if a test picks pages by index.
    QStringList pages;
    for (const QString &spelling : spellings())
        pages << nestedTables(25, spelled(spelling, QStringLiteral("table")));
    for (const QString &spelling : pictureSpellings())
        pages << pictures(kSeedPictures, spelling);
    pages << nestedTables(25, entityNamed(QStringLiteral("table")))
          << pictures(kSeedPictures, QStringLiteral("<&#105;%1>"));
    for (const QString &part : {QString(), QStringLiteral("tbody"), QStringLiteral("thead"), QStringLiteral("tfoot")})
        pages << captionPage(25, part);
    pages << QStringLiteral("<p style=\"margin:100000px\">段</p>").repeated(50);
    // Neither tag is closed, so each list starts inside the item before it and the nesting goes on
    // for 200 steps.
    pages << QStringLiteral("<ul><li>项").repeated(200);
    pages << QStringLiteral("<font size=7><b><sub>字").repeated(100);
    pages << QStringLiteral("<table><tr>") + QStringLiteral("<td style=\"padding:100000px\">格").repeated(50)
                 + QStringLiteral("</table>");
    // repeated applies only to the literal before it: three tables, each begun within the one
    // before, then a last word. The wide span asks for far more columns than the page has room
    // for.
    pages << QStringLiteral("<table><tr><td colspan=500>跨<td>").repeated(3) + QStringLiteral("末");
    // One paragraph in all: a <br> starts a new line but not a new block. 500 times three
    // characters and 1200 breaks make a block of about 2700 characters for the block length limit.
    pages << QStringLiteral("<p>") + QStringLiteral("长句 ").repeated(500) + QStringLiteral("<br>").repeated(1200);
    return pages;
}

// A random edit of `page`: a piece put in, a stretch dropped or repeated.
inline QString edited(QString page, QRandomGenerator &random)
{
    // Makes one to six edits, as bounded(6) gives 0 to 5. `page` is a copy, so the seed stays as
    // it was. The generator is shared with the caller: its state moves on with each call, and
    // starting it from the same seed repeats the same edits.
    const int edits = 1 + int(random.bounded(6));
    for (int e = 0; e < edits; ++e) {
        // An empty page is handled apart, because there is no position to draw from a range of
        // zero. Otherwise the position is that of an existing character, so a piece goes in before
        // one and not after the last.
        const qsizetype at = page.isEmpty() ? 0 : qsizetype(random.bounded(int(page.size())));
        // Two of the four values insert a piece, so an insertion is twice as likely as a removal
        // or a repeat.
        switch (random.bounded(4)) {
        case 0:
        case 1:
            page.insert(at, pieces().at(int(random.bounded(int(pieces().size())))));
            break;
        case 2:
            // Drops 1 to 40 characters; near the end remove takes just what is left.
            page.remove(at, 1 + random.bounded(40));
            break;
        default: {
            const QString stretch = page.mid(at, 1 + random.bounded(60));
            // Keeps pages from growing without end. A repeat adds at most 60 * 25 = 1500
            // characters and only to a page below 8192, so it leaves fewer than 9700. A longer
            // page simply goes without this edit.
            if (page.size() < 8 * 1024)
                page.insert(at, stretch.repeated(1 + int(random.bounded(25))));
            break;
        }
        }
    }
    return page;
}

} // namespace
