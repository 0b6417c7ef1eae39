#include "Pngs.h"
#include "TestRegistry.h"
#include "FakeServer.h"
#include "WebViewShown.h"

#include "platform/sys/Clock.h"
#include "platform/ui/PageBound.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebPictureLoader.h"
#include "platform/ui/WebView.h"

#include <QBuffer>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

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

// A whole PNG whose header says `width` x `height` pixels of colour, its
// data only the first rows of black.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    return zt::pngMadeOf(width, height, 8, 2, QByteArray(2 * (1 + 3 * qsizetype(width)), '\0'));
}

// A picture at 16 bits a channel, large and slow to decode, small to send.
QByteArray deepPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBX64);
    image.fill(QColor(40, 120, 200));
    return zt::pngBytes(image);
}

using zt::pictureFormat;
using zt::shownPicture;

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
            // Tall enough that all twelve are near its screen.
            if (!view || !oneView)
                view = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 1200));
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

    // A picture's size is read before it is decoded: one past the bound is
    // never decoded, and shows as a box of its size (no taller than a few
    // screens).
    void pictureBeyondThePixelBoundShowsAPlaceholder_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("heightPerWidth"); // of the box, in hundredths
        QTest::newRow("40000 x 40000") << 40000 << 40000 << 100;
        QTest::newRow("a strip 400 x 30000, shown 75 times as tall as wide") << 400 << 30000 << 400;
    }
    void pictureBeyondThePixelBoundShowsAPlaceholder()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, heightPerWidth);
        m_server->route("GET", "/img/vast.png",
                        zt::Reply::text(pngClaiming(quint32(width), quint32(height)), 200, "image/png"));
        const QUrl url = m_server->url("/img/vast.png");
        auto web = shown(page({url}), m_server->baseUrl());
        const QImage picture = shownPicture(*web, url);
        QVERIFY(!picture.isNull());
        QVERIFY2(picture.width() <= 320 && picture.width() >= 300, qPrintable(QString::number(picture.width())));
        QCOMPARE(picture.height(), picture.width() * heightPerWidth / 100);
        QVERIFY(web->contentHeight() > picture.height());
    }

    // Pictures that never answer hold neither the next page nor its
    // pictures, whether their page was left or still shows in another view.
    void slowPicturesOfOnePageDoNotHoldTheNext_data()
    {
        QTest::addColumn<bool>("leftFirst");
        QTest::newRow("the first page left") << true;
        QTest::newRow("the first page still shown in another view") << false;
    }
    void slowPicturesOfOnePageDoNotHoldTheNext()
    {
        QFETCH(bool, leftFirst);
        QList<QUrl> slow;
        for (int i = 0; i < 6; ++i) {
            const QString path = QStringLiteral("/slow/%1.png").arg(i);
            m_server->route("GET", path, zt::Reply::text(png(300, 300), 200, "image/png").heldUntilRelease());
            slow << m_server->url(path);
        }
        m_server->html("GET", "/next", "<p>下一页</p><img src=\"/img/1.png\">");
        auto first = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        first->show();
        first->loadHTMLStringBaseURL(page(slow), m_server->baseUrl());
        QTRY_VERIFY(m_server->requestCount() >= ui::WebPictureLoader::kPicturesAtOnce);

        std::unique_ptr<ui::WebView> other;
        ui::WebView *next = first.get();
        if (!leftFirst) {
            other = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
            other->show();
            next = other.get();
        }
        bool finished = false;
        next->onLoadFinished([&finished](qreal) { finished = true; });
        next->loadRequest(m_server->url("/next"));
        QTRY_VERIFY(finished);
        QVERIFY(next->plainText().contains(QStringLiteral("下一页")));
        QCOMPARE(m_server->requestCount("/img/1.png"), 1);
        QVERIFY(next->contentHeight() > 280); // its picture is in
        if (!leftFirst)
            QVERIFY(first->isLoading()); // the first one's pictures are still awaited
    }

    // Leaving a page cuts its pictures off; they did not fail, and the next
    // page that shows them asks again.
    void picturesCutOffByLeavingAreAskedForAgain()
    {
        m_server->route("GET", "/img/late.png", zt::Reply::text(png(300, 300), 200, "image/png").heldUntilRelease());
        const QUrl url = m_server->url("/img/late.png");
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        web->show();
        web->loadHTMLStringBaseURL(page({url}), m_server->baseUrl());
        QTRY_COMPARE(m_server->requestCount("/img/late.png"), 1);
        web->loadHTMLStringBaseURL(QStringLiteral("<p>别处</p>"));
        m_server->release();
        auto again = shown(page({url}), m_server->baseUrl());
        QCOMPARE(m_server->requestCount("/img/late.png"), 2);
        QVERIFY(!shownPicture(*again, url).isNull());
    }

    // A long page's pictures load as she comes near them: the last ones
    // only once she is down there, and those she left far behind are let go
    // (a box of the size they showed at in their place: the page does not
    // move), to load again when she comes back.
    void picturesLoadAsTheyComeNearTheScreen()
    {
        const int count = std::min(500, ui::PageBound::kMaxPictures);
        const QByteArray picture = png(300, 200);
        QString html;
        for (int i = 0; i < count; ++i) {
            const QString path = QStringLiteral("/near/%1.png").arg(i);
            m_server->route("GET", path, zt::Reply::text(picture, 200, "image/png"));
            html += QStringLiteral("<p>图%1</p><img src=\"%2\">").arg(i).arg(path);
        }
        const QUrl first = m_server->url("/near/0.png");
        const QString lastPath = QStringLiteral("/near/%1.png").arg(count - 1);
        const QUrl last = m_server->url(lastPath);
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        bool finished = false;
        web->onLoadFinished([&finished](qreal) { finished = true; });
        web->show();
        web->loadHTMLStringBaseURL(html, m_server->baseUrl());
        QTRY_VERIFY(finished);
        QTRY_VERIFY(shownPicture(*web, first).width() > 1);
        QCOMPARE(m_server->requestCount(lastPath), 0);
        QVERIFY2(m_server->requestCount() < count / 4, qPrintable(QString::number(m_server->requestCount())));

        // Down a screen at a time, as a finger would take her.
        ui::ScrollView *scroller = web->findChild<ui::ScrollView *>();
        QVERIFY(scroller);
        const auto downTo = [&](const QUrl &url) {
            const QPointF at = scroller->contentOffset();
            const qreal bottom = scroller->maximumContentOffset().y();
            scroller->setContentOffsetAnimated(QPointF(at.x(), std::min(at.y() + 480, bottom)), false);
            return shownPicture(*web, url).width() > 1;
        };
        QTRY_VERIFY(downTo(last));
        const auto pictures = [&] {
            int in = 0;
            for (int i = 0; i < count; ++i)
                in += shownPicture(*web, m_server->url(QStringLiteral("/near/%1.png").arg(i))).width() > 1 ? 1 : 0;
            return in;
        };
        QTRY_COMPARE(shownPicture(*web, first).size(), QSize(1, 1));
        QVERIFY2(pictures() < 60, qPrintable(QString::number(pictures())));
        const QTextImageFormat kept = pictureFormat(*web, first);
        QCOMPARE(QSizeF(kept.width(), kept.height()), QSizeF(300, 200));

        // Back at the top, the first is in again.
        scroller->setContentOffsetAnimated(QPointF(), false);
        QTRY_VERIFY(shownPicture(*web, first).width() > 1);
        QVERIFY2(pictures() < 60, qPrintable(QString::number(pictures())));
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

// Leaves a page of large pictures being decoded as its test ends: the view
// goes with this object, right before the program quits when run for this
// class alone.
class WebViewQuitWhileDecodingTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;
    std::unique_ptr<ui::WebView> m_web;

private slots:
    void pageLeftWhileItsPicturesDecode()
    {
        m_server = std::make_unique<zt::FakeServer>();
        const QByteArray deep = deepPng(3000, 3000);
        QList<QUrl> pictures;
        for (int i = 0; i < 12; ++i) {
            const QString path = QStringLiteral("/deep/%1.png").arg(i);
            m_server->route("GET", path, zt::Reply::text(deep, 200, "image/png"));
            pictures << m_server->url(path);
        }
        m_web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        m_web->show();
        m_web->loadHTMLStringBaseURL(page(pictures), m_server->baseUrl());
        QTRY_VERIFY(ui::WebPictureLoader::decodesUnderWay() >= 1);
        QVERIFY(m_web->isLoading());
    }
};

// Quitting with pictures being decoded ends, and ends cleanly.
class WebViewPicturesQuitTest : public QObject
{
    Q_OBJECT
private slots:
    void quittingWhilePicturesDecodeEnds()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("WebViewQuitWhileDecodingTest")});
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForFinished(zt::waitMs()), "the program did not end");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(child.readAllStandardOutput().contains("0 test class(es) failed"));
    }
};

ZELVARA_TEST(WebViewPicturesTest)
ZELVARA_TEST(WebViewQuitWhileDecodingTest)
ZELVARA_TEST(WebViewPicturesQuitTest)
#include "tst_WebViewPictures.moc"
