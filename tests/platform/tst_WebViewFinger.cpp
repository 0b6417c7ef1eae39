// The kit's finger on a web page, as on a phone: a drag scrolls the page
// under it, a flick glides on, a tap on a link asks the delegate, a press
// that moved past the slop taps nothing, and no drag selects text.
#include "FakeServer.h"
#include "Fingers.h"
#include "Shots.h"
#include "TestRegistry.h"
#include "WebPages.h"
#include "WebViewOutcome.h"

#include "platform/ui/TapSlop.h"
#include "platform/ui/WebFinger.h"
#include "platform/ui/WebView.h"

#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// A page far taller than the view: a link in the top band (0 to 100), rows
// of text under it, and a link held at the bottom edge (400 to 480 in the
// view) wherever the page is scrolled. It writes how far it is scrolled and
// how much of it is selected.
QByteArray tallPage()
{
    QString page
        = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body{margin:0;font-size:20px}"
                         " #next{display:block;height:100px;background:#fde}"
                         " #other{position:fixed;left:0;right:0;bottom:0;height:80px;background:#def}"
                         " .row{height:100px}</style></head><body><a id=\"next\" href=\"next.html\">下一页</a>"
                         "<p id=\"state\"></p>");
    for (int row = 1; row <= 100; ++row)
        page += QStringLiteral("<div class=\"row\">第%1行，%2</div>").arg(row).arg(zt::kWebSentence);
    page += QStringLiteral(
        "<a id=\"other\" href=\"other.html\">别处</a><script>function tell(){"
        "document.getElementById('state').textContent='滚到='+scrollY+' 横滚='+scrollX+' 选中='"
        "+getSelection().toString().length}"
        "addEventListener('scroll',tell);document.addEventListener('selectionchange',tell);tell()</script>"
        "</body></html>");
    return page.toUtf8();
}

const QPoint kOnNext(160, 50);
const QPoint kOnOther(160, 440);

} // namespace

class WebViewFingerTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;
    std::unique_ptr<zt::WebViewOutcome> m_outcome;
    std::unique_ptr<ui::WebView> m_web;

    QWidget *page() const { return m_web->pageWidget(); }
    qreal scrollY() const { return zt::pageValue(m_web.get(), QStringLiteral("滚到")).toDouble(); }
    qreal scrollX() const { return zt::pageValue(m_web.get(), QStringLiteral("横滚")).toDouble(); }

private slots:
    void init()
    {
        m_server = std::make_unique<zt::FakeServer>();
        QVERIFY(m_server->isListening());
        m_server->html("GET", "/tall.html", tallPage());
        m_server->html("GET", "/next.html", "<p>第二页</p>");
        m_outcome = std::make_unique<zt::WebViewOutcome>();
        m_web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        m_web->setDelegate(m_outcome.get());
        m_web->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_web.get()));
        m_web->loadRequest(m_server->url("/tall.html"));
        QTRY_VERIFY_WITH_TIMEOUT(m_outcome->done(), 30000);
        QCOMPARE(m_outcome->failures, QStringList());
        QTRY_VERIFY(zt::pageTakesFingers(m_web.get()));
        QTRY_COMPARE(zt::pageValue(m_web.get(), QStringLiteral("滚到")), QStringLiteral("0"));
    }

    void cleanup()
    {
        m_web.reset();
        m_outcome.reset();
        m_server.reset();
    }

    // The page moves with the finger point for point, from where it was
    // pressed (as the kit's scroll views do), and stays where it was left.
    void aDragScrollsThePageByTheFingersDistance_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPointF>("scrolled");
        QTest::newRow("up a long way") << QPoint(160, 420) << QPoint(160, 120) << QPointF(0, 300);
        QTest::newRow("up a little") << QPoint(160, 300) << QPoint(160, 240) << QPointF(0, 60);
        QTest::newRow("across a page no wider than the view") << QPoint(40, 300) << QPoint(280, 300) << QPointF();
    }
    void aDragScrollsThePageByTheFingersDistance()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPointF, scrolled);
        zt::drag(page(), from, to, 10);
        QTRY_COMPARE(scrollY(), scrolled.y());
        QCOMPARE(scrollX(), scrolled.x());
        // Back down: the page follows again.
        if (scrolled.y() > 0) {
            zt::drag(page(), to, to + QPoint(0, 40), 10);
            QTRY_COMPARE(scrollY(), scrolled.y() - 40);
        }
        QVERIFY(m_outcome->asked.isEmpty());
    }

    // Lifted while still moving, the page glides on past where the finger
    // left it, as far as the same drag at rest would not.
    // A page left with the finger still on it (another page loaded, or its
    // view gone, while other views load) ends that touch as cancelled first:
    // the rest of that press reaches nothing, and the next page takes the
    // next finger point for point.
    void aPageLeftMidDragTakesNothingMoreOfThatFinger_data()
    {
        QTest::addColumn<bool>("viewGoes");
        QTest::newRow("another page loaded") << false;
        QTest::newRow("its view gone") << true;
    }
    void aPageLeftMidDragTakesNothingMoreOfThatFinger()
    {
        QFETCH(bool, viewGoes);
        // Others load meanwhile.
        ui::WebView other1(QRectF(0, 0, 320, 480)), other2(QRectF(0, 0, 320, 480));
        other1.show();
        other2.show();
        other1.loadRequest(m_server->url("/tall.html"));
        other2.loadRequest(m_server->url("/next.html"));
        for (int round = 0; round < 2; ++round) {
            QPointer<QWidget> pressed = page();
            const QPoint origin = pressed->mapToGlobal(QPoint(0, 0));
            QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(160, 400));
            for (int i = 1; i <= 5; ++i)
                QTest::mouseMove(pressed, pressed->mapFromGlobal(origin + QPoint(160, 400 - 30 * i)));
            if (viewGoes) {
                m_web.reset();
                m_outcome = std::make_unique<zt::WebViewOutcome>();
                m_web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
                m_web->setDelegate(m_outcome.get());
                m_web->show();
            } else {
                m_outcome->finished = 0;
                m_outcome->failures.clear();
            }
            m_web->loadRequest(m_server->url("/tall.html"));
            // The finger goes on and lifts where the left page was.
            for (int i = 6; i <= 8 && pressed; ++i)
                QTest::mouseMove(pressed, pressed->mapFromGlobal(origin + QPoint(160, 400 - 30 * i)));
            if (pressed)
                QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFromGlobal(origin + QPoint(160, 160)));
            QTRY_VERIFY_WITH_TIMEOUT(m_outcome->done(), 30000);
            QCOMPARE(m_outcome->failures, QStringList());
            QTRY_VERIFY(zt::pageTakesFingers(m_web.get()));
            QTRY_COMPARE(zt::pageValue(m_web.get(), QStringLiteral("滚到")), QStringLiteral("0"));
            zt::drag(page(), QPoint(160, 420), QPoint(160, 120), 10);
            QTRY_COMPARE(scrollY(), 300.0);
        }
    }

    void aFlickGlidesOn()
    {
        const QPoint from(160, 420);
        const QPoint to(160, 220);
        zt::flick(page(), from, to, 5, 10);
        QTRY_VERIFY2(scrollY() > 2 * (from.y() - to.y()), qPrintable(QString::number(scrollY())));
        zt::shoot(m_web.get(), "web_view_flicked");
        QVERIFY(m_outcome->asked.isEmpty());
    }

    void aTapOnALinkAsksTheDelegateAndFollowsIt()
    {
        zt::tapPage(m_web.get(), kOnNext);
        QTRY_COMPARE(m_outcome->asked.size(), 1);
        QCOMPARE(m_outcome->asked.first().first, m_server->url("/next.html"));
        QCOMPARE(m_outcome->asked.first().second, ui::WebViewNavigationType::LinkClicked);
        QTRY_VERIFY(zt::pageText(m_web.get()).contains(QStringLiteral("第二页")));
        QCOMPARE(m_server->requestCount("/next.html"), 1);
        QCOMPARE(m_web->url(), m_server->url("/next.html"));
        QCOMPARE(m_outcome->finished, 2);
    }

    // A press on the link that moved before it lifted: past the kit's slop
    // it is no tap, whether or not the page could scroll that far.
    void aPressThatMovedPastTheSlopTapsNothing_data()
    {
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<bool>("taps");
        const int past = int(ui::TapSlop::kSlop) + 1;
        const int shortOfAScroll = int(ui::WebFinger::kScrollDistance) - 1;
        QTest::newRow("just past the slop, across") << QPoint(past, 0) << false;
        QTest::newRow("just past the slop, down") << QPoint(0, past) << false;
        QTest::newRow("short of a scroll, up") << QPoint(0, -shortOfAScroll) << false;
        QTest::newRow("short of a scroll, back") << QPoint(-shortOfAScroll, 0) << false;
        QTest::newRow("a scroll") << QPoint(0, -45) << false;
        QTest::newRow("within the slop") << QPoint(int(ui::TapSlop::kSlop) - 2, 0) << true;
    }
    void aPressThatMovedPastTheSlopTapsNothing()
    {
        QFETCH(QPoint, by);
        QFETCH(bool, taps);
        m_outcome->allow = false;
        zt::drag(page(), kOnNext, kOnNext + by, 4);
        // Taps reach the page in order: once the tap on the other link was
        // asked about, a tap of the press above would have been too.
        zt::tapPage(m_web.get(), kOnOther);
        QTRY_COMPARE(m_outcome->timesAsked(m_server->url("/other.html")), 1);
        QCOMPARE(m_outcome->timesAsked(m_server->url("/next.html")), taps ? 1 : 0);
        QCOMPARE(m_server->requestCount("/next.html"), 0);
    }

    void aDragNeverSelectsText_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("along a line") << QPoint(10, 250) << QPoint(310, 250);
        QTest::newRow("down the page") << QPoint(20, 380) << QPoint(300, 140);
    }
    void aDragNeverSelectsText()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        // The tap after the drag is only asked about: the page stays to be read.
        m_outcome->allow = false;
        zt::drag(page(), from, to, 10);
        zt::tapPage(m_web.get(), kOnOther);
        QTRY_COMPARE(m_outcome->timesAsked(m_server->url("/other.html")), 1);
        QCOMPARE(zt::pageValue(m_web.get(), QStringLiteral("选中")), QStringLiteral("0"));
        QCOMPARE(zt::engineSays(m_web.get(), "hasSelection"), QVariant(false));
    }

    // The app's own HTML (a show's player box: one link on its line) selects
    // nothing under a drag either, along the link or over the space below.
    void aDragOnTheAppsOwnHtmlSelectsNothing()
    {
        m_outcome->allow = false;
        ui::WebView box(QRectF(0, 0, 320, 120));
        zt::WebViewOutcome outcome;
        outcome.allow = false;
        box.setDelegate(&outcome);
        box.show();
        box.loadHTMLStringBaseURL(
            QStringLiteral("<!DOCTYPE html><p style='font-size:24px'><a href='%1'>播放这一集的视频</a></p>")
                .arg(m_server->url("/play").toString()));
        QTRY_VERIFY(outcome.done());
        QTRY_VERIFY(zt::pageTakesFingers(&box));
        // A drag on the other view first, as she reads a show's text.
        zt::drag(page(), QPoint(10, 250), QPoint(310, 250), 10);
        zt::drag(box.pageWidget(), QPoint(300, 30), QPoint(5, 30), 10);
        zt::drag(box.pageWidget(), QPoint(5, 100), QPoint(300, 20), 10);
        zt::tapPage(m_web.get(), kOnOther);
        QTRY_COMPARE(m_outcome->timesAsked(m_server->url("/other.html")), 1);
        QCOMPARE(zt::engineSays(&box, "hasSelection"), QVariant(false));
        QCOMPARE(zt::engineSays(m_web.get(), "hasSelection"), QVariant(false));
    }

    // A view whose scrolling is off keeps its page where it is.
    void aDragOnAViewNotScrollingMovesNothing()
    {
        m_outcome->allow = false;
        m_web->setScrollEnabled(false);
        zt::drag(page(), QPoint(160, 380), QPoint(160, 120), 10);
        zt::tapPage(m_web.get(), kOnOther);
        QTRY_COMPARE(m_outcome->timesAsked(m_server->url("/other.html")), 1);
        QCOMPARE(scrollY(), 0.0);
        // On again, the same drag scrolls.
        m_web->setScrollEnabled(true);
        zt::drag(page(), QPoint(160, 380), QPoint(160, 120), 10);
        QTRY_COMPARE(scrollY(), 260.0);
    }
};

ZELVARA_TEST(WebViewFingerTest)
#include "tst_WebViewFinger.moc"
