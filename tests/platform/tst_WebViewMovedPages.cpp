// Words stay apart around a comment. A page that moved (a meta refresh) is
// followed, a few in a row at most, as the delegate allows, to web
// addresses only.
#include "TestRegistry.h"
#include "FakeServer.h"
#include "WebViewPages.h"

#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QTest>

#include <memory>

namespace {

using Outcome = zt::WebViewOutcome;

// A delegate that hears every load the view asks about.
struct Asking : Outcome
{
    // Given as the answer to every question. True lets the view follow each address it asks about,
    // so only the refusing row changes it.
    bool allow = true;
    // In the order asked, refused ones included. The test's own loadRequest() is not among them:
    // one move from old.html to new.html leaves a single entry.
    QList<QPair<QUrl, ui::WebViewNavigationType>> asked;
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView *, const QUrl &url,
                                                         ui::WebViewNavigationType type) override
    {
        // Noted before the answer goes back, so a refused load still counts as asked.
        asked.append({url, type});
        return allow;
    }
};

// The content goes unescaped into a double-quoted attribute, so it may hold single quotes but no
// double ones. The body's words differ from the new page's, so the text shown tells which page the
// view ended on.
QByteArray movedPage(const QString &content)
{
    return QStringLiteral("<html><head><meta http-equiv=\"Refresh\" content=\"%1\"></head>"
                          "<body><p>Redirecting to the new page…</p></body></html>")
        .arg(content)
        .toUtf8();
}

} // namespace

class WebViewMovedPagesTest : public QObject
{
    Q_OBJECT
    zt::WebViewPages m_pages;

private slots:
    // Qt Test runs this before each data row, after the rows themselves are built; if it fails,
    // that row's test is not run.
    void init()
    {
        QVERIFY(m_pages.start());
    }
    void cleanup()
    {
        QVERIFY(m_pages.stop());
    }

    // Qt's parser drops the white space after a comment; a browser keeps it.
    void wordsStayApartAroundAComment_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // The second comment has its only space behind it: lose that one and the text reads
        // "19covers".
        QTest::newRow("between words") << "<p>Chapter <!-- -->19<!-- --> covers it</p>"
                                       << "Chapter 19 covers it";
        // A space on each side of the comment collapses to one, and neither the line break nor the
        // inner "--" ends the comment.
        QTest::newRow("a long comment") << "<p>one <!-- a\nlong -- note --> two</p>"
                                        << "one two";
        // No space may be put in where the markup has none.
        QTest::newRow("no space around it") << "<p>one<!-- x -->two</p>"
                                            << "onetwo";
        // White space counts in a listing: one space before the comment and two after it make
        // three.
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
        m_pages.server->html("GET", "/comment.html", html.toUtf8());
        Outcome byAddress;
        QCOMPARE(m_pages.opened(m_pages.server->url("/comment.html"), byAddress), text);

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
        // A leading slash leads to /new.html at the server's root; the next row's bare name, read
        // against /docs/old.html, leads to /docs/new.html.
        QTest::newRow("relative") << "0; url=/new.html";
        QTest::newRow("relative to the page, quoted, upper case") << "0;URL='new.html'";
        QTest::newRow("absolute, after a delay") << "3, url=%1";
    }
    void movedPageIsFollowed()
    {
        QFETCH(QString, content);
        // The absolute row gets the server's address here, as init() has not run when the rows are
        // built. The other rows have no place marker, and arg() needs one.
        if (content.contains(QLatin1String("%1")))
            content = content.arg(m_pages.server->url("/new.html").toString());
        m_pages.server->html("GET", "/docs/old.html", movedPage(content));
        m_pages.server->html("GET", "/docs/new.html", "<p>新的一页</p>");
        m_pages.server->html("GET", "/new.html", "<p>新的一页</p>");
        Asking asking;
        ui::WebView web(QRectF(0, 0, 375, 667));
        web.setDelegate(&asking);
        web.show();
        web.loadRequest(m_pages.server->url("/docs/old.html"));
        QTRY_VERIFY(asking.done());
        QCOMPARE(asking.failures, QStringList());
        // Compared without waiting further, so the load may count as done only once the new page
        // is in place.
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
        // From /r0 the view asks for /r1 to /r5, five questions, and stays on page 5 though that
        // page names /r6.
        QTest::newRow("a chain of seven") << "/r1" << true << "第5页" << 5;
        QTest::newRow("the delegate refuses") << "/r1" << false << "第0页" << 1;
        // For this and the two rows below, the address is turned down before the delegate hears of
        // it: nothing is asked, even though it would allow it.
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
        // Only /r0 leads to the row's target; each later page names the next one. The target is
        // filled in before the page number, so it must hold no place marker of its own.
        for (int i = 0; i < 7; ++i)
            m_pages.server->html("GET", QStringLiteral("/r%1").arg(i),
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
        web.loadRequest(m_pages.server->url("/r0"));
        QTRY_VERIFY(asking.done());
        QCOMPARE(asking.failures, QStringList());
        // The whole chain ends in one finish, not one for each page passed through.
        QCOMPARE(asking.finished, 1);
        QCOMPARE(web.plainText(), shows);
        QCOMPARE(asking.asked.size(), asked);
        // The sixth step is not even fetched, let alone shown.
        QCOMPARE(m_pages.server->requestCount(QStringLiteral("/r6")), 0);
        QVERIFY(!web.isLoading());
    }
};

ZELVARA_TEST(WebViewMovedPagesTest)
#include "tst_WebViewMovedPages.moc"
