// A page under a finger, as a phone's web view: a drag moves it up (and
// sideways where a line is wider than the view), a flick glides on, a tap on
// a link opens it while a drag that starts on one opens nothing, no drag
// selects text, and a page set in a scrolling screen lets the screen scroll.
// A long page is laid out a step a turn: asking its height never lays the
// rest out at once, and its load finishes once it is laid out whole.
#include "Fingers.h"
#include "TestRegistry.h"
#include "WebViewOutcome.h"

#include "platform/ui/Animation.h"
#include "platform/ui/PageLayoutStepper.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

#include <QAbstractTextDocumentLayout>
#include <QDeadlineTimer>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace {

const QUrl kBase(QStringLiteral("http://127.0.0.1:1/docs/"));
const QString kLink = QStringLiteral("<p><a href=\"next.html\">下一章</a></p>");

// Every paragraph a link, to its own page.
QString linkedParagraphs(int count)
{
    QString html;
    for (int n = 1; n <= count; ++n)
        html += QStringLiteral("<p><a href=\"p%1.html\">第%1段：%2%2%2</a></p>").arg(n).arg(zt::kWebSentence);
    return html;
}

// Numbered paragraphs, each a few lines at a phone's width: some
// kilobytes each hundred.
QString paragraphs(int count)
{
    QString html;
    for (int n = 1; n <= count; ++n)
        html += QStringLiteral("<p>第%1段：%2%2%2</p>").arg(n).arg(zt::kWebSentence);
    return html;
}

// A source listing of `lines` short lines: text the page's fit in its
// thread keeps whole, long enough for several steps of layout.
QString listing(int lines)
{
    QString html = QStringLiteral("<pre>");
    for (int n = 1; n <= lines; ++n)
        html += QStringLiteral("int line%1 = next(line%1);\n").arg(n);
    return html + QStringLiteral("</pre>");
}

// A code line far wider than the view, ending in a word of its own.
QString wideLine()
{
    QString line;
    for (int i = 0; i < 12; ++i)
        line += QStringLiteral("value_%1 = compute(alpha, beta); ").arg(i);
    return QStringLiteral("<pre>") + line + QStringLiteral("ENDOFLINE</pre>");
}

using Links = zt::WebViewLinks;

QTextBrowser *browserOf(ui::WebView &web)
{
    return web.findChild<QTextBrowser *>();
}

// Where the page is shown from: what the browser draws at its top left.
QPoint shownFrom(ui::WebView &web)
{
    QTextBrowser *browser = browserOf(web);
    return QPoint(browser->horizontalScrollBar()->value(), browser->verticalScrollBar()->value());
}

// The middle of the first character of `text` in the view's coordinates.
QPoint whereIs(ui::WebView &web, const QString &text)
{
    QTextBrowser *browser = browserOf(web);
    const QTextCursor found = browser->document()->find(text);
    if (found.isNull())
        return QPoint(-1, -1);
    QTextCursor at(browser->document());
    at.setPosition(found.selectionStart() + 1);
    return browser->viewport()->mapTo(&web, browser->cursorRect(at).center());
}

// A finger down at `from`, moved to `to` in `moves` steps, then lifted.
void drag(ui::WebView &web, QPoint from, QPoint to, int moves = 8)
{
    QWidget *finger = browserOf(web)->viewport();
    zt::drag(finger, finger->mapFrom(&web, from), finger->mapFrom(&web, to), moves);
}

void tap(ui::WebView &web, QPoint at)
{
    QWidget *finger = browserOf(web)->viewport();
    QTest::mouseClick(finger, Qt::LeftButton, {}, finger->mapFrom(&web, at));
}

bool atRest(const ui::ScrollView *scroll)
{
    return !scroll || (!scroll->isDragging() && !scroll->isDecelerating() && !scroll->isTracking());
}

// The height of `document` laid out whole at `width`, on a copy.
qreal wholeHeight(const QTextDocument &document, qreal width)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setPageSize(QSizeF(width, -1));
    return copy->documentLayout()->documentSize().height();
}

} // namespace

class WebViewTouchTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ui::WebView> m_web;
    Links m_links;

    // A phone-sized view showing `html`, loaded whole.
    ui::WebView &shown(const QString &html, QSize size = QSize(375, 667))
    {
        m_links = Links();
        m_web = std::make_unique<ui::WebView>(QRectF(QPointF(), size));
        m_web->setDelegate(&m_links);
        m_web->show();
        m_web->loadHTMLStringBaseURL(html, kBase);
        [&] { QTRY_VERIFY(m_links.done()); }();
        return *m_web;
    }

    ui::ScrollView *scrollerOf(ui::WebView &web) { return web.findChild<ui::ScrollView *>(); }

private slots:
    void cleanup()
    {
        ui::Animation::setEnabled(qEnvironmentVariable("ZELVARA_ANIMATIONS") != QLatin1String("0"));
        if (m_web)
            m_web->setDelegate(nullptr);
        m_web.reset();
    }

    void aDragMovesThePage_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("moved");
        const QString longPage = paragraphs(150);
        QTest::newRow("up a long page") << longPage << QPoint(180, 560) << QPoint(180, 185) << QPoint(0, 375);
        // (-1, -1): from a link low on the screen, 300 points up.
        QTest::newRow("up, starting on a link")
            << linkedParagraphs(150) << QPoint(-1, -1) << QPoint(-1, -1) << QPoint(0, 300);
        QTest::newRow("sideways over a wide line")
            << wideLine() + longPage << QPoint(360, 20) << QPoint(40, 20) << QPoint(320, 0);
        QTest::newRow("sideways, nothing wider than the view")
            << longPage << QPoint(360, 300) << QPoint(40, 300) << QPoint(0, 0);
    }
    void aDragMovesThePage()
    {
        QFETCH(QString, html);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, moved);
        ui::WebView &web = shown(html);
        QVERIFY(m_links.failures.isEmpty());
        const bool onLinks = from.x() < 0;
        // Twice: the second drag from where the first left the page.
        for (int round = 1; round <= 2; ++round) {
            if (onLinks) {
                from = QPoint(-1, -1);
                for (int n = 1; n < 150 && from.y() < 380; ++n)
                    from = whereIs(web, QStringLiteral("第%1段").arg(n));
                QVERIFY2(from.y() >= 380 && from.y() < 640, qPrintable(QString::number(from.y())));
                QVERIFY(browserOf(web)->anchorAt(browserOf(web)->viewport()->mapFrom(&web, from)).endsWith(".html"));
                to = from - QPoint(0, 300);
            }
            const QPoint before = shownFrom(web);
            drag(web, from, to);
            QTRY_VERIFY(atRest(scrollerOf(web)));
            const QPoint by = shownFrom(web) - before;
            QVERIFY2(std::abs(by.x() - moved.x()) <= 1 && std::abs(by.y() - moved.y()) <= 1,
                     qPrintable(QStringLiteral("round %1 moved by %2, %3").arg(round).arg(by.x()).arg(by.y())));
            // Nothing was selected, and no link opened.
            QVERIFY(!browserOf(web)->textCursor().hasSelection());
            QVERIFY(m_links.asked.isEmpty());
            if (moved.x() != 0)
                break; // the line's end is in sight: no further to go
        }
    }

    // Every character of a wide line can be brought into sight.
    void aSidewaysDragBringsALinesEndIntoSight()
    {
        ui::WebView &web = shown(wideLine() + paragraphs(20));
        QVERIFY(!web.rect().contains(whereIs(web, QStringLiteral("ENDOFLINE"))));
        for (int i = 0; i < 10 && !web.rect().contains(whereIs(web, QStringLiteral("ENDOFLINE"))); ++i) {
            drag(web, QPoint(360, 20), QPoint(20, 20));
            QTRY_VERIFY(atRest(scrollerOf(web)));
        }
        QVERIFY(web.rect().contains(whereIs(web, QStringLiteral("ENDOFLINE"))));
        // And back towards the line's start, as far as the finger went.
        const int atEnd = shownFrom(web).x();
        drag(web, QPoint(20, 20), QPoint(370, 20));
        QTRY_VERIFY(atRest(scrollerOf(web)));
        QCOMPARE(shownFrom(web).x(), atEnd - 350);
    }

    // Sideways the page stops at its content's edge, as it stops at its
    // end: the blanks that end a line kept whole are no content to pan into.
    void aSidewaysDragStopsAtTheContentsEdge_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("wide");
        const QString blanks(300, QLatin1Char(' '));
        const QString tabs(60, QLatin1Char('\t'));
        QTest::newRow("a short line ending in blanks")
            << QStringLiteral("<pre>short") + blanks + QStringLiteral("</pre>") + paragraphs(20) << false;
        QTest::newRow("a short line ending in tabs")
            << QStringLiteral("<pre>short") + tabs + QStringLiteral("</pre>") + paragraphs(20) << false;
        QTest::newRow("a wide line ending in blanks")
            << wideLine().replace(QStringLiteral("</pre>"), blanks + QStringLiteral("</pre>")) + paragraphs(20) << true;
        QTest::newRow("a wide line") << wideLine() + paragraphs(20) << true;
    }
    void aSidewaysDragStopsAtTheContentsEdge()
    {
        QFETCH(QString, html);
        QFETCH(bool, wide);
        ui::WebView &web = shown(html);
        // Leftwards until the page moves no more.
        for (int i = 0; i < 40; ++i) {
            const QPoint before = shownFrom(web);
            drag(web, QPoint(360, 20), QPoint(20, 20));
            QTRY_VERIFY(atRest(scrollerOf(web)));
            if (shownFrom(web) == before)
                break;
        }
        if (!wide) {
            QCOMPARE(shownFrom(web).x(), 0);
            return;
        }
        // The line's last character ends in sight, a margin from the edge.
        QTextBrowser *browser = browserOf(web);
        QTextCursor at(browser->document());
        at.setPosition(browser->document()->find(QStringLiteral("ENDOFLINE")).selectionEnd());
        const int end = browser->viewport()->mapTo(&web, browser->cursorRect(at).center()).x();
        const qreal margin = browser->document()->documentMargin();
        QVERIFY2(end <= web.width() && end >= web.width() - margin - 2, qPrintable(QString::number(end)));
    }

    void aFlickGlidesOn()
    {
        ui::Animation::setEnabled(true);
        ui::WebView &web = shown(paragraphs(300));
        ui::ScrollView *scroll = scrollerOf(web);
        QVERIFY(scroll);
        QWidget *finger = browserOf(web)->viewport();
        // A finger moving up 200 points at a steady pace (3 points every
        // 8 ms), lifted while it moves.
        zt::flick(finger, finger->mapFrom(&web, QPoint(180, 600)), finger->mapFrom(&web, QPoint(180, 400)), 67, 8);
        const int letGo = shownFrom(web).y();
        QVERIFY(scroll->isDecelerating());
        QTRY_VERIFY(atRest(scroll));
        QVERIFY2(shownFrom(web).y() > letGo + 50,
                 qPrintable(QStringLiteral("%1 %2").arg(letGo).arg(shownFrom(web).y())));
        QVERIFY(m_links.asked.isEmpty());
    }

    void aTapOnALinkOpensIt()
    {
        ui::WebView &web = shown(kLink + paragraphs(150));
        web.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&web));
        const QImage before = web.grab().toImage();
        tap(web, whereIs(web, QStringLiteral("下一章")));
        QCOMPARE(m_links.asked, QList<QUrl>{kBase.resolved(QUrl("next.html"))});
        // The page the delegate kept looks as before: no frame left around
        // the tapped link, as a phone's page has none.
        QCOMPARE(web.grab().toImage(), before);
        // Also after the page was moved away and back.
        m_links.asked.clear();
        drag(web, QPoint(180, 500), QPoint(180, 200));
        drag(web, QPoint(180, 200), QPoint(180, 500));
        QTRY_VERIFY(atRest(scrollerOf(web)));
        QTRY_COMPARE(shownFrom(web), QPoint(0, 0));
        QVERIFY(m_links.asked.isEmpty());
        tap(web, whereIs(web, QStringLiteral("下一章")));
        QCOMPARE(m_links.asked.size(), 1);
    }

    // A page set in a scrolling screen, as tall as its text: the finger
    // moves the screen.
    void aPageThatDoesNotScrollLetsTheScreenAroundScroll()
    {
        ui::ScrollView screen(QRectF(0, 0, 375, 667));
        screen.setContentSize(QSizeF(375, 3000));
        Links links;
        auto *web = new ui::WebView(QRectF(0, 100, 375, 400), &screen);
        web->setScrollEnabled(false);
        web->setDelegate(&links);
        screen.show();
        web->loadHTMLStringBaseURL(kLink + paragraphs(60), kBase);
        QTRY_VERIFY(links.done());
        drag(*web, QPoint(180, 350), QPoint(180, 50));
        QTRY_VERIFY(atRest(&screen));
        QCOMPARE(screen.contentOffset(), QPointF(0, 300));
        QCOMPARE(shownFrom(*web), QPoint(0, 0));
        QVERIFY(links.asked.isEmpty());
        web->setDelegate(nullptr);
    }

    // Laid out a step a turn: the height asked while the page comes in is
    // what is laid out so far, and the load finishes with the whole.
    void aLongPageIsLaidOutInSteps()
    {
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 375, 667));
        Links links;
        web->setDelegate(&links);
        qreal finishedHeight = -1;
        web->onLoadFinished([&](qreal height) { finishedHeight = height; });
        web->show();
        QTextBrowser *browser = browserOf(*web);
        web->loadHTMLStringBaseURL(listing(1500), kBase);
        // The turn the page is handed to the view in: one pass of events at
        // a time (a wait would run the view's layout turns meanwhile).
        const QDeadlineTimer deadline(zt::waitMs());
        while (browser->document()->characterCount() < 1000 && !links.done() && !deadline.hasExpired())
            QCoreApplication::processEvents();
        QVERIFY(links.failures.isEmpty());
        const int length = browser->document()->characterCount();
        QVERIFY2(length > 2 * ui::PageLayoutStepper::kStepCharacters, qPrintable(QString::number(length)));
        const qreal heightWhenShown = web->contentHeight();
        const qreal wholeWhenShown = wholeHeight(*browser->document(), 375);
        QVERIFY2(heightWhenShown > 667 && heightWhenShown < wholeWhenShown,
                 qPrintable(QStringLiteral("%1 of %2").arg(heightWhenShown).arg(wholeWhenShown)));
        QTRY_VERIFY(links.done());
        const qreal whole = wholeHeight(*browser->document(), 375);
        QCOMPARE(finishedHeight, whole);
        QCOMPARE(web->contentHeight(), whole);
        // Every line can be reached.
        ui::ScrollView *scroll = scrollerOf(*web);
        QVERIFY(scroll);
        QCOMPARE(scroll->maximumContentOffset().y(), whole - 667);
        web->setDelegate(nullptr);
    }

    // A page left while it is laid out goes at once, its steps with it:
    // for another page, or with its view.
    void aPageLeftWhileLaidOutGoesAtOnce_data()
    {
        QTest::addColumn<bool>("viewGoes");
        QTest::newRow("another page") << false;
        QTest::newRow("the view goes") << true;
    }
    void aPageLeftWhileLaidOutGoesAtOnce()
    {
        QFETCH(bool, viewGoes);
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 375, 667));
        Links links;
        web->setDelegate(&links);
        web->show();
        QTextBrowser *browser = browserOf(*web);
        auto *stepper = web->findChild<ui::PageLayoutStepper *>();
        QVERIFY(stepper);
        QPointer<QTextDocument> left;
        bool handled = false;
        bool leftMidway = false;
        connect(
            browser, &QTextBrowser::textChanged, this,
            [&] {
                if (handled || browser->document()->characterCount() < 1000)
                    return;
                handled = true;
                left = browser->document();
                leftMidway = !stepper->isComplete();
                if (viewGoes)
                    web.reset();
                else
                    web->loadHTMLStringBaseURL(QStringLiteral("<p>短</p>"), kBase);
            },
            Qt::QueuedConnection);
        web->loadHTMLStringBaseURL(listing(800), kBase);
        QTRY_VERIFY(handled);
        QVERIFY(leftMidway);
        if (!viewGoes) {
            QTRY_COMPARE(web->plainText(), QStringLiteral("短"));
            QTRY_COMPARE(links.finished, 1);
            web->setDelegate(nullptr);
        }
        QVERIFY(!left);
    }
};

ZELVARA_TEST(WebViewTouchTest)
#include "tst_WebViewTouch.moc"
