// Pages whose layout would pass the tallest page Qt lays out (8,388,607
// pixels: past it, the layout of a line looped without end), and a way to
// lay a document out that stops short of it, so a test of such a page fails
// instead of hanging.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace zt {

// The tallest page Qt lays out, in pixels (QFIXED_MAX).
constexpr qreal kQtTallestPage = 8388607;

// A table of spans and sizes of every odd spelling (ten cells, one row, as a
// page fuzz made it: spans of 99,999,999 and 2,147,483,648, negative ones,
// "50%" and "3.5", a cell spacing of 100,000 and a width of 100,000 %),
// each cell one short sentence (`cell`, "%1" its number).
inline QString spansTable(const QString &cell = QStringLiteral("第%1层，每天喝八杯水，早睡早起，坚持运动。"))
{
    static const char *const kCells[][3] = {
        {"99999999", "-1", ""},         {"50%", "-99999", "NaN"},       {"99999999", "2147483648", "50%"},
        {"99999999", "-99999", "99999999"}, {"abc", "2147483648", "50%"}, {"1", "3.5", "3.5"},
        {"NaN", "", "2147483648"},      {"3.5", "99999999", "-99999"},  {"abc", "2147483648", "0"},
        {"50%", "NaN", "2147483648"}};
    QString table = QStringLiteral(
        "<table border=\"0\" cellpadding=\"NaN\" cellspacing=\"100000\" width=\"100000%\"><tr>");
    int level = 0;
    for (const auto &spans : kCells)
        table += QStringLiteral("<td colspan=\"%1\" rowspan=\"%2\" width=\"%3\">%4</td>")
                     .arg(QLatin1String(spans[0]), QLatin1String(spans[1]), QLatin1String(spans[2]), cell.arg(level++));
    return table + QStringLiteral("</tr></table>");
}

// `count` cells of `cell` ("%1" the cell's number) in rows of `columns`.
inline QString tableOfCells(const QString &open, int count, int columns, const QString &cell)
{
    QString table = open;
    for (int n = 0; n < count; ++n)
        table += (n % columns ? QString() : QStringLiteral("<tr>")) + cell.arg(n);
    return table + QStringLiteral("</table>");
}

// The page the fuzz found holding the screen, brought down to what does it:
// the spans table (laid out in a millisecond), then `breaks` line breaks in
// bold at a line height of 100,000 % (three times their height, bounded):
// 150,000 of them pass Qt's tallest page in its default font.
inline QString spansTablePage(int breaks = 150000)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + spansTable()
           + QStringLiteral("<p style=\"line-height:100000%\"><b>") + QStringLiteral("<br>").repeated(breaks)
           + QStringLiteral("</b></p></body></html>");
}

// Lays `document` out a block at a time, as a web view steps through it,
// and stops where a block ends within a block's height of Qt's tallest page:
// how far down it got (past `kQtTallestPage - 500,000` only when it stopped).
inline qreal layOutShortOfQtsTallest(QTextDocument &document)
{
    constexpr qreal kStop = kQtTallestPage - 500000;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    qreal bottom = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        bottom = std::max(bottom, layout->blockBoundingRect(block).bottom());
        if (bottom > kStop)
            return bottom;
    }
    return layout->documentSize().height();
}

} // namespace zt
