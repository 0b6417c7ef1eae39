// The bound brings sizes past a phone page's scale down to it, and what it
// flattens or keeps of wide tables reads as lines; code keeps its lines.
#include "PageBoundPages.h"
#include "TestRegistry.h"

#include <QTest>

// Feeds extreme markup through boundedPage and checks the document that comes back. Each _data
// slot fills a table of named rows, and Qt Test runs the slot of the same name once a row, so
// every row builds its own document and shares nothing with the next. All three tests first ask
// broken() for a fault, an empty string meaning none. The first then asks only that some text is
// left, the second lays the document out and reads its lines, and the third reads block and
// character formats, which need no layout.
class PageBoundSizesTest : public QObject
{
    Q_OBJECT

private slots:
    // Margins, indents, widths and font sizes far past a phone page's scale
    // come down to it, by attribute, style or style sheet; nesting that kept
    // the parser busy for seconds is bounded before it reads the page.
    void sizesComeToAPhonePagesScale_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("margins") << QStringLiteral("<p style=\"margin:100000px\">段</p>").repeated(200);
        // The sizes stand in a rule, so no paragraph tag carries one: looking at attributes alone
        // would miss them.
        QTest::newRow("style sheet") << QStringLiteral("<style>p { margin: 100000px; text-indent: 90000px }</style>")
                                            + QStringLiteral("<p>段</p>").repeated(200);
        // These two properties count indent steps, not pixels: at Qt's default of 40 px a step,
        // 9999 steps come to 399,960 px.
        QTest::newRow("indents") << QStringLiteral("<p style=\"-qt-block-indent:9999\">段</p>"
                                                   "<ul style=\"-qt-list-indent:9999\"><li>项</li></ul>");
        QTest::newRow("fonts") << QStringLiteral("<span style=\"font-size:90000px\">大</span>"
                                                 "<span style=\"font-size:90000pt\">大</span><font size=99>大</font>");
        QTest::newRow("tiny fonts") << QStringLiteral("<style>p { font-size: 1px }</style><p>小</p>"
                                                      "<span style=\"font-size:0.5pt\">小</span>"
                                                      "<span style=\"font-size:3px\">小</span>");
        // The page has no words. A picture that is kept still counts as text in the last check,
        // since toPlainText gives U+FFFC for it and trimmed() leaves that in.
        QTest::newRow("widths") << QStringLiteral("<table width=99999 border=9999 cellpadding=9999><tr>"
                                                  "<td><img src=a.png width=99999 height=99999></td></tr></table>");
        // Nothing is closed, so each list opens inside the item before it, 10,000 levels down.
        QTest::newRow("10,000 nested lists") << QStringLiteral("<ul><li>项").repeated(10000);
        QTest::newRow("10,000 nested fonts") << QStringLiteral("<font color=red>字").repeated(10000);
        // Paddings add up down the page here: 50 rows of 100,000 px above and below ask for 10
        // million px of height.
        QTest::newRow("cell paddings, a cell a row")
            << QStringLiteral("<table>") + QStringLiteral("<tr><td style=\"padding:100000px\">格").repeated(50)
                   + QStringLiteral("</table>");
        // The same cells side by side ask for their 10 million px across instead, in one row of 50
        // columns.
        QTest::newRow("cell paddings, in a row")
            << QStringLiteral("<table><tr>") + QStringLiteral("<td style=\"padding:100000px\">格").repeated(50)
                   + QStringLiteral("</table>");
        QTest::newRow("cell borders") << QStringLiteral("<table><tr><td style=\"border:100000px solid red\">格"
                                                        "<td style=\"border-width:100000px\">格</table>");
        // Each table opens in the second cell of the one before, six deep, and each asks for
        // 100,001 columns.
        QTest::newRow("spans of 100,000 columns in nested tables")
            << QStringLiteral("<table><tr><td colspan=100000>跨<td>").repeated(6) + QStringLiteral("末");
        QTest::newRow("line heights and spacings")
            << QStringLiteral("<p style=\"line-height:90000px; letter-spacing:9999px; word-spacing:9999px\">段 落</p>");
        // The phrase is 9 characters, so this one cell holds 112,500.
        QTest::newRow("a table of 100,000 characters")
            << QStringLiteral("<table><tr><td>%1</table>").arg(QStringLiteral("长句 words ").repeated(12500));
        QTest::newRow("tables 3 deep around 10,000 characters")
            << QStringLiteral("<table><tr><td>").repeated(3) + QStringLiteral("长句 words ").repeated(1250);
        QTest::newRow("tiny widths") << QStringLiteral("<table width=5><tr><td width=1>一<td width=1%>二</table>");
    }
    void sizesComeToAPhonePagesScale()
    {
        QFETCH(QString, page);
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        // A copy that had dropped everything could meet the size limits too, so some text must
        // remain.
        QVERIFY(!document->toPlainText().trimmed().isEmpty());
    }

    // What the bound flattens, and the tables it keeps, read as lines of
    // text: a table with more columns than a phone's width holds as words
    // (25 columns showed a character a line) is flattened, and widths that
    // would squeeze a kept table's columns are dropped.
    void wideTablesReadAsLines_data()
    {
        QTest::addColumn<QString>("page");
        // arg() fills only a % followed by a digit, so in "width=1%>第%1格" the width stays as it is
        // and the cell number goes in: 第1格, 第2格 and so on.
        const auto cells = [](const QString &cell, int count) {
            QString made;
            for (int i = 1; i <= count; ++i)
                made += cell.arg(i);
            return made;
        };
        QTest::newRow("caption, then 25 cells") << QStringLiteral("<table><caption>表的标题 title words</caption>")
                                                       + cells(QStringLiteral("<td>第%1格 some words"), 25)
                                                       + QStringLiteral("</table>");
        QTest::newRow("25 cells in a row") << QStringLiteral("<table><tr>")
                                                  + cells(QStringLiteral("<td>第%1格 some words"), 25)
                                                  + QStringLiteral("</table>");
        QTest::newRow("caption and cell x25") << captionPage(25);
        // The 12 columns get only what the outer table's first column leaves them, not the page's
        // whole width.
        QTest::newRow("12 columns beside a column") << QStringLiteral("<table><tr><td>左边 words<td><table><tr>")
                                                           + cells(QStringLiteral("<td>第%1格 some words"), 12)
                                                           + QStringLiteral("</table></table>");
        QTest::newRow("columns 1 px wide") << QStringLiteral("<table><tr>")
                                                  + cells(QStringLiteral("<td width=1>第%1格 some words"), 4)
                                                  + QStringLiteral("</table>");
        // Three columns of 1% and one of 97% fill the width exactly, so no spare width is left to
        // widen the narrow ones.
        QTest::newRow("columns 1% wide") << QStringLiteral("<table><tr>")
                                                + cells(QStringLiteral("<td width=1%>第%1格 some words"), 3)
                                                + QStringLiteral("<td width=97%>宽</table>");
        QTest::newRow("a column 1% wide beside one of half")
            << QStringLiteral("<table><tr><td width=1%>第1格 some words<td width=50%>第2格 some words</table>");
        QTest::newRow("a table 10 px wide") << QStringLiteral("<table width=10><tr>")
                                                   + cells(QStringLiteral("<td>第%1格 some words"), 3)
                                                   + QStringLiteral("</table>");
        QTest::newRow("tables 25 deep") << nestedTables(25, QStringLiteral("<table>"));
    }
    void wideTablesReadAsLines()
    {
        QFETCH(QString, page);
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        // Blocks have no lines until they are laid out; without this call the loop below would
        // find nothing to check and pass.
        layOut(*document);
        // Every line of a block but its last holds a few characters.
        QStringList squeezed;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            // A block's last line may rightly be short, so it is left out; blocks of one line or
            // none are skipped by the same condition.
            for (int i = 0; i + 1 < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                // Trimmed, so that the space a line wraps at does not count: "第1 " is 2 characters
                // and is reported, "words " is 5 and passes.
                const QString text = block.text().mid(line.textStart(), line.textLength()).trimmed();
                if (text.size() < 3)
                    squeezed << text;
            }
        }
        // All squeezed lines are gathered before failing, and the message shows the first 20 of
        // them.
        QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.mid(0, 20).join(QLatin1Char('|'))));
    }

    // Code reads as code: its lines do not wrap and keep their fixed-pitch
    // font, a long one going on in a block of the same.
    void codeKeepsItsLines_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("fixedPitch");
        QTest::newRow("pre") << QStringLiteral("<pre>int main()\n{\n    return 0;\n}</pre>") << true;
        // One line of 4,800 characters without a newline.
        QTest::newRow("a long pre line") << QStringLiteral("<pre>%1</pre>").arg(QStringLiteral("f(x); ").repeated(800))
                                         << true;
        // Lines that do not wrap, but not code: false means the monospace family must be absent,
        // not merely that it goes unchecked.
        QTest::newRow("nowrap") << QStringLiteral("<p style=\"white-space:nowrap\">不换行 nowrap</p>") << false;
    }
    void codeKeepsItsLines()
    {
        QFETCH(QString, page);
        QFETCH(bool, fixedPitch);
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        // Every block is checked, so one that carries on a long line must have the same format as
        // the first.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QVERIFY(block.blockFormat().nonBreakableLines());
            // Compared both ways, present or absent as the row says. A fragment with no families
            // set gives an empty list, which counts as absent.
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QCOMPARE(it.fragment().charFormat().fontFamilies().toStringList().contains(QLatin1String("monospace")),
                         fixedPitch);
        }
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file.
ZELVARA_TEST(PageBoundSizesTest)
#include "tst_PageBoundSizes.moc"
