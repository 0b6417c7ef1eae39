// Pictures in a row in one block: Qt's parser goes back over the whole
// block for each one, so thousands in one paragraph kept a page's worker
// busy for minutes. The markup pass hands the parser a block's share at a
// time, whatever the spelling, and the blocks it begins read as one.
#include "TestRegistry.h"
#include "WebViewOutcome.h"
#include "WebViewPages.h"
#include "WebViewShown.h"

#include "platform/ui/PageBound.h"
#include "platform/ui/PageMarkup.h"
#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include "Pngs.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

namespace {

// Loads nothing a page names.
class Document : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

int picturesIn(const QTextBlock &block)
{
    return int(block.text().count(QChar::ObjectReplacementCharacter));
}

struct Handed
{
    int pictures = 0;
    int mostInABlock = 0;
};

// What the parser is handed of a page: its pictures, and the most of them in
// one block of a piece.
Handed handedToTheParser(const QString &html)
{
    const ui::PageMarkup markup = ui::PageMarkup::bound(html);
    Handed handed;
    for (qsizetype i = 0; i < markup.pieces.size(); ++i) {
        Document piece;
        piece.setHtml(markup.piece(i));
        for (QTextBlock block = piece.begin(); block.isValid(); block = block.next()) {
            handed.pictures += picturesIn(block);
            handed.mostInABlock = std::max(handed.mostInABlock, picturesIn(block));
        }
    }
    return handed;
}

const QString kPicture = QStringLiteral("<img src=\"/pic.png\" alt=\"a\">");

QString pictureParagraph(int count)
{
    return QStringLiteral("<p>") + kPicture.repeated(count) + QStringLiteral("</p>");
}

} // namespace

class WebPagePictureRunsTest : public QObject
{
    Q_OBJECT

    zt::WebViewPages m_pages;

private slots:
    void init()
    {
        QVERIFY(m_pages.start());
        m_pages.server->route("GET", "/pic.png", zt::Reply::text(zt::pngBytes(8, 8, Qt::darkGreen), 200, "image/png"));
    }
    void cleanup() { QVERIFY(m_pages.stop()); }

    // A thousand pictures in a row, written each way the parser reads a
    // picture in one block: every one reaches the parser, never more than a
    // block's share in one block.
    void picturesInARowReachTheParserABlockAtATime_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("pictures");
        const int n = 1000;
        const auto row = [n](const char *name, const QString &before, const QString &picture) {
            QTest::newRow(name) << before + picture.repeated(n) << n;
        };
        row("in a paragraph", QStringLiteral("<p>"), kPicture);
        row("capitals, closed", QStringLiteral("<p>"), QStringLiteral("<IMG SRC=\"/pic.png\"/>"));
        row("space after the bracket", QString(), QStringLiteral("< img src=/pic.png >"));
        row("each in a link", QStringLiteral("<p>"), QStringLiteral("<a href=\"/x\"><img src=\"/pic.png\"></a>"));
        row("each in a bold never closed", QStringLiteral("<p>"), QStringLiteral("<b><img src=\"/pic.png\">"));
        row("each after a closing tag", QStringLiteral("<p>"), QStringLiteral("<img src=\"/pic.png\"></p>"));
        row("each before a list's own tag", QString(), QStringLiteral("<img src=\"/pic.png\"><ul>"));
        row("each in a table, outside its cells", QStringLiteral("<table>"), kPicture);
        row("in a cell", QStringLiteral("<table><tr><td>"), kPicture + QStringLiteral(" "));
        row("in a heading's link", QStringLiteral("<h2><a href=\"/x\">"), kPicture);
        row("with text between", QStringLiteral("<div>"), kPicture + QStringLiteral("每天喝水 "));
    }
    void picturesInARowReachTheParserABlockAtATime()
    {
        QFETCH(QString, page);
        QFETCH(int, pictures);
        const Handed handed = handedToTheParser(page);
        QCOMPARE(handed.pictures, pictures);
        QVERIFY2(handed.mostInABlock <= ui::PageMarkup::kMostPicturesInABlock,
                 qPrintable(QString::number(handed.mostInABlock)));
    }

    // Blocks that hold pictures of their own begin the count again: a page
    // of short paragraphs of pictures is handed over as written.
    void paragraphsOfPicturesAreHandedOverAsWritten()
    {
        const QString page = pictureParagraph(ui::PageMarkup::kMostPicturesInABlock).repeated(20);
        QCOMPARE(ui::PageMarkup::bound(page).html, page);
    }

    // The blocks a run of pictures is handed over in read as the one block
    // the page wrote: its alignment and indent on each, its margin above the
    // first and under the last only, its link on every picture; the pieces
    // the page is read in change nothing of that.
    void runOfPicturesReadsAsOneBlock_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::newRow("within a piece") << 200;
        QTest::newRow("across pieces") << 1900;
    }
    void runOfPicturesReadsAsOneBlock()
    {
        QFETCH(int, pictures);
        QString page = QStringLiteral("<p>before</p><p align=\"center\" style=\"margin-left:24px; margin-bottom:30px\">"
                                      "<a href=\"/x\">")
                       + kPicture.repeated(pictures) + QStringLiteral("</a></p><p>after</p>");
        QVERIFY(pictures < 1000 || ui::PageMarkup::bound(page).pieces.size() > 1);
        zt::WebViewOutcome outcome;
        const auto web = m_pages.load(page, true, outcome, QStringLiteral("/run.html"));
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, QStringList());
        const QTextDocument *document = zt::documentOf(*web);
        QList<QTextBlock> run;
        int shown = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (picturesIn(block) == 0)
                continue;
            run << block;
            shown += picturesIn(block);
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QCOMPARE(it.fragment().charFormat().anchorHref(), QStringLiteral("/x"));
        }
        QCOMPARE(shown, pictures);
        QVERIFY(run.size() > 1);
        QCOMPARE(run.first().previous().text(), QStringLiteral("before"));
        QCOMPARE(run.last().next().text(), QStringLiteral("after"));
        for (qsizetype i = 0; i < run.size(); ++i) {
            const QTextBlockFormat format = run.at(i).blockFormat();
            QCOMPARE(format.alignment(), Qt::AlignHCenter);
            QCOMPARE(format.leftMargin(), 24.0);
            QCOMPARE(format.topMargin(), i == 0 ? 12.0 : 0.0);
            QCOMPARE(format.bottomMargin(), i == run.size() - 1 ? 30.0 : 0.0);
        }
    }

    // 2,000 and 8,000 pictures in one paragraph (the second 224 KB), by
    // address: the page is shown, with every picture a page may hold and the
    // alt text of the rest.
    void manyPicturesInOneBlockAreShown_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::newRow("2,000") << 2000;
        QTest::newRow("8,000") << 8000;
    }
    void manyPicturesInOneBlockAreShown()
    {
        QFETCH(int, pictures);
        zt::WebViewOutcome outcome;
        const auto web = m_pages.load(pictureParagraph(pictures), true, outcome, QStringLiteral("/pictures.html"));
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, QStringList());
        const QTextDocument *document = zt::documentOf(*web);
        int shown = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            shown += picturesIn(block);
        const int kept = std::min(pictures, ui::PageBound::kMaxPictures);
        QCOMPARE(shown, kept);
        QCOMPARE(document->toPlainText().count(u'a'), pictures - kept);
        QVERIFY(!web->plainText().endsWith(ui::WebView::partNote()));
    }

    // Left while its worker reads it, such a page's work ends.
    void leavingAPageOfPicturesEndsItsWork()
    {
        zt::WebViewOutcome outcome;
        auto web = m_pages.load(pictureParagraph(8000), false, outcome, QStringLiteral("/left.html"));
        QVERIFY(ui::WebPageLoader::pagesUnderWay() > 0);
        web->setDelegate(nullptr);
        web.reset();
        QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 0);
    }
};

ZELVARA_TEST(WebPagePictureRunsTest)
#include "tst_WebPagePictureRuns.moc"
