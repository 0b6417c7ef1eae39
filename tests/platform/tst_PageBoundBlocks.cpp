// However the markup runs, it is marked into short pieces that cover it, and
// a block longer than the longest (as TextWeight weighs it) goes on in new
// blocks, read as before.
#include "PageBoundPages.h"
#include "TestRegistry.h"

#include "platform/ui/TextWeight.h"

#include <QTest>

class PageBoundBlocksTest : public QObject
{
    Q_OBJECT

    // Tags a piece of the longest length may hold at most (opening and
    // closing): its elements weigh 16 characters each on top of their own.
    static constexpr qsizetype kMostElementsInAPiece = 2 * 8 * ui::PageMarkup::kPieceChars / 20;

private slots:
    // However the markup runs, it is marked into short pieces that cover it:
    // a paragraph of thousands of short lines after a line break, a run with
    // no place at all at the longest, never inside an entity, and none holds
    // more elements than a piece's weight lets it (the parser keeps a node of
    // each until the piece is read). (A run that began past the longest once
    // went uncut, its entity looked for back to the page's start at every
    // run: a page of short lines took seconds. Line breaks in a cell went
    // uncut too: a megabyte of them, one piece, held the parser's 150 MB.)
    void piecesStayShortAndCoverTheMarkup_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<qsizetype>("longest");
        const qsizetype piece = ui::PageMarkup::kPieceChars;
        const QString p = QStringLiteral("<p>%1</p>");
        QTest::newRow("100,000 line breaks") << p.arg(QStringLiteral("line<br>").repeated(100000)) << 4 * piece + 8;
        QTest::newRow("bold runs, no space") << p.arg(QStringLiteral("x<b>y</b>").repeated(100000)) << 8 * piece + 8;
        QTest::newRow("entities, no space") << p.arg(QStringLiteral("ab&amp;").repeated(150000)) << 8 * piece + 8;
        const QString cell = QStringLiteral("<table><tr><td>%1</td></tr></table>");
        QTest::newRow("300,000 line breaks in a cell")
            << cell.arg(QStringLiteral("<br>").repeated(300000)) << 8 * piece + 8;
        QTest::newRow("empty elements in a nested cell")
            << cell.arg(cell.arg(QStringLiteral("<i></i>").repeated(150000))) << 8 * piece + 8;
        QTest::newRow("line breaks in a list item")
            << QStringLiteral("<ul><li>%1</ul>").arg(QStringLiteral("<br>").repeated(300000)) << 8 * piece + 8;
    }
    void piecesStayShortAndCoverTheMarkup()
    {
        QFETCH(QString, page);
        QFETCH(qsizetype, longest);
        const ui::PageMarkup markup = ui::PageMarkup::bound(page);
        QVERIFY(markup.pieces.size() > 1);
        qsizetype at = 0;
        for (const ui::PageMarkup::Piece &piece : markup.pieces) {
            QCOMPARE(piece.from, at);
            QVERIFY2(piece.to - piece.from <= longest, qPrintable(QString::number(piece.to - piece.from)));
            const QString text = markup.html.mid(piece.from, piece.to - piece.from);
            const qsizetype amp = text.lastIndexOf(u'&');
            QVERIFY2(amp < 0 || text.indexOf(u';', amp) > amp, qPrintable(text.right(16)));
            QVERIFY2(text.count(u'<') <= kMostElementsInAPiece, qPrintable(QString::number(text.count(u'<'))));
            at = piece.to;
        }
        QCOMPARE(at, markup.html.size());
    }

    // A block heavier than the longest goes on in new blocks of its formats,
    // read as before: cut after a space or at a line break near the limit
    // when it has one, never inside a surrogate pair, no margin between the
    // pieces, a list item's text where it was, its text all there.
    void longBlocksGoOnInNewBlocks_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("atBreaks");
        QTest::newRow("20,000 emoji") << QStringLiteral("<p>%1</p>").arg(QStringLiteral("\U0001F600").repeated(20000))
                                      << false;
        QTest::newRow("emoji and words")
            << QStringLiteral("<p>%1</p>").arg(QStringLiteral("\u2600 sunny \U0001F600 smile ").repeated(2000)) << true;
        QTest::newRow("10,000 line breaks")
            << QStringLiteral("<p>%1</p>").arg(QStringLiteral("行<br>").repeated(10000)) << true;
        QTest::newRow("words") << QStringLiteral("<p>%1</p>").arg(QStringLiteral("word 长句 ").repeated(3000)) << true;
        QTest::newRow("a word of 10,000 letters")
            << QStringLiteral("<p>%1</p>").arg(QStringLiteral("a").repeated(10000)) << false;
        QTest::newRow("a line of code")
            << QStringLiteral("<pre>%1</pre>").arg(QStringLiteral("x = f(y); ").repeated(900)) << true;
        QTest::newRow("a list item")
            << QStringLiteral("<ul><li>%1<li>next</ul>").arg(QStringLiteral("项目 ").repeated(2500)) << true;
        QTest::newRow("bold in a quote") << QStringLiteral("<blockquote><b>%1</b></blockquote><p>after</p>")
                                                .arg(QStringLiteral("粗体 ").repeated(2500))
                                         << true;
    }
    void longBlocksGoOnInNewBlocks()
    {
        QFETCH(QString, page);
        QFETCH(bool, atBreaks);
        Document parsed;
        parsed.setHtml(page);
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        const auto withoutBreaks
            = [](QString text) { return text.remove(QLatin1Char('\n')).remove(QChar::LineSeparator); };
        QCOMPARE(withoutBreaks(document->toPlainText()), withoutBreaks(parsed.toPlainText()));
        const QTextBlock first = document->begin();
        QVERIFY(ui::TextWeight::of(first.text()) > ui::PageBound::kLongestBlock / 2);
        QVERIFY(first.next().isValid() && first.next().length() > 1);
        const QTextCharFormat chars = first.begin().fragment().charFormat();
        const int listIndent = first.textList() ? first.textList()->format().indent() : 0;
        for (QTextBlock block = first;
             block.isValid() && block.text() != QLatin1String("next") && block.text() != QLatin1String("after");
             block = block.next()) {
            const QString text = block.text();
            QVERIFY(!text.isEmpty());
            QVERIFY2(ui::TextWeight::of(text) <= ui::PageBound::kLongestBlock,
                     qPrintable(QString::number(ui::TextWeight::of(text))));
            QVERIFY2(!text.front().isLowSurrogate() && !text.back().isHighSurrogate(), "a surrogate pair cut");
            const QTextBlockFormat format = block.blockFormat();
            const bool last = block.next().text() == QLatin1String("next")
                              || block.next().text() == QLatin1String("after") || !block.next().isValid();
            if (block != first) {
                QCOMPARE(format.topMargin(), 0.0);
                QCOMPARE(format.textIndent(), 0.0);
                QVERIFY(!block.textList());
                QCOMPARE(format.indent(), first.blockFormat().indent() + listIndent);
            }
            if (!last) {
                QCOMPARE(format.bottomMargin(), 0.0);
                if (atBreaks)
                    QVERIFY2(text.back() == u' ' || text.back() == u';' || text.back() == u'行',
                             qPrintable(text.right(20)));
            }
            QCOMPARE(format.nonBreakableLines(), first.blockFormat().nonBreakableLines());
            QCOMPARE(format.leftMargin(), first.blockFormat().leftMargin());
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                QCOMPARE(it.fragment().charFormat().fontWeight(), chars.fontWeight());
                QCOMPARE(it.fragment().charFormat().fontFamilies(), chars.fontFamilies());
            }
        }
    }
};

ZELVARA_TEST(PageBoundBlocksTest)
#include "tst_PageBoundBlocks.moc"
