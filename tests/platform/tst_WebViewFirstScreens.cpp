// A long documentation page's first screens show before the rest is read,
// the whole page taking their place where she is; a page left once its
// first screens show is not built on.
#include "DocumentationPages.h"
#include "TestRegistry.h"
#include "FakeServer.h"
#include "WebViewPages.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include <memory>

namespace {

using Outcome = zt::WebViewOutcome;

} // namespace

class WebViewFirstScreensTest : public QObject
{
    Q_OBJECT
    zt::WebViewPages m_pages;

private slots:
    void init()
    {
        QVERIFY(m_pages.start());
    }
    void cleanup()
    {
        QVERIFY(m_pages.stop());
    }

    // A long page's thread is held once its first piece is read: the view
    // already shows the page's beginning, not yet loaded. Let go, the whole
    // page takes its place where she read on to (the same text at the top of
    // the screen), and ends as the page shown in one go does, at every
    // opening.
    void firstScreensShowBeforeTheRest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("markupKb");
        using D = zt::DocumentationPage;
        QTest::newRow("API page, 800 KB") << int(D::Api) << 800;
        QTest::newRow("manual chapter, 400 KB") << int(D::Chapter) << 400;
        QTest::newRow("source listing, 2 MB, shown in part") << int(D::Source) << 2048;
    }
    void firstScreensShowBeforeTheRest()
    {
        QFETCH(int, kind);
        QFETCH(int, markupKb);
        const QString page = zt::documentationPage(zt::DocumentationPage(kind), qsizetype(markupKb) * 1024);
        m_pages.server->html("GET", "/doc.html", page.toUtf8());
        Outcome inOneGo;
        const QString whole = m_pages.opened(m_pages.server->url("/doc.html"), inOneGo);
        QCOMPARE(inOneGo.finished, 1);
        QVERIFY(whole.contains(zt::kFirstWords));
        for (int opening = 0; opening < 3; ++opening) {
            ui::WebPageLoader::setHoldAfterFirstScreen(true);
            Outcome outcome;
            ui::WebView web(QRectF(0, 0, 375, 667));
            web.setDelegate(&outcome);
            web.show();
            web.loadRequest(m_pages.server->url("/doc.html"));
            QTRY_VERIFY(web.plainText().contains(zt::kFirstWords));
            const QString first = web.plainText();
            QVERIFY2(whole.startsWith(first), qPrintable(first.right(200)));
            QVERIFY(first.size() < whole.size() / 4);
            QVERIFY(web.isLoading());
            QCOMPARE(outcome.finished, 0);
            QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 1);

            // She reads on, a screen and a half down.
            auto *scroller = web.findChild<ui::ScrollView *>();
            auto *browser = web.findChild<QTextBrowser *>();
            QTRY_VERIFY(scroller->contentSize().height() > 1000 + 667);
            scroller->setContentOffset(QPointF(0, 1000));
            QCOMPARE(browser->verticalScrollBar()->value(), 1000);
            const int atTop = browser->cursorForPosition(QPoint(20, 20)).position();
            QVERIFY(atTop > 0);

            ui::WebPageLoader::setHoldAfterFirstScreen(false);
            QTRY_VERIFY(outcome.done());
            QCOMPARE(outcome.failures, QStringList());
            QCOMPARE(outcome.finished, 1);
            QCOMPARE(web.plainText(), whole);
            QCOMPARE(scroller->contentOffset(), QPointF(0, 1000));
            QCOMPARE(browser->verticalScrollBar()->value(), 1000);
            QCOMPARE(browser->cursorForPosition(QPoint(20, 20)).position(), atTop);
            web.setDelegate(nullptr);
        }
    }

    // Left once its first screens show, the rest of a page is not built on:
    // its thread ends (here while it would otherwise wait to go on).
    void aPageLeftAfterItsFirstScreensStopsBeingBuilt()
    {
        const QString page = zt::documentationPage(zt::DocumentationPage::Api, 800 * 1024);
        m_pages.server->html("GET", "/doc.html", page.toUtf8());
        ui::WebPageLoader::setHoldAfterFirstScreen(true);
        const auto release = qScopeGuard([] { ui::WebPageLoader::setHoldAfterFirstScreen(false); });
        for (const bool byStop : {true, false}) {
            auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 375, 667));
            web->show();
            web->loadRequest(m_pages.server->url("/doc.html"));
            QTRY_VERIFY(web->plainText().contains(zt::kFirstWords));
            QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 1);
            if (byStop)
                web->stopLoading();
            else
                web.reset();
            QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 0);
        }
    }
};

ZELVARA_TEST(WebViewFirstScreensTest)
#include "tst_WebViewFirstScreens.moc"
