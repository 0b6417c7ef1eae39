// What a page may take: a page past its memory bound, or one flooding the
// app's thread with what it hands it, is ended with the view's error while
// other pages stay shown, and a 10 MB documentation page is read whole
// within it; a page of many frames lets go of them before it goes; a load
// that stopped moving on stays a live page, and a frozen
// page is shown once it runs again; a page with no background lies on white; a new session has an engine
// folder of its own.
#include "DocumentationPage.h"
#include "FakeServer.h"
#include "Fingers.h"
#include "Shots.h"
#include "TestRegistry.h"
#include "WebPages.h"
#include "WebViewOutcome.h"

#include "platform/sys/Memory.h"
#include "platform/ui/PageGuard.h"
#include "platform/ui/WebView.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <QScopeGuard>

#include <algorithm>
#include <memory>

#include <signal.h>

namespace {

const QString kTooMuch = QStringLiteral("网页占用的资源太多，已被停止。");
const QString kStalled = QStringLiteral("网页很久没有加载完，已停止加载。");

// A bound the bombs below pass quickly, far above what a plain page takes.
constexpr int kTestBoundMb = 512;
constexpr qint64 kMb = 1024 * 1024;

// The engine's folders of the app's profiles (one per session).
QStringList engineFolders()
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/QtWebEngine";
    return QDir(root).entryList({QStringLiteral("zelvara-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// Shows a page in a view of its own and waits until its text is in.
struct ShownPage
{
    ShownPage(const QUrl &address, const QString &shows)
    {
        web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        web->setDelegate(&outcome);
        web->show();
        web->loadRequest(address);
        ok = zt::waitFor([&] { return outcome.done(); }) && outcome.failures.isEmpty()
             && zt::waitFor([&] { return zt::pageText(web.get()).contains(shows); });
    }
    zt::WebViewOutcome outcome;
    std::unique_ptr<ui::WebView> web;
    bool ok = false;
};

} // namespace

class WebViewBoundsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        ui::PageGuard::setPageBoundMb(0);
        ui::PageGuard::setAppGrowthMb(0);
    }

    // A page that takes more than it may is ended, and the view says so
    // with "重新加载", while the documentation page she reads in another
    // view stays shown, its process running: memory its own process holds
    // past its bound, or what grows the app itself, laid to the page that
    // did it (blobs, whose bytes the engine keeps in the app; download
    // requests handed to the screen's thread in a loop), never to the page
    // that only sits there.
    void aGreedyPageIsEndedAndThePageBesideItStays_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("pageBoundMb");
        QTest::addColumn<int>("appGrowthMb");
        // Memory outside the script heap's own bound, touched so it is
        // resident, a little more each turn.
        QTest::newRow("array buffers") << QByteArray(
            "var kept=[];function more(){for(var i=0;i<4;i++){var b=new ArrayBuffer(16<<20);"
            "new Uint8Array(b).fill(7);kept.push(b);}setTimeout(more,0);}more();") << kTestBoundMb << 0;
        QTest::newRow("canvases") << QByteArray(
            "var kept=[];function more(){var c=document.createElement('canvas');c.width=4096;c.height=4096;"
            "var g=c.getContext('2d');g.fillStyle='#f0a';g.fillRect(0,0,4096,4096);kept.push(c);"
            "setTimeout(more,0);}more();") << kTestBoundMb << 0;
        QTest::newRow("blobs") << QByteArray(
            "var kept=[];function more(){var b=new Uint8Array(32<<20);for(var j=0;j<b.length;j+=4096)b[j]=1;"
            "kept.push(new Blob([b]));setTimeout(more,0);}more();") << 0 << 128;
        QTest::newRow("download requests") << QByteArray(
            "var n=0;function more(){for(var i=0;i<200;i++){var a=document.createElement('a');"
            "a.href=URL.createObjectURL(new Blob(['x'+(++n)]));a.download='f'+n+'.txt';document.body.appendChild(a);"
            "a.click();a.remove();}"
            "setTimeout(more,0);}more();") << 0 << 0;
    }
    void aGreedyPageIsEndedAndThePageBesideItStays()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, pageBoundMb);
        QFETCH(int, appGrowthMb);
        ui::PageGuard::setPageBoundMb(pageBoundMb);
        ui::PageGuard::setAppGrowthMb(appGrowthMb);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        server.route("GET", "/docs.html", zt::Reply::html(zt::documentationPage(300 * 1024)).gzipped());
        server.html("GET", "/greedy.html", "<p>越来越多</p><script>onload=function(){" + script + "}</script>");

        ShownPage reading(server.url("/docs.html"), QStringLiteral("API reference"));
        QVERIFY(reading.ok);
        const qint64 readingPid = reading.web->renderProcessPid();
        QVERIFY(readingPid > 0);

        zt::WebViewOutcome told;
        ui::WebView greedy(QRectF(0, 0, 320, 480));
        greedy.setDelegate(&told);
        greedy.show();
        greedy.loadRequest(server.url("/greedy.html"));
        QTRY_VERIFY(greedy.renderProcessPid() > 0 && greedy.renderProcessPid() != readingPid);
        const qint64 greedyPid = greedy.renderProcessPid();
        QTRY_VERIFY_WITH_TIMEOUT(greedy.isShowingError(), 120000);
        QCOMPARE(greedy.errorReason(), kTooMuch);
        QVERIFY(zt::reloadButton(&greedy));
        QTRY_VERIFY(zt::processEnded(greedyPid));
        QVERIFY(!greedy.isLoading());
        zt::shoot(&greedy, "web_view_past_its_bound");

        QVERIFY(!reading.web->isShowingError());
        QVERIFY(!zt::processEnded(readingPid));
        QCOMPARE(reading.web->renderProcessPid(), readingPid);
        QTRY_VERIFY(zt::pageText(reading.web.get()).contains(QStringLiteral("API reference")));
        QVERIFY(reading.outcome.failures.isEmpty());
    }

    // A script that fills its heap up to the engine's bound ends its own
    // page's process: she is told the page took too much, not that it broke.
    void aScriptHeapBombIsToldAsTakingTooMuch()
    {
        zt::FakeServer server;
        QVERIFY(server.isListening());
        server.html("GET", "/heap.html",
                    "<p>越来越多</p><script>var kept=[];function more(){for(var i=0;i<200000;i++)"
                    "kept.push({n:i,s:'第'+i+'个'});setTimeout(more,0)}onload=more</script>");
        zt::WebViewOutcome told;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&told);
        web.show();
        web.loadRequest(server.url("/heap.html"));
        QTRY_VERIFY(web.renderProcessPid() > 0);
        const qint64 pid = web.renderProcessPid();
        QTRY_VERIFY_WITH_TIMEOUT(web.isShowingError(), 180000);
        QCOMPARE(web.errorReason(), kTooMuch);
        QVERIFY(zt::reloadButton(&web));
        QTRY_VERIFY(zt::processEnded(pid));
    }

    // Pages one after another in a view, each handing the app less than
    // the last (a busy page, then quieter ones), each looked at by the guard
    // once it is shown: none floods the app, and none is ended for what the
    // page before it handed.
    void aViewsNextPageAnswersOnlyForItsOwnTraffic()
    {
        const QList<int> titles{400, 200, 100, 50, 25};
        zt::FakeServer server;
        QVERIFY(server.isListening());
        for (int count : titles)
            server.html("GET", QStringLiteral("/titles%1.html").arg(count),
                        "<p>第" + QByteArray::number(count) + "页</p><script>for(var i=0;i<"
                            + QByteArray::number(count) + ";i++)document.title='第'+i+'次'</script>");
        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&outcome);
        web.show();
        for (int round = 0; round < 3; ++round)
            for (int count : titles) {
                web.loadRequest(server.url(QStringLiteral("/titles%1.html").arg(count)));
                QTRY_VERIFY(web.isShowingError()
                            || (zt::pageText(&web).contains(QStringLiteral("第%1页").arg(count))
                                && web.engineTraffic() >= quint64(count)));
                const quint64 seen = ui::PageGuard::windowsSeen();
                QTRY_VERIFY(web.isShowingError() || ui::PageGuard::windowsSeen() > seen);
                QVERIFY2(!web.isShowingError(), qPrintable(QStringLiteral("第%1页: ").arg(count) + web.errorReason()));
            }
        QCOMPARE(outcome.failures, QStringList());
    }

    // A page handing the app's thread more than it can take (its title
    // changed in a loop, errors poured into its console) is ended with the
    // error, and once it is gone the app's memory comes back.
    void aPageFloodingTheAppIsEnded_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("its title") << QByteArray(
            "var n=0;function more(){for(var i=0;i<2000;i++)document.title='第'+(n++)+'次';setTimeout(more,0);}"
            "more();");
        // Errors no script catches reach the console however it is
        // silenced.
        QTest::newRow("errors in its console")
            << QByteArray("function more(){for(var i=0;i<500;i++)setTimeout(function(){throw new Error('x')},0);"
                          "setTimeout(more,0);}more();");
        // No script of the app's reaches a worker's console.
        QTest::newRow("its worker's console")
            << QByteArray("new Worker(URL.createObjectURL(new Blob([\"for(;;)console.log('第'+Date.now()+'行')\"])));");
    }
    void aPageFloodingTheAppIsEnded()
    {
        QFETCH(QByteArray, script);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        server.html("GET", "/calm.html", "<p>安静的一页</p>");
        server.html("GET", "/flood.html", "<p>说个不停</p><script>onload=function(){" + script + "}</script>");
        // The engine started, then what the app holds at rest.
        {
            ShownPage first(server.url("/calm.html"), QStringLiteral("安静的一页"));
            QVERIFY(first.ok);
        }
        const qint64 before = sys::Memory::ownResidentBytes();

        {
            zt::WebViewOutcome outcome;
            ui::WebView flood(QRectF(0, 0, 320, 480));
            flood.setDelegate(&outcome);
            flood.show();
            flood.loadRequest(server.url("/flood.html"));
            // Ended for what it handed the app: its traffic, seen as it grew.
            quint64 traffic = 0;
            QTRY_VERIFY((traffic = std::max(traffic, flood.engineTraffic()), flood.isShowingError()));
            QCOMPARE(flood.errorReason(), kTooMuch);
            QVERIFY(traffic > quint64(ui::PageGuard::kMostTrafficPerSecond));
            zt::shoot(&flood, "web_view_flood_ended");
        }
        // The sanitizer's allocator keeps what is freed in its quarantine.
        if (sys::Memory::isHeapSanitized())
            return;
        const qint64 after = sys::Memory::ownResidentBytes();
        QVERIFY2(after <= before + 100 * kMb,
                 qPrintable(QStringLiteral("%1 MB before, %2 MB after").arg(before / kMb).arg(after / kMb)));
    }

    // A page of many frames, left or ended by the guard, lets go of them
    // before it goes, a batch at a time, frames in a closed shadow root too
    // (reached through their windows): the engine then tells the screen's thread of
    // each frame's going in a task of its own, where letting go of them all
    // at once held it half a second and more. Ended, the view then says so.
    // A page that does not answer is cut short.
    void aPageOfManyFramesLetsGoOfThemBeforeItGoes_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("letsGo");
        const QByteArray objects("for(var i=0;i<200;i++){var o=document.createElement('object');o.width=o.height=20;"
                                 "o.data='/frame.html';document.body.appendChild(o)}");
        const QByteArray shadow("var s=document.body.appendChild(document.createElement('div'))"
                                ".attachShadow({mode:'closed'});for(var i=0;i<200;i++){var f=document."
                                "createElement('iframe');f.width=f.height=20;f.src='/frame.html';s.appendChild(f)}");
        QTest::newRow("objects, left") << objects << false << true;
        QTest::newRow("closed shadow root, left") << shadow << false << true;
        QTest::newRow("objects, ended") << objects << true << true;
        QTest::newRow("closed shadow root, ended") << shadow << true << true;
        // Blank frames (never asked about: they load nothing), their page
        // busy for seconds as it is hidden: it is waited for, not cut short.
        QTest::newRow("blank frames in a closed shadow root, busy as it is left")
            << QByteArray(shadow)
                   .replace("f.src='/frame.html'", "f.src='about:blank'")
                   .append("document.addEventListener('visibilitychange',function(){if(document.hidden){"
                           "var t=Date.now();while(Date.now()-t<8000){}}});")
            << false << true;
        // One whose frames never yield as they go (a loop in their unload
        // handler) is cut short, and goes whole: nothing waits on it for good.
        QTest::newRow("frames that never let go, left")
            << QByteArray(objects).replace("/frame.html", "/clinging-frame.html") << false << false;
    }
    void aPageOfManyFramesLetsGoOfThemBeforeItGoes()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, ended);
        QFETCH(bool, letsGo);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        server.html("GET", "/frame.html", "<p>框</p>");
        server.html("GET", "/clinging-frame.html", "<p>框</p><script>onunload=function(){for(;;){}}</script>");
        server.html("GET", "/frames.html", "<p>很多框</p><script>" + script + "</script>");
        // Pages of the tests before it gone first: it counts its own.
        QTRY_COMPARE(ui::WebView::framePagesGone().going, 0);
        const ui::WebView::FramePagesGone before = ui::WebView::framePagesGone();

        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        zt::WebViewOutcome outcome;
        web->setDelegate(&outcome);
        web->show();
        web->loadRequest(server.url("/frames.html"));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done(), 120000);
        QVERIFY(outcome.failures.isEmpty());
        const qint64 pid = web->renderProcessPid();
        QVERIFY(pid > 0);
        if (ended) {
            web->endPageForResources();
            QTRY_VERIFY_WITH_TIMEOUT(web->isShowingError(), 120000);
            QCOMPARE(web->errorReason(), kTooMuch);
            QVERIFY(zt::reloadButton(web.get()));
        } else {
            web.reset();
        }
        QTRY_VERIFY_WITH_TIMEOUT(ui::WebView::framePagesGone().letGo + ui::WebView::framePagesGone().cutShort
                                     > before.letGo + before.cutShort,
                                 120000);
        QCOMPARE(ui::WebView::framePagesGone().letGo, before.letGo + (letsGo ? 1 : 0));
        QCOMPARE(ui::WebView::framePagesGone().cutShort, before.cutShort + (letsGo ? 0 : 1));
        // Every frame of its origin was reached, a batch at a time, in a
        // closed shadow root too: none was left for the document to take.
        if (letsGo)
            QCOMPARE(ui::WebView::framePagesGone().framesReached - before.framesReached, 200);
        QTRY_COMPARE(ui::WebView::framePagesGone().going, 0);
        QTRY_VERIFY(zt::processEnded(pid));
    }

    // A page logging in a loop hands the app's thread nothing, whichever
    // console it logs to: the page's own or a frame's it has just made
    // (blank, and reached before the engine put the app's scripts in it).
    void aPageLoggingInALoopHandsTheAppNothing_data()
    {
        QTest::addColumn<QByteArray>("script");
        const QByteArray lines("for(var i=0;i<200000;i++)console.log('第'+i+'行');console.error('错');");
        QTest::newRow("its own console") << QByteArray(lines + "done();");
        QTest::newRow("a frame's it makes")
            << QByteArray("var f=document.body.appendChild(document.createElement('iframe'));"
                          "var console=f.contentWindow.console;" + lines + "done();");
        QTest::newRow("a frame's it writes")
            << QByteArray("var f=document.body.appendChild(document.createElement('iframe'));"
                          "var d=f.contentWindow.document;d.open();d.write(\"<script>" + lines + "<\\/script>\");"
                          "d.close();done();");
        QTest::newRow("a frame's frame's")
            << QByteArray("var f=document.body.appendChild(document.createElement('iframe')).contentDocument;"
                          "var g=f.body.appendChild(f.createElement('iframe'));"
                          "var console=g.contentWindow.console;" + lines + "done();");
    }
    void aPageLoggingInALoopHandsTheAppNothing()
    {
        QFETCH(QByteArray, script);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        server.html("GET", "/chatty.html",
                    "<p id=t>记录中</p><script>function done(){document.getElementById('t').textContent='记完了'}"
                    "onload=function(){" + script + "}</script>");
        ShownPage chatty(server.url("/chatty.html"), QStringLiteral("记完了"));
        QVERIFY(chatty.ok);
        QVERIFY2(chatty.web->engineTraffic() < 1000, qPrintable(QString::number(chatty.web->engineTraffic())));
        QVERIFY(!chatty.web->isShowingError());
    }

    // A load that stopped moving on is stopped by the engine and its page
    // stays live as far as it came: it scrolls under the finger, it reads
    // to its last paragraph, its process runs on, the progress is at its
    // end. A page whose script never yields once drawn is told as not
    // answering, over what it drew; one that came to nothing shows the
    // error.
    void aStalledLoadStaysAPage_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("lastText");
        QTest::newRow("a picture whose host never answers") << QByteArray("/picture.html") << "live" << "最后一段";
        QTest::newRow("a server gone silent part-way") << QByteArray("/silent.html") << "live" << "第120段";
        QTest::newRow("a script that never yields once drawn") << QByteArray("/spins.html") << "no answer" << "";
        QTest::newRow("a page that never comes") << QByteArray("/never.html") << "error" << "";
    }
    void aStalledLoadStaysAPage()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, outcome);
        QFETCH(QString, lastText);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        // Many screens of text that tell how far they are scrolled.
        QByteArray paragraphs;
        for (int i = 1; i <= 240; ++i)
            paragraphs += "<p>第" + QByteArray::number(i) + "段</p>";
        const QByteArray head = "<body style='margin:0'><h1 id='state'>滚到=0</h1><script>addEventListener('scroll',"
                                "function(){document.getElementById('state').textContent='滚到='+scrollY})</script>";
        server.html("GET", "/picture.html", head + "<img src='/never.png'>" + paragraphs + "<p>最后一段</p></body>");
        const QByteArray silent = head + paragraphs + "<p>最后一段</p></body>";
        server.route("GET", "/silent.html", zt::Reply::html(silent).heldAfter(silent.indexOf("<p>第121段")));
        server.html("GET", "/spins.html",
                    "<body style='margin:0'><h1 style='font-size:60px'>看得见的字</h1><img src='/never.png'>"
                    "<script>setTimeout(function(){while(true){}},300)</script></body>");
        server.route("GET", "/never.png", zt::Reply::html("").heldUntilRelease());
        server.route("GET", "/never.html", zt::Reply::html("<p>永远不来</p>").heldUntilRelease());
        ui::WebView::setStallMs(1500);
        const auto restore = qScopeGuard([] { ui::WebView::setStallMs(0); });

        zt::WebViewOutcome told;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&told);
        int lastProgress = -1;
        web.onProgress([&](int percent) { lastProgress = percent; });
        web.show();
        web.loadRequest(server.url(path));
        QTRY_VERIFY(web.renderProcessPid() > 0);
        const qint64 pid = web.renderProcessPid();
        QTRY_VERIFY_WITH_TIMEOUT(told.done(), 60000);
        QVERIFY(!web.isLoading());
        QCOMPARE(lastProgress, 100);
        if (outcome == "error") {
            QCOMPARE(told.failures, QStringList{kStalled});
            QVERIFY(web.isShowingError());
            QVERIFY(zt::reloadButton(&web));
        } else {
            QCOMPARE(told.failures, QStringList());
            QCOMPARE(told.finished, 1);
            QVERIFY(!web.isShowingError());
            QCOMPARE(web.isShowingNoAnswer(), outcome == "no answer");
            QVERIFY(zt::pageDrawn(&web));
            // Not ended for being slow: its process runs on.
            QVERIFY(!zt::processEnded(pid));
            QCOMPARE(web.renderProcessPid(), pid);
        }
        zt::shoot(&web, "web_view_stalled_" + QString::fromLatin1(path.mid(1).split('.').first()));
        if (outcome == "live") {
            QVERIFY(zt::pageText(&web).contains(lastText));
            // Live: a finger's drag scrolls it, more than once.
            QTRY_VERIFY(zt::pageTakesFingers(&web));
            zt::drag(web.pageWidget(), QPoint(160, 400), QPoint(160, 100), 10);
            QTRY_VERIFY(zt::pageValue(&web, QStringLiteral("滚到")).toDouble() > 0);
            const double first = zt::pageValue(&web, QStringLiteral("滚到")).toDouble();
            zt::drag(web.pageWidget(), QPoint(160, 400), QPoint(160, 100), 10);
            QTRY_VERIFY(zt::pageValue(&web, QStringLiteral("滚到")).toDouble() > first);
            QVERIFY(!zt::processEnded(pid));
        }
        server.release();
    }

    // A page whose process is frozen (stopped from outside, as a starved or
    // suspended device does) for several stall windows is working, not
    // stalled: once it runs again it is read to its end and shown whole.
    void aFrozenPageIsShownWholeOnceItRunsAgain()
    {
        zt::FakeServer server;
        QVERIFY(server.isListening());
        QByteArray page = "<body style='margin:0'><h1>冻住的页</h1>";
        for (int i = 1; i <= 200; ++i)
            page += "<p>第" + QByteArray::number(i) + "段</p>";
        const int headBytes = page.size();
        page += "<p>结尾</p></body>";
        server.route("GET", "/frozen.html", zt::Reply::html(page).heldAfter(headBytes));
        ui::WebView::setStallMs(1500);
        const auto restore = qScopeGuard([] { ui::WebView::setStallMs(0); });

        zt::WebViewOutcome told;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&told);
        web.show();
        web.loadRequest(server.url("/frozen.html"));
        QTRY_VERIFY(web.renderProcessPid() > 0 && zt::pageText(&web).contains(QStringLiteral("第200段")));
        const qint64 pid = web.renderProcessPid();
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        auto thaw = qScopeGuard([pid] { ::kill(pid_t(pid), SIGCONT); });
        QTRY_COMPARE(zt::processState(pid), 'T');
        server.release();
        // Four stall windows' worth of looks, the page frozen all along.
        const quint64 looks = web.stallLooks();
        QTRY_VERIFY_WITH_TIMEOUT(web.stallLooks() >= looks + 4 * 3, 60000);
        QVERIFY(web.isLoading());
        QVERIFY(!told.done());
        thaw.dismiss();
        QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);
        QTRY_VERIFY_WITH_TIMEOUT(told.done(), 60000);
        QCOMPARE(told.failures, QStringList());
        QCOMPARE(told.finished, 1);
        QVERIFY(!web.isShowingNoAnswer());
        QVERIFY(!web.isShowingError());
        QTRY_VERIFY(zt::pageText(&web).contains(QStringLiteral("结尾")));
    }

    // A long page is read and laid out for a long while after its last
    // byte came, its progress standing still: while its document grows the
    // load moves on; once it stops, the stall rule gives it up.
    void aLoadMovesOnWhileItsDocumentGrows_data()
    {
        QTest::addColumn<bool>("stops");
        QTest::newRow("a document that grows") << false;
        QTest::newRow("a document that stops growing") << true;
    }
    void aLoadMovesOnWhileItsDocumentGrows()
    {
        QFETCH(bool, stops);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        // Its end held back; meanwhile the page adds a line every few ms
        // and, once it has done so for three seconds (two stall rules'
        // worth: given up at the first, it never would), tells the server.
        const QByteArray head
            = "<body style='margin:0'><h1 style='font-size:60px'>长页</h1><script>var n=0,t0=performance.now();"
              "var t=setInterval(function(){var p=document.createElement('p');p.textContent='第'+(++n)+'行';"
              "document.body.appendChild(p);if(performance.now()-t0>3000&&!document.getElementById('past')){"
              "var m=document.createElement('b');m.id='past';m.textContent='过了三秒';document.body.appendChild(m);"
              "fetch('/past');"
              + QByteArray(stops ? "clearInterval(t);" : "") + "}},5);</script>";
        const QByteArray tail = "<p>结尾</p></body>";
        server.route("GET", "/long.html", zt::Reply::html(head + tail).heldAfter(head.size()));
        server.html("GET", "/past", "");
        ui::WebView::setStallMs(1500);
        const auto restore = qScopeGuard([] { ui::WebView::setStallMs(0); });

        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&outcome);
        web.show();
        web.loadRequest(server.url("/long.html"));
        QTRY_VERIFY(web.renderProcessPid() > 0);
        const qint64 pid = web.renderProcessPid();
        QTRY_VERIFY_WITH_TIMEOUT(server.requestCount("/past") == 1, 60000);
        if (!stops) {
            QVERIFY(web.isLoading());
            QVERIFY(!outcome.done());
            server.release();
            QTRY_VERIFY_WITH_TIMEOUT(outcome.done(), 60000);
            QCOMPARE(outcome.finished, 1);
            QVERIFY(!web.isShowingNoAnswer());
            const QString text = zt::pageText(&web);
            QVERIFY(text.contains(QStringLiteral("过了三秒")) && text.contains(QStringLiteral("结尾")));
            QCOMPARE(web.renderProcessPid(), pid);
        } else {
            // Stopped where it came to, and kept live.
            QTRY_VERIFY_WITH_TIMEOUT(outcome.done(), 60000);
            QCOMPARE(outcome.failures, QStringList());
            QCOMPARE(outcome.finished, 1);
            QVERIFY(!web.isShowingNoAnswer());
            QVERIFY(zt::pageText(&web).contains(QStringLiteral("过了三秒")));
            QVERIFY(!zt::processEnded(pid));
            server.release();
        }
        QVERIFY(!web.isShowingError());
        QVERIFY(!web.isLoading());
    }

    // A 10 MB documentation page is read to its end and shown, well within
    // the stall rule and its memory bound: the engine collects its DOM with
    // the script heap, and a heap bound too tight kept its process
    // collecting garbage until the stall rule gave it up.
    void aLongDocumentIsReadToItsEnd()
    {
        zt::FakeServer server;
        QVERIFY(server.isListening());
        // Its last script runs once all before it is read.
        QByteArray page = zt::documentationPage(10 * kMb);
        page.insert(page.lastIndexOf("</body>"), "<script>document.title='读完了'</script>");
        // Packed once, as a web server keeps it: the fake server's own
        // compression of 10 MB would outlast the page.
        server.route("GET", "/docs.html", zt::Reply::html(page).gzipped());

        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&outcome);
        web.show();
        web.loadRequest(server.url("/docs.html"));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done(), 180000);
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.finished, 1);
        QVERIFY(!web.isShowingError());
        // On a machine busy with other work its layout may hold the page's
        // thread past a stall window: she is told it does not answer, and
        // the notice goes once it does.
        QTRY_VERIFY_WITH_TIMEOUT(!web.isShowingNoAnswer(), 180000);
        QTRY_COMPARE(zt::engineSays(&web, "title").toString(), QStringLiteral("读完了"));
    }

    // A page with no background of its own lies on white, as in every
    // browser; the app's own HTML on the view's background.
    void aPageWithNoBackgroundIsOnWhite_data()
    {
        QTest::addColumn<bool>("ownHtml");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("a page from the web") << false << QColor(Qt::white);
        QTest::newRow("the app's own HTML") << true << QColor(0xf5, 0xf0, 0xe6);
    }
    void aPageWithNoBackgroundIsOnWhite()
    {
        QFETCH(bool, ownHtml);
        QFETCH(QColor, ground);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        const QByteArray page = "<p style='margin:0;font-size:40px'>字</p>";
        server.html("GET", "/plain.html", page);
        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setBackgroundColor(QColor(0xf5, 0xf0, 0xe6));
        web.setDelegate(&outcome);
        web.show();
        if (ownHtml)
            web.loadHTMLStringBaseURL(QString::fromUtf8(page), server.url("/"));
        else
            web.loadRequest(server.url("/plain.html"));
        QTRY_VERIFY(outcome.done());
        QTRY_VERIFY(zt::pageDrawn(&web));
        QTRY_COMPARE(web.grab().toImage().pixelColor(300, 400), ground);
    }

    // Each session's profile has an engine folder of its own: a logout
    // removes the last one's (and what the engine kept there), and no
    // later session reads it.
    void aNewSessionHasAnEngineFolderOfItsOwn()
    {
        zt::FakeServer server;
        QVERIFY(server.isListening());
        server.html("GET", "/one.html", "<p>一</p>");
        {
            ShownPage page(server.url("/one.html"), QStringLiteral("一"));
            QVERIFY(page.ok);
        }
        const QStringList first = engineFolders();
        QCOMPARE(first.size(), 1);
        ui::WebView::clearWebData();
        {
            ShownPage page(server.url("/one.html"), QStringLiteral("一"));
            QVERIFY(page.ok);
        }
        const QStringList second = engineFolders();
        QCOMPARE(second.size(), 1);
        QVERIFY(second != first);
    }
};

ZELVARA_TEST(WebViewBoundsTest)
#include "tst_WebViewBounds.moc"
