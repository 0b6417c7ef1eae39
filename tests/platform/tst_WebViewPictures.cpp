#include "Pngs.h"
#include "TestRegistry.h"
#include "FakeServer.h"

#include "platform/sys/Clock.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/WebView.h"

#include <QBuffer>
#include <QTest>

#include <memory>

namespace {

QByteArray png(int width, int height)
{
    return zt::pngBytes(width, height, Qt::darkGreen);
}

QString page(const QList<QUrl> &pictures)
{
    QString html = QStringLiteral("<p>图文</p>");
    for (const QUrl &url : pictures)
        html += QStringLiteral("<img src=\"%1\">").arg(url.toString());
    return html;
}

// A web view of a phone page's width that has shown `html` with its pictures.
std::unique_ptr<ui::WebView> shown(const QString &html, const QUrl &base)
{
    auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 100));
    bool finished = false;
    web->onLoadFinished([&finished](qreal) { finished = true; });
    web->show();
    web->loadHTMLStringBaseURL(html, base);
    [&] { QTRY_VERIFY(finished); }();
    return web;
}

} // namespace

// The pictures web views share: bounded, decoded at the size shown, and a
// picture that cannot be had asked for once in a while.
class WebViewPicturesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        ui::WebView::clearPictureCache();
        ui::WebView::setPictureCacheLimit(ui::WebView::kPictureCacheBytes);
        m_server = std::make_unique<zt::FakeServer>();
        QVERIFY(m_server->isListening());
        for (int i = 1; i <= 4; ++i)
            m_server->route("GET", QStringLiteral("/img/%1.png").arg(i),
                            zt::Reply::text(png(300, 300), 200, "image/png"));
        m_server->route("GET", "/img/huge.png", zt::Reply::text(png(2400, 1200), 200, "image/png"));
        m_server->route("GET", "/img/broken.png", zt::Reply::text("not a picture", 200, "image/png"));
        m_server->route("GET", "/img/cut.png", zt::Reply::dropped());
    }
    void cleanup()
    {
        m_server.reset();
        ui::WebView::clearPictureCache();
        ui::WebView::setPictureCacheLimit(ui::WebView::kPictureCacheBytes);
        sys::Clock::reset();
    }

    void cacheKeepsToItsBoundOldestOut()
    {
        // Room for two 300 x 300 pictures (360 KB each decoded).
        const qint64 picture = 300 * 300 * 4;
        ui::WebView::setPictureCacheLimit(2 * picture + 1024);
        QList<QUrl> urls;
        for (int i = 1; i <= 4; ++i)
            urls << m_server->url(QStringLiteral("/img/%1.png").arg(i));
        for (const QUrl &url : urls) {
            shown(page({url}), m_server->baseUrl());
            QVERIFY(ui::WebView::pictureCacheBytes() <= 2 * picture + 1024);
        }
        QVERIFY(ui::WebView::pictureCacheBytes() >= 2 * picture); // the newest two, counted in KiB

        // The newest two come from memory; the first went and is fetched again.
        shown(page({urls.at(2), urls.at(3)}), m_server->baseUrl());
        QCOMPARE(m_server->requestCount("/img/3.png") + m_server->requestCount("/img/4.png"), 2);
        shown(page({urls.at(0)}), m_server->baseUrl());
        QCOMPARE(m_server->requestCount("/img/1.png"), 2);
    }

    void largePictureIsDecodedAtTheWidthShown()
    {
        auto web = shown(page({m_server->url("/img/huge.png")}), m_server->baseUrl());
        // 2400 x 1200 shown in about 300 points: kept at that width, not at 11 MB.
        QVERIFY(ui::WebView::pictureCacheBytes() > 0);
        QVERIFY2(ui::WebView::pictureCacheBytes() <= 320 * 160 * 4,
                 qPrintable(QString::number(ui::WebView::pictureCacheBytes())));
        QVERIFY(web->contentHeight() > 140);
    }

    void picturesStillHeldAreNotAskedAgain_data()
    {
        QTest::addColumn<bool>("oneView");
        QTest::newRow("one view shows each page") << true;
        // As a screen builds its page: a view of its own, loaded before it is shown.
        QTest::newRow("a view a page, loaded before shown") << false;
    }
    void picturesStillHeldAreNotAskedAgain()
    {
        // Two pages of twelve large pictures, shown A, B, A, B: every picture
        // fits in the cache (about 300 KB each at the page's width), so each
        // is asked for once, and a page is loaded once its pictures are in.
        QFETCH(bool, oneView);
        const QByteArray large = png(1600, 1200);
        QStringList pages;
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b")}) {
            QList<QUrl> pictures;
            for (int i = 1; i <= 12; ++i) {
                const QString path = QStringLiteral("/large/%1%2.png").arg(name).arg(i);
                m_server->route("GET", path, zt::Reply::text(large, 200, "image/png"));
                pictures << m_server->url(path);
            }
            pages << page(pictures);
        }
        std::unique_ptr<ui::WebView> view;
        for (int round = 0; round < 4; ++round) {
            if (!view || !oneView)
                view = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
            if (oneView)
                view->show();
            bool finished = false;
            qreal height = 0;
            view->onLoadFinished([&](qreal h) {
                finished = true;
                height = h;
            });
            view->loadHTMLStringBaseURL(pages.at(round % 2), m_server->baseUrl());
            QTRY_VERIFY(finished);
            // Twelve pictures at the page's width: 1600 x 1200 shown about 300 wide.
            QVERIFY2(height > 12 * 200, qPrintable(QString::number(height)));
            view->show();
            QCoreApplication::processEvents();
        }
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b")})
            for (int i = 1; i <= 12; ++i)
                QCOMPARE(m_server->requestCount(QStringLiteral("/large/%1%2.png").arg(name).arg(i)), 1);
        QVERIFY(ui::WebView::pictureCacheBytes() <= 24 * 320 * 240 * 4);
    }

    // A picture the server answered with something that is no picture is
    // asked for again only minutes later; one whose connection was lost
    // before its body came was never answered, and the next page asks again.
    void unhadPictureIsAskedForAgain_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("askedAfterTwoPages");
        QTest::newRow("not a picture") << "/img/broken.png" << 1;
        QTest::newRow("connection lost before the body") << "/img/cut.png" << 2;
    }
    void unhadPictureIsAskedForAgain()
    {
        QFETCH(QString, path);
        QFETCH(int, askedAfterTwoPages);
        const QUrl url = m_server->url(path);
        const QString html = page({url, url, url});
        shown(html, m_server->baseUrl());
        shown(html, m_server->baseUrl());
        QCOMPARE(m_server->requestCount(path), askedAfterTwoPages);

        // Minutes later the next page asks again.
        sys::Clock::advance(ui::PictureCache<QImage>::kFailureSeconds);
        shown(html, m_server->baseUrl());
        QCOMPARE(m_server->requestCount(path), askedAfterTwoPages + 1);
    }

    void pageOfManySmallPicturesIsShownWhole()
    {
        // 500 icons of 16 x 16 on a page of about 24 KB, its last line after them.
        const QByteArray icon = png(16, 16);
        QString html;
        for (int i = 0; i < 500; ++i) {
            const QString path = QStringLiteral("/icon/%1.png").arg(i);
            m_server->route("GET", path, zt::Reply::text(icon, 200, "image/png"));
            html += QStringLiteral("<img src=\"%1\">").arg(m_server->url(path).toString());
        }
        html += QStringLiteral("<p>最后一行</p>");
        auto web = shown(html, m_server->baseUrl());
        // Not cut after a few kilobytes; the pictures past the page's cap are left out.
        QVERIFY2(web->plainText().endsWith(QStringLiteral("最后一行")), qPrintable(web->plainText().right(40)));
        QVERIFY(m_server->requestCount() >= 200);
    }
};

ZELVARA_TEST(WebViewPicturesTest)
#include "tst_WebViewPictures.moc"
