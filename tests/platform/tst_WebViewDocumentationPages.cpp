// Pages shaped like real documentation, by address, from 20 K to 2 MB of
// markup: each shows whole (or, past what a page shows, its first 300 K
// characters and the note), and the same text at every opening, also while
// every core is busy. A long page's first screens show before the rest is
// read, the whole page taking their place where she is. Words stay apart
// around a comment. A page that moved
// (a meta refresh) is followed, a few in a row at most, as the delegate
// allows, to web addresses only.
#include "DocumentationPages.h"
#include "TestRegistry.h"
#include "FakeServer.h"
#include "WebViewOutcome.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QScrollBar>
#include <QScopeGuard>
#include <QTest>
#include <QTextBrowser>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Outcome = zt::WebViewOutcome;

// Every core kept busy while it lives.
class BusyCores
{
public:
    BusyCores()
    {
        for (int i = 0; i < std::max(1, QThread::idealThreadCount()); ++i)
            m_threads.emplace_back([this] {
                volatile quint64 spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// A delegate that hears every load the view asks about.
struct Asking : Outcome
{
    bool allow = true;
    QList<QPair<QUrl, ui::WebViewNavigationType>> asked;
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView *, const QUrl &url,
                                                         ui::WebViewNavigationType type) override
    {
        asked.append({url, type});
        return allow;
    }
};

QByteArray movedPage(const QString &content)
{
    return QStringLiteral("<html><head><meta http-equiv=\"Refresh\" content=\"%1\"></head>"
                          "<body><p>Redirecting to the new page…</p></body></html>")
        .arg(content)
        .toUtf8();
}

} // namespace

class WebViewDocumentationPagesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    // What a fresh phone-sized view shows of `url` once loaded.
    QString opened(const QUrl &url, Outcome &outcome)
    {
        ui::WebView web(QRectF(0, 0, 375, 667));
        web.setDelegate(&outcome);
        web.show();
        web.loadRequest(url);
        [&] { QTRY_VERIFY(outcome.done()); }();
        web.setDelegate(nullptr);
        return web.plainText();
    }

private slots:
    void init()
    {
        m_server = std::make_unique<zt::FakeServer>();
        QVERIFY(m_server->isListening());
    }
    void cleanup()
    {
        ui::WebPageLoader::setHoldAfterFirstScreen(false);
        m_server.reset();
    }

    void pageShowsTheSameAtEveryOpening_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("markupKb");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("busy");
        using D = zt::DocumentationPage;
        const struct
        {
            const char *name;
            D kind;
            int kb;
            bool whole;
        } pages[] = {{"API page", D::Api, 20, true},
                     {"API page", D::Api, 800, true},
                     {"API page", D::Api, 2048, false},
                     {"manual chapter", D::Chapter, 20, true},
                     {"manual chapter", D::Chapter, 400, true},
                     {"manual chapter", D::Chapter, 2048, false},
                     {"source listing", D::Source, 20, true},
                     {"source listing", D::Source, 600, true},
                     {"source listing", D::Source, 2048, false}};
        for (const auto &page : pages)
            QTest::addRow("%s, %d KB", page.name, page.kb) << int(page.kind) << page.kb << page.whole << false;
        QTest::newRow("manual chapter, 400 KB, every core busy") << int(D::Chapter) << 400 << true << true;
    }
    void pageShowsTheSameAtEveryOpening()
    {
        QFETCH(int, kind);
        QFETCH(int, markupKb);
        QFETCH(bool, whole);
        QFETCH(bool, busy);
        const QString page = zt::documentationPage(zt::DocumentationPage(kind), qsizetype(markupKb) * 1024);
        m_server->html("GET", "/doc.html", page.toUtf8());
        std::unique_ptr<BusyCores> cores;
        if (busy)
            cores = std::make_unique<BusyCores>();
        QStringList shown;
        for (int opening = 0; opening < 3; ++opening) {
            Outcome outcome;
            shown << opened(m_server->url("/doc.html"), outcome);
            QCOMPARE(outcome.failures, QStringList());
            QCOMPARE(outcome.finished, 1);
        }
        cores.reset();
        const QString &first = shown.first();
        QVERIFY2(first.contains(zt::kFirstWords), qPrintable(first.left(200)));
        if (whole) {
            QVERIFY2(first.contains(zt::kLastWords), qPrintable(first.right(200)));
            QVERIFY(!first.endsWith(ui::WebView::partNote()));
        } else {
            QVERIFY2(first.endsWith(ui::WebView::partNote()), qPrintable(first.right(200)));
            QVERIFY2(first.size() >= 300000, qPrintable(QString::number(first.size())));
        }
        QCOMPARE(shown.at(1), first);
        QCOMPARE(shown.at(2), first);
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
        m_server->html("GET", "/doc.html", page.toUtf8());
        Outcome inOneGo;
        const QString whole = opened(m_server->url("/doc.html"), inOneGo);
        QCOMPARE(inOneGo.finished, 1);
        QVERIFY(whole.contains(zt::kFirstWords));
        for (int opening = 0; opening < 3; ++opening) {
            ui::WebPageLoader::setHoldAfterFirstScreen(true);
            Outcome outcome;
            ui::WebView web(QRectF(0, 0, 375, 667));
            web.setDelegate(&outcome);
            web.show();
            web.loadRequest(m_server->url("/doc.html"));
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
        m_server->html("GET", "/doc.html", page.toUtf8());
        ui::WebPageLoader::setHoldAfterFirstScreen(true);
        const auto release = qScopeGuard([] { ui::WebPageLoader::setHoldAfterFirstScreen(false); });
        for (const bool byStop : {true, false}) {
            auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 375, 667));
            web->show();
            web->loadRequest(m_server->url("/doc.html"));
            QTRY_VERIFY(web->plainText().contains(zt::kFirstWords));
            QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 1);
            if (byStop)
                web->stopLoading();
            else
                web.reset();
            QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 0);
        }
    }

    // Qt's parser drops the white space after a comment; a browser keeps it.
    void wordsStayApartAroundAComment_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("between words") << "<p>Chapter <!-- -->19<!-- --> covers it</p>"
                                       << "Chapter 19 covers it";
        QTest::newRow("a long comment") << "<p>one <!-- a\nlong -- note --> two</p>"
                                        << "one two";
        QTest::newRow("no space around it") << "<p>one<!-- x -->two</p>"
                                            << "onetwo";
        QTest::newRow("in a listing") << "<pre>a <!-- x -->  b</pre>"
                                      << "a   b";
        QTest::newRow("comment-like in a style sheet")
            << "<style><!-- p { color: red } --></style><p>one <!-- x --> two</p>"
            << "one two";
    }
    void wordsStayApartAroundAComment()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        m_server->html("GET", "/comment.html", html.toUtf8());
        Outcome byAddress;
        QCOMPARE(opened(m_server->url("/comment.html"), byAddress), text);

        Outcome asText;
        ui::WebView web(QRectF(0, 0, 375, 667));
        web.setDelegate(&asText);
        web.loadHTMLStringBaseURL(html);
        QTRY_VERIFY(asText.done());
        QCOMPARE(web.plainText(), text);
    }

    // A page that moved says where to in a meta refresh: the view goes
    // there, asking the delegate as for a load the page started itself.
    void movedPageIsFollowed_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("relative") << "0; url=/new.html";
        QTest::newRow("relative to the page, quoted, upper case") << "0;URL='new.html'";
        QTest::newRow("absolute, after a delay") << "3, url=%1";
    }
    void movedPageIsFollowed()
    {
        QFETCH(QString, content);
        if (content.contains(QLatin1String("%1")))
            content = content.arg(m_server->url("/new.html").toString());
        m_server->html("GET", "/docs/old.html", movedPage(content));
        m_server->html("GET", "/docs/new.html", "<p>新的一页</p>");
        m_server->html("GET", "/new.html", "<p>新的一页</p>");
        Asking asking;
        ui::WebView web(QRectF(0, 0, 375, 667));
        web.setDelegate(&asking);
        web.show();
        web.loadRequest(m_server->url("/docs/old.html"));
        QTRY_VERIFY(asking.done());
        QCOMPARE(asking.failures, QStringList());
        QCOMPARE(web.plainText(), QStringLiteral("新的一页"));
        QCOMPARE(asking.asked.size(), 1);
        QCOMPARE(asking.asked.first().first.path(), web.url().path());
        QVERIFY(web.url().path().endsWith(QLatin1String("new.html")));
        QCOMPARE(asking.asked.first().second, ui::WebViewNavigationType::Other);
    }

    // A chain of moved pages is followed five steps at most; a refusing
    // delegate, or an address that is no web page, leaves the page shown.
    void movedPageIsFollowedOnlyAsAllowed_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<int>("asked");
        QTest::newRow("a chain of seven") << "/r1" << true << "第5页" << 5;
        QTest::newRow("the delegate refuses") << "/r1" << false << "第0页" << 1;
        QTest::newRow("a file") << "file:///etc/hostname" << true << "第0页" << 0;
        QTest::newRow("a script") << "javascript:alert(1)" << true << "第0页" << 0;
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << true << "第0页" << 0;
    }
    void movedPageIsFollowedOnlyAsAllowed()
    {
        QFETCH(QString, target);
        QFETCH(bool, allow);
        QFETCH(QString, shows);
        QFETCH(int, asked);
        for (int i = 0; i < 7; ++i)
            m_server->html("GET", QStringLiteral("/r%1").arg(i),
                           QStringLiteral("<html><head><meta http-equiv=\"refresh\" content=\"0; url=%1\"></head>"
                                          "<body><p>第%2页</p></body></html>")
                               .arg(i == 0 ? target : QStringLiteral("/r%1").arg(i + 1))
                               .arg(i)
                               .toUtf8());
        Asking asking;
        asking.allow = allow;
        ui::WebView web(QRectF(0, 0, 375, 667));
        web.setDelegate(&asking);
        web.show();
        web.loadRequest(m_server->url("/r0"));
        QTRY_VERIFY(asking.done());
        QCOMPARE(asking.failures, QStringList());
        QCOMPARE(asking.finished, 1);
        QCOMPARE(web.plainText(), shows);
        QCOMPARE(asking.asked.size(), asked);
        QCOMPARE(m_server->requestCount(QStringLiteral("/r6")), 0);
        QVERIFY(!web.isLoading());
    }
};

ZELVARA_TEST(WebViewDocumentationPagesTest)
#include "tst_WebViewDocumentationPages.moc"
