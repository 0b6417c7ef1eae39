// Pages by address as a hostile server sends them: one that is no text (in
// its charset), did not arrive whole or came in a coding this side cannot
// read is never shown; the view shows its own error page saying why and the
// delegate hears the same. A long page shows its beginning with a note. No
// page makes the view read a local file.
#include "Pngs.h"
#include "TestRegistry.h"
#include "FakeServer.h"
#include "WebViewOutcome.h"

#include "platform/ui/WebView.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kErrorTitle = QStringLiteral("网页无法打开");

using Outcome = zt::WebViewOutcome;

const QString &kSentence = zt::kWebSentence;

QByteArray textPage()
{
    return ("<html><head><title>t</title></head><body><p>" + kSentence + "</p></body></html>").toUtf8();
}

// Bytes as a file or a picture holds them: every value, NULs included.
QByteArray binary(qsizetype size)
{
    QRandomGenerator random(44);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// A page of numbered paragraphs, about `bytes` long in UTF-8.
QByteArray longPage(qsizetype bytes, int *paragraphs)
{
    QByteArray page = "<html><body>";
    int n = 0;
    while (page.size() < bytes - 200)
        page += QStringLiteral("<p>第%1段：%2%2%2</p>\n").arg(++n).arg(kSentence).toUtf8();
    *paragraphs = n;
    return page + "</body></html>";
}

// Gzip-encoded, or exactly as given: the test server would pack a text page
// by itself otherwise.
zt::Reply sent(zt::Reply reply, bool gzip)
{
    return gzip ? reply.gzipped() : reply.encodedAs("identity");
}

} // namespace

class WebViewPagesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    // A phone page's web view that has loaded `url`, finished or failed.
    std::unique_ptr<ui::WebView> loaded(const QUrl &url, Outcome &outcome)
    {
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        web->setDelegate(&outcome);
        web->show();
        web->loadRequest(url);
        [&] { QTRY_VERIFY(outcome.done()); }();
        return web;
    }

private slots:
    void init()
    {
        ui::WebView::clearPictureCache();
        m_server = std::make_unique<zt::FakeServer>();
        QVERIFY(m_server->isListening());
    }
    void cleanup() { m_server.reset(); }

    void pageThatIsNoTextIsRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("gzip");
        QTest::addColumn<bool>("text");
        const QByteArray html = "text/html";
        const QByteArray utf8 = "text/html; charset=utf-8";
        QByteArray withNuls = textPage();
        withNuls.insert(withNuls.indexOf("<p>"), QByteArray("\0\0\0\0", 4));
        // Bytes above 0x7F only: no NUL, no control, and hardly ever UTF-8.
        QByteArray run = binary(4096);
        for (char &b : run)
            b = char(b | 0x80);
        QByteArray undecodable = textPage();
        undecodable.insert(undecodable.indexOf("</p>"), run);
        const QString meta = QStringLiteral("<html><head><meta charset=\"gbk\"></head><body><p>%1</p></body></html>");

        QTest::newRow("UTF-8 text") << textPage() << utf8 << false << true;
        QTest::newRow("UTF-8 text, gzip") << textPage() << html << true << true;
        QTest::newRow("GBK text, charset in the headers")
            << gbk(QString::fromUtf8(textPage())) << QByteArray("text/html; charset=GBK") << false << true;
        QTest::newRow("GBK text, charset in a meta tag") << gbk(meta.arg(kSentence)) << html << false << true;
        QTest::newRow("binary") << binary(64 * 1024) << html << false << false;
        QTest::newRow("binary, gzip") << binary(64 * 1024) << utf8 << true << false;
        QTest::newRow("text with NUL bytes") << withNuls << utf8 << false << false;
        QTest::newRow("text with NUL bytes, gzip") << withNuls << utf8 << true << false;
        QTest::newRow("a run its charset cannot decode") << undecodable << utf8 << false << false;
        QTest::newRow("GBK text sent as UTF-8") << gbk(QString(kSentence).repeated(40)) << utf8 << false << false;
    }
    void pageThatIsNoTextIsRefused()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(bool, gzip);
        QFETCH(bool, text);
        m_server->route("GET", "/page", sent(zt::Reply::text(body, 200, type), gzip));
        Outcome outcome;
        const auto web = loaded(m_server->url("/page"), outcome);
        if (text) {
            QVERIFY2(outcome.failures.isEmpty(), qPrintable(outcome.failures.join('|')));
            QVERIFY2(web->plainText().contains(kSentence), qPrintable(web->plainText().left(200)));
            QVERIFY(!web->plainText().contains(ui::WebView::partNote()));
        } else {
            const QString reason = QStringLiteral("这个地址的内容不是文字网页，无法显示。");
            QCOMPARE(outcome.failures, QStringList{reason});
            QCOMPARE(web->plainText(), kErrorTitle + "\n" + reason);
            QVERIFY(!web->isLoading());
        }
    }

    void pageThatCannotBeReadSaysWhy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        const QString coding = QStringLiteral("网页的压缩格式无法识别，无法显示。");
        const QString lost = QStringLiteral("网络连接中断，网页没有完整收到，请稍后再试。");
        QTest::newRow("deflate") << "/deflate" << coding;
        QTest::newRow("br") << "/br" << coding;
        QTest::newRow("a coding of its own") << "/own" << coding;
        QTest::newRow("gzip, nothing after the headers") << "/empty" << lost;
        QTest::newRow("gzip without length, cut at half") << "/half" << lost;
        QTest::newRow("dropped before the body") << "/dropped" << lost;
        QTest::newRow("not found") << "/missing" << QStringLiteral("服务器没有给出这个网页（404）。");
        QTest::newRow("no server") << "closed" << QStringLiteral("通信故障，请检查网络是否打开。");
        QTest::newRow("another scheme") << "file" << QStringLiteral("只能打开 http 和 https 开头的网页地址。");
    }
    void pageThatCannotBeReadSaysWhy()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        const QByteArray page = textPage();
        const QByteArray packed = qCompress(page).mid(4); // zlib-wrapped, as "deflate" is sent
        m_server->route("GET", "/deflate", zt::Reply::html(packed).encodedAs("deflate"));
        m_server->route("GET", "/br", zt::Reply::html(packed).encodedAs("br"));
        m_server->route("GET", "/own", zt::Reply::html(packed).encodedAs("x-zelvara"));
        m_server->route("GET", "/empty", zt::Reply::html(page).gzipped().withoutLength().cutAfter(0));
        m_server->route("GET", "/half",
                        zt::Reply::html(page).gzipped().withoutLength().cutAfter(zt::gzipBytes(page).size() / 2));
        m_server->route("GET", "/dropped", zt::Reply::dropped());

        QUrl url = m_server->url(path);
        if (path == "closed") {
            zt::FakeServer gone;
            url = gone.url("/page");
        } else if (path == "file") {
            url = QUrl("file:///etc/hostname");
        }
        Outcome outcome;
        const auto web = loaded(url, outcome);
        QCOMPARE(outcome.failures, QStringList{reason});
        QCOMPARE(outcome.finished, 0);
        QCOMPARE(web->plainText(), kErrorTitle + "\n" + reason);
    }

    // Far more than a screen can lay out in a moment, by address (plain and
    // gzip-encoded) or handed over as text: its beginning shows, the note
    // under it, and the load finishes as any other.
    void longPageShowsItsBeginningWithANote_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("by address") << "plain";
        QTest::newRow("by address, gzip") << "gzip";
        QTest::newRow("the app's own text") << "text";
    }
    void longPageShowsItsBeginningWithANote()
    {
        QFETCH(QString, how);
        int paragraphs = 0;
        const QByteArray page = longPage(7 * 1024 * 1024, &paragraphs);
        m_server->route("GET", "/long", sent(zt::Reply::html(page), how == "gzip"));

        Outcome outcome;
        std::unique_ptr<ui::WebView> web;
        if (how == "text") {
            web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
            web->setDelegate(&outcome);
            web->show();
            web->loadHTMLStringBaseURL(QString::fromUtf8(page));
            QTRY_VERIFY(outcome.done());
        } else {
            web = loaded(m_server->url("/long"), outcome);
        }
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.finished, 1);
        const QString shown = web->plainText();
        QVERIFY2(shown.startsWith(QStringLiteral("第1段：") + kSentence), qPrintable(shown.left(100)));
        QVERIFY(shown.endsWith(ui::WebView::partNote()));
        QVERIFY(!shown.contains(QStringLiteral("第%1段").arg(paragraphs)));
        QVERIFY(web->contentHeight() > 480);
    }

    // A picture at a local address is never read, by any name: the page
    // shows a gap where it stands. Left to Qt, the document read the file
    // ("file:///dev/zero" froze the screen for good).
    void localFilesAreNeverRead()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = QDir(folder.path()).filePath("local.png");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(zt::pngBytes(300, 300, Qt::red));
        out.close();
        const QString html = QStringLiteral("<p>本地</p><img src=\"%1\"><img src=\"%2\">")
                                 .arg(QUrl::fromLocalFile(file).toString(), file);
        m_server->html("GET", "/page", html.toUtf8());

        Outcome outcome;
        const auto web = loaded(m_server->url("/page"), outcome);
        QCOMPARE(outcome.finished, 1);
        QVERIFY2(web->contentHeight() < 100, qPrintable(QString::number(web->contentHeight())));

        Outcome own;
        ui::WebView text(QRectF(0, 0, 320, 480));
        text.setDelegate(&own);
        text.loadHTMLStringBaseURL(html);
        QTRY_COMPARE(own.finished, 1);
        QVERIFY2(text.contentHeight() < 100, qPrintable(QString::number(text.contentHeight())));
    }
};

ZELVARA_TEST(WebViewPagesTest)
#include "tst_WebViewPages.moc"
