// What the bound leaves Qt's layout of a page: a height short of the tallest
// page Qt lays out (past it, the layout of a line never ended), whatever
// makes the lines tall, with long pages of text whole; and tables that weigh
// more than lays out in a moment, borders and spans counted, as lines.
#include "PageBoundPages.h"
#include "TallPages.h"
#include "TestRegistry.h"
#include "WebViewPages.h"

#include <QTest>

namespace {

// Cell `n`'s text in the tables below: no cell's is part of another's.
QString cellText(int n)
{
    return QStringLiteral("格%1格").arg(n);
}

} // namespace

class PageBoundLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    // Lines made tall every way the bound lets them be, past Qt's tallest
    // page: the copy ends in part where its height would pass the tallest
    // page, and lays out short of Qt's. What it shows is most of what fits.
    void tallPagesEndShortOfQtsTallest_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("the spans table, then line breaks at 300 %") << zt::spansTablePage();
        QTest::newRow("line breaks in a 48 px font")
            << QStringLiteral("<p style=\"font-size:48px\">") + QStringLiteral("<br>").repeated(150000);
        QTest::newRow("lines of a <pre> 96 px apart")
            << QStringLiteral("<pre style=\"line-height:96px\">") + QStringLiteral("\n").repeated(150000)
                   + QStringLiteral("</pre>");
        QTest::newRow("paragraphs of 48 px margins")
            << QStringLiteral("<p style=\"margin:48px; font-size:48px\">段</p>").repeated(60000);
        QTest::newRow("one character a line, 300 % letter spacing")
            << QStringLiteral("<p style=\"font-size:48px; letter-spacing:300%; line-height:300%\">")
                   + QStringLiteral("宽").repeated(180000);
        QTest::newRow("cells of line breaks")
            << QStringLiteral("<table><tr><td style=\"font-size:48px\">%1</table>")
                   .arg(QStringLiteral("<br>").repeated(2000))
                   .repeated(40);
    }
    void tallPagesEndShortOfQtsTallest()
    {
        QFETCH(QString, page);
        ui::PageBound::Copied copied;
        const auto document = boundedPage(page, &copied);
        QCOMPARE(broken(*document), QString());
        QVERIFY(copied.cut);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document->setDefaultTextOption(option);
        document->setPageSize(QSizeF(kWidth + 2 * document->documentMargin(), -1));
        const qreal height = zt::layOutShortOfQtsTallest(*document);
        // Weighed high, give or take the document's own margins.
        QVERIFY2(height < ui::PageBound::kTallestPage + 1000, qPrintable(QString::number(height)));
        QVERIFY2(height > ui::PageBound::kTallestPage / 10, qPrintable(QString::number(height)));
    }

    // Long pages of text, as long as a page shows, are whole: the height is
    // weighed high, not so high that a long page ends early.
    void longPagesOfTextAreWhole_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("paragraphs") << zt::longPage(400 * 1000);
        QTest::newRow("60,000 lines") << QStringLiteral("<p>") + QStringLiteral("line<br>").repeated(60000);
        QTest::newRow("headings and lists")
            << QStringLiteral("<h1>标题</h1><ul><li>%1</li><li>%1</li></ul>").arg(zt::kWebSentence).repeated(6000);
    }
    void longPagesOfTextAreWhole()
    {
        QFETCH(QString, page);
        ui::PageBound::Copied copied;
        const auto document = boundedPage(page, &copied);
        QVERIFY(document->characterCount() > 200 * 1000);
        QVERIFY(!copied.cut);
    }

    // Tables of spans, sizes and counts past any page's, as the bound keeps
    // or flattens them: what is kept weighs no more than lays out in a
    // moment, borders counted (they cost Qt several passes over a table's
    // text, collapsed ones more), and every cell's text shows.
    void tablesWeighWhatLayingThemOutCosts_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("cells");
        // 1: the table is kept, 0: flattened, -1: either (the markup pass
        // may have made its rows lines already).
        QTest::addColumn<int>("kept");
        const QString odd = QStringLiteral("<td colspan=\"%2\" rowspan=\"%3\" width=\"%4\">格%1格");
        const QStringList values = {QStringLiteral("99999999"), QStringLiteral("2147483648"),
                                    QStringLiteral("-99999"),   QStringLiteral("NaN"),
                                    QStringLiteral("3.5"),      QStringLiteral("50%"),
                                    QStringLiteral("Infinity"), QStringLiteral("1e309")};
        QString spans = QStringLiteral("<table border=\"1e309\" cellpadding=\"NaN\" cellspacing=\"Infinity\" "
                                       "width=\"Infinity%\">");
        for (int n = 0; n < 360; ++n)
            spans += (n % 6 ? QString() : QStringLiteral("<tr>"))
                     + odd.arg(n).arg(values.at(n % 8), values.at((n / 8) % 8), values.at((n / 3) % 8));
        spans += QStringLiteral("</table>");
        QTest::newRow("the spans table") << zt::spansTable(QStringLiteral("格%1格")) << 10 << -1;
        QTest::newRow("60 rows of odd spans and sizes") << spans << 360 << -1;
        QString down = QStringLiteral("<table>");
        for (int n = 0; n < 200; n += 2)
            down += QStringLiteral("<tr><td rowspan=100>格%1格<td>格%2格").arg(n).arg(n + 1);
        // Each row's first cell goes right of the ones spanning down from above:
        // a hundred columns, too narrow to keep.
        QTest::newRow("rowspans to the row count") << down + QStringLiteral("</table>") << 200 << 0;
        QTest::newRow("NaN and Infinity sizes")
            << zt::tableOfCells(QStringLiteral("<table width=NaN cellspacing=-Infinity cellpadding=Infinity>"), 40, 4,
                       QStringLiteral("<td width=\"Infinity\" style=\"padding:NaNpx; border:Infinitypx solid\">格%1格"))
            << 40 << 1;
        const QString cell = QStringLiteral("<td>格%1格 words");
        QTest::newRow("200 plain cells") << zt::tableOfCells(QStringLiteral("<table>"), 200, 4, cell) << 200 << 1;
        QTest::newRow("600 plain cells") << zt::tableOfCells(QStringLiteral("<table>"), 600, 4, cell) << 600 << 1;
        QTest::newRow("200 bordered cells") << zt::tableOfCells(QStringLiteral("<table border=1>"), 200, 4, cell) << 200 << 1;
        QTest::newRow("600 bordered cells") << zt::tableOfCells(QStringLiteral("<table border=1>"), 600, 4, cell) << 600 << 0;
        QTest::newRow("300 cells of collapsed borders")
            << zt::tableOfCells(QStringLiteral("<table style=\"border-collapse:collapse\">"), 300, 4, cell) << 300 << 0;
        QTest::newRow("a cell of 800 pictures")
            << QStringLiteral("<table><tr><td>%1格0格</table>")
                   .arg(QStringLiteral("<img src=\"/p%1.png\">").repeated(800))
            << 1 << 0;
        QTest::newRow("a cell of pictures' alt texts")
            << QStringLiteral("<table><tr><td>%1格0格</table>")
                   .arg(QStringLiteral("<img src=\"data:,\" alt=\"%1\">").arg(QString(1000, u'x')).repeated(40))
            << 1 << 0;
    }
    void tablesWeighWhatLayingThemOutCosts()
    {
        QFETCH(QString, page);
        QFETCH(int, cells);
        QFETCH(int, kept);
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        const QList<QTextFrame *> frames = document->rootFrame()->childFrames();
        if (kept >= 0)
            QCOMPARE(!frames.isEmpty() && qobject_cast<QTextTable *>(frames.first()), kept == 1);
        const QString text = document->toPlainText();
        for (int n = 0; n < cells; ++n)
            QVERIFY2(text.contains(cellText(n)), qPrintable(cellText(n) + QStringLiteral(" missing")));
    }

    // Text in hundreds of sizes, weights and slants is drawn in no more
    // than the page's share of fonts (Qt makes an engine for each on the
    // screen's thread), all of it shown; a page of a few fonts keeps each.
    void fontsAreFewWhateverThePageAsks()
    {
        const auto fontsOf = [](const QTextDocument &document) {
            QSet<QString> fonts;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it)
                    fonts << it.fragment().charFormat().font().key();
            return fonts;
        };
        QString page;
        for (int n = 0; n < 400; ++n)
            page += QStringLiteral("<span style=\"font-size:%1px; font-weight:%2%3\">字%4 </span>")
                        .arg(8 + n % 41)
                        .arg(1 + (n * 37) % 1000)
                        .arg(QLatin1String(n % 3 ? "" : "; font-style:italic"))
                        .arg(n);
        const auto many = boundedPage(page);
        QVERIFY2(fontsOf(*many).size() <= ui::PageBound::kMostFonts, qPrintable(QStringList(fontsOf(*many).values()).join(u'\n')));
        const QString text = many->toPlainText();
        for (int n = 0; n < 400; ++n)
            QVERIFY(text.contains(QStringLiteral("字%1 ").arg(n)));

        const QString few = QStringLiteral("<h1>一</h1><h2>二</h2><h3>三</h3><p>正文 <b>粗</b> <i>斜</i> "
                                           "<b><i>粗斜</i></b> <code>code</code> <small>小</small></p>");
        Document parsed;
        parsed.setHtml(few);
        QCOMPARE(fontsOf(*boundedPage(few)).size(), fontsOf(parsed).size());
    }
};

ZELVARA_TEST(PageBoundLayoutTest)
#include "tst_PageBoundLayout.moc"
