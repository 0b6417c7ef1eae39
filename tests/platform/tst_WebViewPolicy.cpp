// What a page may do in the web view: go to web pages only, and only with
// the delegate's leave; move itself on a few times in a row at most; open a
// new window only when tapped, and then in this view; never get a
// permission, never download.
#include "FakeServer.h"
#include "Shots.h"
#include "TestHome.h"
#include "TestRegistry.h"
#include "WebPages.h"
#include "WebText.h"
#include "WebViewOutcome.h"

#include "platform/ui/ProgressHud.h"
#include "platform/ui/WebView.h"

#include <QChildEvent>
#include <QDirIterator>
#include <QTest>

#include <memory>

namespace {

enum class By { Link, Script, App };

// A page of boxes 100 points high, one under the other, each a link or a
// button; it writes the taps it got ("点了") and what its script heard
// ("听到", through say()).
QByteArray boxesPage(const QStringList &boxes, const QString &more = QString())
{
    QString page = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body{margin:0} .box{display:block;"
        "height:100px}</style><script>var taps=0;document.addEventListener('click',function(){"
        "document.getElementById('taps').textContent=++taps},true);"
        "function say(t){document.getElementById('said').textContent=t}"
        // Each load's own mark, once it has drawn a frame.
        "addEventListener('load',function(){requestAnimationFrame(function(){requestAnimationFrame(function(){"
        "document.getElementById('drawn').textContent=performance.timeOrigin})})})"
        "</script></head><body>");
    page += boxes.join(QString());
    page += QStringLiteral("<p>%1</p><p>点了=<span id=\"taps\">0</span> 听到=<span id=\"said\"></span> "
                           "画了=<span id=\"drawn\"></span></p>%2</body></html>")
                .arg(zt::kWebSentence, more);
    return page.toUtf8();
}

QPoint box(int index)
{
    return QPoint(160, 100 * index + 50);
}

// What the view's notes (its HUDs) said, each as it went (the tests run
// without animations: a note goes at once).
struct NotesShown : QObject
{
    QStringList said;
    explicit NotesShown(ui::WebView *web) { web->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto *hud = qobject_cast<ui::ProgressHud *>(static_cast<QChildEvent *>(event)->child()))
                hud->installEventFilter(this);
        } else if (event->type() == QEvent::Hide) {
            if (auto *hud = qobject_cast<ui::ProgressHud *>(watched)) {
                hud->removeEventFilter(this);
                said << hud->labelText();
            }
        }
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(By)

class WebViewPolicyTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;
    std::unique_ptr<zt::WebViewOutcome> m_outcome;
    std::unique_ptr<ui::WebView> m_web;

    // The view shows `page` from the fake server, ready for the finger.
    void show(const QByteArray &page)
    {
        m_server->html("GET", "/start.html", page);
        m_web->loadRequest(m_server->url("/start.html"));
        QTRY_VERIFY_WITH_TIMEOUT(m_outcome->done(), 30000);
        QCOMPARE(m_outcome->failures, QStringList());
        QTRY_VERIFY(zt::pageTakesFingers(m_web.get()));
        m_outcome->finished = 0;
        m_outcome->started = 0;
    }

    // The page it began with, as it was.
    void stillOnStart()
    {
        QTRY_VERIFY(!m_web->isLoading());
        QVERIFY(!m_web->isShowingError());
        QCOMPARE(m_web->url(), m_server->url("/start.html"));
        QCOMPARE(zt::engineSays(m_web.get(), "url").toUrl(), m_server->url("/start.html"));
        QVERIFY(zt::pageText(m_web.get()).contains(zt::kWebSentence));
    }

private slots:
    void init()
    {
        m_server = std::make_unique<zt::FakeServer>();
        QVERIFY(m_server->isListening());
        m_server->html("GET", "/after.html", "<p>之后</p>");
        m_outcome = std::make_unique<zt::WebViewOutcome>();
        m_web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        m_web->setDelegate(m_outcome.get());
        m_web->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_web.get()));
    }

    void cleanup()
    {
        m_web.reset();
        m_outcome.reset();
        m_server.reset();
    }

    // Addresses that are no web page: a page's link or script never leaves
    // for them and the delegate never hears of them; the app asking for one
    // gets the view's error.
    void addressesOfOtherSchemesNeverLoad_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<By>("by");
        const QString addresses[] = {QStringLiteral("javascript:void(document.title='脚本')"),
                                     QStringLiteral("file:///etc/passwd"),
                                     QStringLiteral("data:text/html,<p>数据页</p>"),
                                     QStringLiteral("weixin://dl/scan"),
                                     QStringLiteral("intent://scan/#Intent;scheme=zxing;end"),
                                     QStringLiteral("zelvara-page://page/1"),
                                     QStringLiteral("about:blank")};
        for (const QString &address : addresses) {
            const QString scheme = address.section(QLatin1Char(':'), 0, 0);
            QTest::addRow("%s, a link", qPrintable(scheme)) << address << By::Link;
            QTest::addRow("%s, a script", qPrintable(scheme)) << address << By::Script;
            QTest::addRow("%s, the app", qPrintable(scheme)) << address << By::App;
        }
    }
    void addressesOfOtherSchemesNeverLoad()
    {
        QFETCH(QString, address);
        QFETCH(By, by);
        if (by == By::App) {
            m_web->loadRequest(QUrl(address));
            QVERIFY(!m_web->isLoading());
            QVERIFY(m_web->isShowingError());
            QVERIFY2(m_web->errorReason().contains(QStringLiteral("http")), qPrintable(m_web->errorReason()));
            QCOMPARE(m_outcome->failures, QStringList{m_web->errorReason()});
            QVERIFY(m_outcome->asked.isEmpty());
            QCOMPARE(ui::WebView::pagesUnderWay(), 0);
            return;
        }
        const QString to = address.toHtmlEscaped();
        show(boxesPage({QStringLiteral("<a class=\"box\" href=\"%1\">链接</a>").arg(to),
                        QStringLiteral("<div class=\"box\" data-to=\"%1\" onclick=\"location.href=this.dataset.to\">"
                                       "脚本</div>")
                            .arg(to),
                        QStringLiteral("<a class=\"box\" href=\"after.html\">之后</a>")}));
        m_outcome->allow = false;
        QTRY_VERIFY(!zt::pageValue(m_web.get(), QStringLiteral("画了")).isEmpty());
        const QString firstLoad = zt::pageValue(m_web.get(), QStringLiteral("画了"));
        zt::tapPage(m_web.get(), box(by == By::Link ? 0 : 1));
        if (address == QLatin1String("about:blank")) {
            // The engine goes there before asking: refused once there, the
            // page the view shows comes back. The engine takes no finger
            // until the page back has drawn, and its picture is the one
            // before it: the load's own mark tells them apart.
            QTRY_VERIFY(m_server->requestCount("/start.html") == 2 && !m_web->isLoading());
            QTRY_VERIFY(!zt::pageValue(m_web.get(), QStringLiteral("画了")).isEmpty()
                        && zt::pageValue(m_web.get(), QStringLiteral("画了")) != firstLoad);
            // Its mark is set before its picture reaches the view.
            QTRY_VERIFY(zt::pageTakesFingers(m_web.get()));
        } else {
            QTRY_COMPARE(zt::pageValue(m_web.get(), QStringLiteral("点了")), QStringLiteral("1"));
        }
        // The next tap's link is asked about after anything the first one
        // started.
        zt::tapPage(m_web.get(), box(2));
        QTRY_COMPARE(m_outcome->asked.size(), 1);
        QCOMPARE(m_outcome->askedUrls(), QList<QUrl>{m_server->url("/after.html")});
        stillOnStart();
        QCOMPARE(m_outcome->failures, QStringList());
        QCOMPARE(m_server->requestCount("/after.html"), 0);
    }

    // A page that keeps moving itself on (each page sends it to the next)
    // is followed so many times in a row, then stays.
    void aPageMovingItselfOnStops_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("most");
        // Whether the last page, once loaded, tries once more: refused, a
        // load of its own, begun and ended.
        QTest::addColumn<bool>("triesOnceMore");
        // While its page loads a script's move is a redirect, as a server's
        // is: followed more times in a row.
        const int redirects = ui::WebView::kMostRedirectsInARow;
        const int selfMoves = ui::WebView::kMostSelfNavigationsInARow;
        QTest::newRow("a script as it loads")
            << QStringLiteral("<script>location.href='%1'</script>") << redirects << false;
        QTest::newRow("a refresh") << QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=%1\">") << redirects
                                   << true;
        QTest::newRow("a script replacing it as it loads")
            << QStringLiteral("<script>location.replace('%1')</script>") << redirects << false;
        // The engine calls it a link clicked; no finger tapped it.
        QTest::newRow("a script clicking a link as it loads")
            << QStringLiteral("<script>onload=function(){var a=document.createElement('a');a.href='%1';"
                              "document.body.appendChild(a);a.click()}</script>")
            << selfMoves << false;
        QTest::newRow("a script once loaded")
            << QStringLiteral("<script>onload=function(){setTimeout(function(){location.href='%1'},0)}</script>")
            << selfMoves << true;
        QTest::newRow("a script clicking a link once loaded")
            << QStringLiteral("<script>onload=function(){setTimeout(function(){var a=document.createElement('a');"
                              "a.href='%1';document.body.appendChild(a);a.click()},0)}</script>")
            << selfMoves << true;
    }
    void aPageMovingItselfOnStops()
    {
        QFETCH(QString, move);
        QFETCH(int, most);
        QFETCH(bool, triesOnceMore);
        // Page n sends itself to page n + 1; its link goes to page 100.
        m_server->route("GET", "/loop", [move](const zt::RecordedRequest &request) {
            const int n = request.queryValue(QStringLiteral("n")).toInt();
            const QString next = QStringLiteral("/loop?n=%1").arg(n + 1);
            // What moves it on comes last: a page stopped as it moves on
            // has its text and link.
            return zt::Reply::html(QStringLiteral("<html><body style=\"margin:0\"><a href=\"/loop?n=100\" "
                                                  "style=\"display:block;height:100px\">再来</a><p>第%1页</p>%2"
                                                  "</body></html>")
                                       .arg(n)
                                       .arg(move.arg(next))
                                       .toUtf8());
        });
        const auto loop = [this](int n) { return m_server->url(QStringLiteral("/loop?n=%1").arg(n)); };
        // Where it stays: its last page shown and every load it started
        // ended, after the refused try where there is one. The text is read
        // first, as reading it handles events that may start that try.
        const auto stays = [&](int page, int runs) {
            const bool shown = zt::pageText(m_web.get()).contains(QStringLiteral("第%1页").arg(page));
            return shown && (!triesOnceMore || m_outcome->started >= runs * (most + 2))
                   && m_outcome->finished == m_outcome->started && !m_web->isLoading();
        };
        m_web->loadRequest(loop(0));
        // Followed to the last page it may move itself on to, where it stays.
        QTRY_VERIFY_WITH_TIMEOUT(m_outcome->asked.size() >= most && stays(most, 1), zt::kWebWaitMs);
        QCOMPARE(m_server->requestCount("/loop"), most + 1);
        QCOMPARE(m_outcome->asked.size(), most);
        QCOMPARE(m_outcome->asked.last().first, loop(most));
        QCOMPARE(m_outcome->asked.last().second, ui::WebViewNavigationType::Other);
        QCOMPARE(m_web->url(), loop(most));
        // Each load it started was told its end.
        QCOMPARE(m_outcome->finished, m_outcome->started);
        QCOMPARE(m_outcome->failures, QStringList());
        QCOMPARE(zt::engineSays(m_web.get(), "url").toUrl(), loop(most));
        QVERIFY(!m_web->isShowingError());

        // A tap starts the count again.
        QTRY_VERIFY(zt::pageTakesFingers(m_web.get()));
        zt::tapPage(m_web.get(), QPoint(160, 50));
        QTRY_VERIFY_WITH_TIMEOUT(m_outcome->asked.size() >= 2 * most + 1 && stays(100 + most, 2), zt::kWebWaitMs);
        QCOMPARE(m_server->requestCount("/loop"), 2 * (most + 1));
        QCOMPARE(m_outcome->asked.size(), 2 * most + 1);
        QCOMPARE(m_outcome->asked.value(most).first, loop(100));
        QCOMPARE(m_outcome->asked.value(most).second, ui::WebViewNavigationType::LinkClicked);
        QCOMPARE(m_web->url(), loop(100 + most));
    }

    // A tap asking for a new window opens its page here, with the
    // delegate's leave.
    void aTappedNewWindowOpensInThisView_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("a link to a new window")
            << QStringLiteral("<a class=\"box\" href=\"after.html\" target=\"_blank\">新窗口</a>");
        QTest::newRow("a script on a tap")
            << QStringLiteral("<div class=\"box\" onclick=\"window.open('after.html')\">新窗口</div>");
    }
    void aTappedNewWindowOpensInThisView()
    {
        QFETCH(QString, opener);
        show(boxesPage({opener}));
        zt::tapPage(m_web.get(), box(0));
        QTRY_VERIFY(zt::pageText(m_web.get()).contains(QStringLiteral("之后")));
        QCOMPARE(m_outcome->asked.size(), 1);
        QCOMPARE(m_outcome->asked.first().first, m_server->url("/after.html"));
        QCOMPARE(m_outcome->asked.first().second, ui::WebViewNavigationType::LinkClicked);
        QCOMPARE(m_web->url(), m_server->url("/after.html"));
        QCOMPARE(m_server->requestCount("/after.html"), 1);
        QCOMPARE(m_outcome->failures, QStringList());

        // Refused by the delegate, it opens nothing.
        m_outcome->asked.clear();
        m_outcome->allow = false;
        m_server->clearRequests();
        show(boxesPage({opener}));
        zt::tapPage(m_web.get(), box(0));
        QTRY_COMPARE(m_outcome->asked.size(), 1);
        stillOnStart();
        QCOMPARE(m_server->requestCount("/after.html"), 0);
    }

    // Windows a script opens by itself, one or a flood of them, open
    // nothing; the page then moves itself on, which the delegate hears of
    // after anything the windows asked.
    void windowsAScriptOpensOpenNothing_data()
    {
        QTest::addColumn<int>("windows");
        QTest::newRow("one") << 1;
        QTest::newRow("a flood") << 200;
    }
    void windowsAScriptOpensOpenNothing()
    {
        QFETCH(int, windows);
        m_server->html("GET", "/popup.html", "<p>弹出</p>");
        m_outcome->allow = false;
        show(boxesPage({}, QStringLiteral("<script>onload=function(){setTimeout(function(){"
                                          "for(var i=0;i<%1;i++)window.open('popup.html?'+i);"
                                          "location.href='after.html'},0)}</script>")
                               .arg(windows)));
        QTRY_COMPARE(m_outcome->asked.size(), 1);
        QCOMPARE(m_outcome->askedUrls(), QList<QUrl>{m_server->url("/after.html")});
        stillOnStart();
        QCOMPARE(m_server->requestCount("/popup.html"), 0);
    }

    // Asked on a tap, each is refused, and the page hears so through its
    // own callbacks.
    void permissionsAreRefused_data()
    {
        QTest::addColumn<QString>("ask");
        QTest::addColumn<QString>("heard");
        QTest::newRow("where she is") << QStringLiteral(
            "navigator.geolocation.getCurrentPosition(function(){say('位置:给了')},"
            "function(e){say('位置:拒绝'+e.code)})")
                                      << QStringLiteral("位置:拒绝1");
        QTest::newRow("notifications") << QStringLiteral(
            "Notification.requestPermission().then(function(p){say('通知:'+p)})")
                                       << QStringLiteral("通知:denied");
        // Without the device the engine says so first; either way, refused.
        QTest::newRow("camera") << QStringLiteral(
            "navigator.mediaDevices.getUserMedia({video:true}).then(function(){say('相机:给了')},"
            "function(e){say('相机:'+(e.name=='NotFoundError'?'NotAllowedError':e.name))})")
                                << QStringLiteral("相机:NotAllowedError");
        QTest::newRow("microphone") << QStringLiteral(
            "navigator.mediaDevices.getUserMedia({audio:true}).then(function(){say('话筒:给了')},"
            "function(e){say('话筒:'+(e.name=='NotFoundError'?'NotAllowedError':e.name))})")
                                    << QStringLiteral("话筒:NotAllowedError");
    }
    void permissionsAreRefused()
    {
        QFETCH(QString, ask);
        QFETCH(QString, heard);
        show(boxesPage({QStringLiteral("<div class=\"box\" onclick=\"%1\">问</div>").arg(ask.toHtmlEscaped())}));
        zt::tapPage(m_web.get(), box(0));
        QTRY_COMPARE(zt::pageValue(m_web.get(), QStringLiteral("听到")), heard);
        stillOnStart();
    }

    // A link to a file to keep: nothing is saved, the page stays and the
    // view says it does not download.
    void aDownloadSavesNothing_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("an attachment") << QStringLiteral("<a class=\"box\" href=\"report.zip\">下载</a>");
        QTest::newRow("a link to download") << QStringLiteral("<a class=\"box\" href=\"report.zip\" download>下载</a>");
    }
    void aDownloadSavesNothing()
    {
        QFETCH(QString, link);
        m_server->route("GET", "/report.zip",
                        zt::Reply::text(QByteArray(64 * 1024, 'z'), 200, "application/zip")
                            .withHeader("Content-Disposition", "attachment; filename=\"report.zip\""));
        show(boxesPage({link}));
        NotesShown notes(m_web.get());
        zt::tapPage(m_web.get(), box(0));
        QTRY_COMPARE_WITH_TIMEOUT(notes.said, QStringList{QStringLiteral("应用内不能下载文件。")}, zt::kWebWaitMs);
        QTRY_COMPARE(m_server->requestCount("/report.zip"), 1);
        zt::shoot(m_web.get(), "web_view_no_download");
        stillOnStart();
        // A load it started ended as the page it stayed on.
        QTRY_COMPARE(m_outcome->finished, m_outcome->started);
        QCOMPARE(m_outcome->failures, QStringList());
        // Nowhere in the app's home is there any of it.
        QDirIterator files(zt::testHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QVERIFY2(!path.contains(QStringLiteral("report")), qPrintable(path));
        }
    }

    // A file to keep as the view's first page: nothing to show, so the view
    // says why.
    void aDownloadAsTheFirstPageShowsWhy()
    {
        m_server->route("GET", "/report.zip",
                        zt::Reply::text(QByteArray(64 * 1024, 'z'), 200, "application/zip")
                            .withHeader("Content-Disposition", "attachment; filename=\"report.zip\""));
        m_web->loadRequest(m_server->url("/report.zip"));
        QTRY_VERIFY_WITH_TIMEOUT(m_outcome->done(), 30000);
        QCOMPARE(m_outcome->failures.size(), 1);
        QCOMPARE(m_outcome->finished, 0);
        QVERIFY(m_web->isShowingError());
        // The engine tells of the download after the load's end: the error
        // then says why.
        QTRY_COMPARE_WITH_TIMEOUT(m_web->errorReason(), QStringLiteral("应用内不能下载文件。"), zt::kWebWaitMs);
        QCOMPARE(m_outcome->failures.size(), 1);
        QVERIFY(!m_web->isLoading());
        QCOMPARE(ui::WebView::pagesUnderWay(), 0);
    }
};

ZELVARA_TEST(WebViewPolicyTest)
#include "tst_WebViewPolicy.moc"
