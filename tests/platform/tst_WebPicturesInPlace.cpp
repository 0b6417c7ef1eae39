#include "Pngs.h"
#include "TestRegistry.h"
#include "WebViewOutcome.h"
#include "WebViewPages.h"
#include "WebViewShown.h"

#include "platform/ui/PageLayoutStepper.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QDeadlineTimer>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using zt::documentOf;

// What the pictures going into a web view's page ask of Qt's layout, turn
// by turn of the event loop: every change of the document has Qt lay out
// again the blocks it touches and move every block below; a change below
// what is laid out has Qt lay the page out down to it first.
class LayoutWork : public QObject
{
public:
    explicit LayoutWork(ui::WebView &web) : m_web(web) { }

    // Turns the loop until `done`, a turn a pass of the event dispatcher;
    // whether `done` came within the shared deadline.
    bool turnUntil(const std::function<bool()> &done)
    {
        // Wakes a waiting pass now and then, for the deadline's sake.
        QTimer wake;
        wake.start(100);
        const QDeadlineTimer deadline(zt::waitMs());
        while (!done() && !deadline.hasExpired()) {
            follow();
            QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            endTurn();
        }
        return done();
    }

    int worstCharacters = 0;
    int worstChanges = 0;
    int turns = 0;
    int changes = 0;
    QString beyondLaidOut;

private:
    // The page's document, once the view shows it (first screens, then the
    // whole page).
    void follow()
    {
        QTextDocument *document = documentOf(m_web);
        if (document == m_document)
            return;
        m_document = document;
        connect(document, &QTextDocument::contentsChange, this, [this](int from, int, int added) {
            changed(from, added);
        });
    }

    // Told before Qt lays the change out: its blocks are as they were laid
    // out, if they were.
    void changed(int from, int added)
    {
        const QTextBlock first = m_document->findBlock(from);
        const QTextBlock last = m_document->findBlock(from + std::max(added, 1) - 1);
        if (first.layout()->lineCount() == 0 && beyondLaidOut.isEmpty())
            beyondLaidOut = QStringLiteral("a change at %1, in a block not laid out").arg(from);
        m_characters += last.position() + last.length() - first.position();
        ++m_changes;
        ++changes;
    }

    void endTurn()
    {
        worstCharacters = std::max(worstCharacters, m_characters);
        worstChanges = std::max(worstChanges, m_changes);
        m_characters = 0;
        m_changes = 0;
        ++turns;
    }

    ui::WebView &m_web;
    QPointer<QTextDocument> m_document;
    int m_characters = 0;
    int m_changes = 0;
};

// The pictures of the page a view shows, all of them or those whose format
// holds their size.
int pictureCount(const ui::WebView &web, bool sizedOnly = false)
{
    int count = 0;
    const QTextDocument *document = documentOf(web);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()
                && (!sizedOnly
                    || (format.hasProperty(QTextFormat::ImageWidth) && format.hasProperty(QTextFormat::ImageHeight))))
                count += it.fragment().length();
        }
    return count;
}

// The block holding the text at `y` of the page, and where it stands.
QTextBlock blockAt(ui::WebView &web, qreal y)
{
    QTextDocument *document = documentOf(web);
    return document->findBlock(document->documentLayout()->hitTest(QPointF(20, y), Qt::FuzzyHit));
}

qreal topOf(ui::WebView &web, const QTextBlock &block)
{
    return documentOf(web)->documentLayout()->blockBoundingRect(block).top();
}

// Whether every turn so far laid out again no more than a step of the page,
// in one change, where the page was laid out.
bool noTurnDidMoreThanAStep(const LayoutWork &work)
{
    [&] {
        QVERIFY2(work.worstCharacters <= ui::PageLayoutStepper::kStepCharacters,
                 qPrintable(QStringLiteral("%1 characters laid out again in one turn").arg(work.worstCharacters)));
        QVERIFY2(work.worstChanges <= 1, qPrintable(QStringLiteral("%1 changes in one turn").arg(work.worstChanges)));
        QVERIFY2(work.beyondLaidOut.isEmpty(), qPrintable(work.beyondLaidOut));
    }();
    return !QTest::currentTestFailed();
}

} // namespace

// Pictures going into a shown page: a few at a time, near the screen first,
// never more layout in a turn than a step of the page's; and what she
// reads stays where it is when the page above her changes.
class WebPicturesInPlaceTest : public QObject
{
    Q_OBJECT
    zt::WebViewPages m_pages;

private slots:
    void init() { QVERIFY(m_pages.start()); }
    void cleanup() { QVERIFY(m_pages.stop()); }

    // 2,000 pictures, each in a block of its own below a line of text: she
    // reads the page's first screen, then goes to its end; or the page is
    // loaded in a view not shown yet, where every picture is near.
    void manyPicturesGoInAStepATurn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one picture 2,000 times") << "one" << true;
        QTest::newRow("2,000 pictures that fail, their alt text in their place") << "failing" << true;
        QTest::newRow("100 pictures 20 times each, in a view not shown yet") << "hundred" << false;
    }
    void manyPicturesGoInAStepATurn()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        zt::FakeServer &server = *m_pages.server;
        const QByteArray picture = zt::pngBytes(60, 40, Qt::darkGreen);
        QString html;
        for (int i = 0; i < 2000; ++i) {
            QString path = QStringLiteral("/one.png");
            if (kind == QLatin1String("failing"))
                path = QStringLiteral("/gone/%1.png").arg(i % 20);
            else if (kind == QLatin1String("hundred"))
                path = QStringLiteral("/pic/%1.png").arg(i % 100);
            html += QStringLiteral("<p>第%1张：%2</p><p><img src=\"%3\" alt=\"图%1的说明\"></p>")
                        .arg(i)
                        .arg(zt::kWebSentence, path);
        }
        server.route("GET", "/one.png", zt::Reply::text(picture, 200, "image/png"));
        for (int i = 0; i < 100; ++i)
            server.route("GET", QStringLiteral("/pic/%1.png").arg(i), zt::Reply::text(picture, 200, "image/png"));
        for (int i = 0; i < 20; ++i)
            server.route("GET", QStringLiteral("/gone/%1.png").arg(i), zt::Reply::html("<h1>404</h1>", 404));

        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        bool finished = false;
        web->onLoadFinished([&finished](qreal) { finished = true; });
        if (shown)
            web->show();
        LayoutWork work(*web);
        web->loadHTMLStringBaseURL(html, server.baseUrl());
        QVERIFY(work.turnUntil([&] { return finished; }));
        QVERIFY(noTurnDidMoreThanAStep(work));
        if (shown) {
            // Her first screen's pictures are in, not the page's all.
            const int early = kind == QLatin1String("failing") ? 2000 - pictureCount(*web) : pictureCount(*web, true);
            QVERIFY2(early > 0 && early < 2000, qPrintable(QString::number(early)));
            // At the page's end, every picture above her goes in too.
            auto *scroller = web->findChild<ui::ScrollView *>();
            QVERIFY(scroller);
            scroller->setContentOffsetAnimated(QPointF(0, scroller->maximumContentOffset().y()), false);
        }
        if (kind == QLatin1String("failing")) {
            QVERIFY(work.turnUntil([&] { return pictureCount(*web) == 0; }));
            QCOMPARE(web->plainText().count(QStringLiteral("的说明")), 2000);
        } else {
            QVERIFY(work.turnUntil([&] { return pictureCount(*web, true) == 2000; }));
        }
        QVERIFY2(work.changes > 1, qPrintable(QString::number(work.changes)));
        QVERIFY(noTurnDidMoreThanAStep(work));
    }

    // A picture near the top of a long page comes in (or fails, its long
    // alt text in its place) while she reads further down: the line at the
    // top of her screen stays where it is. At the page's top she stays at
    // the top, and the page below the picture moves down.
    void herPlaceIsKeptWhenThePageAboveChanges_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qreal>("readingAt");
        QTest::newRow("a picture above her comes in") << "/late.png" << qreal(300);
        QTest::newRow("a picture above her fails, its alt text in its place") << "/gone.png" << qreal(300);
        QTest::newRow("at the page's top, a picture comes in") << "/late.png" << qreal(0);
    }
    void herPlaceIsKeptWhenThePageAboveChanges()
    {
        QFETCH(QString, path);
        QFETCH(qreal, readingAt);
        zt::FakeServer &server = *m_pages.server;
        server.route("GET", "/late.png",
                     zt::Reply::text(zt::pngBytes(400, 300, Qt::darkGreen), 200, "image/png").heldUntilRelease());
        server.route("GET", "/gone.png", zt::Reply::html("<h1>404</h1>", 404).heldUntilRelease());
        const QString alt = QStringLiteral("这张图说明了每天喝水的好处。").repeated(12);
        const QString html = QStringLiteral("<p>开头</p><p><img src=\"%1\" alt=\"%2\"></p>").arg(path.mid(1), alt)
                             + zt::longPage(12000);

        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        bool finished = false;
        web->onLoadFinished([&finished](qreal) { finished = true; });
        web->show();
        web->loadHTMLStringBaseURL(html, server.baseUrl());
        QTRY_COMPARE(server.requestCount(path), 1);
        QTRY_VERIFY(web->contentHeight() > 3 * 480);
        auto *scroller = web->findChild<ui::ScrollView *>();
        QVERIFY(scroller);
        scroller->setContentOffsetAnimated(QPointF(0, readingAt), false);
        QCOMPARE(scroller->contentOffset().y(), readingAt);
        const QTextBlock reading = blockAt(*web, readingAt + 40);
        const qreal wasAt = topOf(*web, reading);

        server.release();
        QTRY_VERIFY(finished);
        // The page under her moved: the fixture changes the page above her.
        QVERIFY2(topOf(*web, reading) - wasAt > 100, qPrintable(QString::number(topOf(*web, reading) - wasAt)));
        const qreal moved = topOf(*web, reading) - wasAt;
        const qreal offset = scroller->contentOffset().y();
        if (readingAt > 0)
            QVERIFY2(qAbs(offset - (readingAt + moved)) < 1,
                     qPrintable(QStringLiteral("offset %1, the page moved %2").arg(offset).arg(moved)));
        else
            QCOMPARE(offset, qreal(0));
        // What the browser shows follows.
        QTRY_COMPARE(web->findChild<QTextBrowser *>()->verticalScrollBar()->value(), qRound(offset));
    }
};

ZELVARA_TEST(WebPicturesInPlaceTest)
#include "tst_WebPicturesInPlace.moc"
