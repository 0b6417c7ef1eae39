// When a page cannot be shown: a load that fails shows the view's own error
// with its reason and "重新加载", which loads again; a page whose process
// dies does the same and the app runs on; a page's endless script holds
// only its own process, which ends with its view.
#include "FakeServer.h"
#include "Shots.h"
#include "TestRegistry.h"
#include "WebPages.h"
#include "WebViewOutcome.h"

#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

#include <signal.h>
#include <unistd.h>

namespace {

enum class Fault { RefusedPort, UnknownHost, CutMidBody };

QByteArray longPage()
{
    QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>");
    for (int n = 1; n <= 3000; ++n)
        page += QStringLiteral("<p>第%1段，%2</p>").arg(n).arg(zt::kWebSentence);
    return (page + QStringLiteral("<p>全文完</p></body></html>")).toUtf8();
}

// The CPU time the process has used, in clock ticks.
qint64 processTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime: fields 14 and 15 of the line, 12 and 13 after the name.
    return fields.size() > 13 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class WebViewFailuresTest : public QObject
{
    Q_OBJECT

    // Presses the error's "重新加载" as a finger would.
    static void pressReload(ui::WebView *web)
    {
        ui::Button *reload = zt::reloadButton(web);
        QVERIFY(reload);
        QTest::mouseClick(reload, Qt::LeftButton, {}, reload->rect().center());
    }

private slots:
    void aFailedLoadShowsTheErrorAndLoadsAgain_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("answersAgain");
        QTest::newRow("a refused port") << Fault::RefusedPort << QStringLiteral("服务器拒绝了连接，请稍后再试。")
                                        << false;
        QTest::newRow("an unknown host") << Fault::UnknownHost << QStringLiteral("找不到这个网址的服务器，请检查网址。")
                                         << false;
        QTest::newRow("a reply cut mid-body")
            << Fault::CutMidBody << QStringLiteral("网络连接中断，网页没有完整收到，请稍后再试。") << true;
    }
    void aFailedLoadShowsTheErrorAndLoadsAgain()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, reason);
        QFETCH(bool, answersAgain);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        const QByteArray page = longPage();
        // The first reply is cut a tenth of the way in, the next ones whole.
        auto asked = std::make_shared<std::atomic<int>>(0);
        server.route("GET", "/article.html", [page, asked](const zt::RecordedRequest &) {
            zt::Reply reply = zt::Reply::html(page);
            if (asked->fetch_add(1) == 0)
                reply.cutAfter(page.size() / 10);
            return reply;
        });
        QUrl address = server.url("/article.html");
        if (fault == Fault::RefusedPort) {
            zt::FakeServer gone;
            address.setPort(gone.port());
            gone.stop();
        } else if (fault == Fault::UnknownHost) {
            address = QUrl(QStringLiteral("http://zelvara-nowhere.invalid/article.html"));
        }

        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&outcome);
        web.show();
        web.loadRequest(address);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done(), 30000);
        QCOMPARE(outcome.failures, QStringList{reason});
        QVERIFY(web.isShowingError());
        QCOMPARE(web.errorReason(), reason);
        QVERIFY(!web.isLoading());
        QCOMPARE(ui::WebView::pagesUnderWay(), 0);
        QCOMPARE(zt::pageText(&web), QString());
        QVERIFY(zt::reloadButton(&web));
        zt::shoot(&web, QStringLiteral("web_view_error_%1").arg(int(fault)));

        pressReload(&web);
        QCOMPARE(outcome.started, 2);
        QTRY_VERIFY(outcome.finished + outcome.failures.size() == 2);
        if (!answersAgain) {
            QCOMPARE(outcome.failures, (QStringList{reason, reason}));
            QVERIFY(web.isShowingError());
            return;
        }
        QCOMPARE(outcome.finished, 1);
        QVERIFY(!web.isShowingError());
        QCOMPARE(web.errorReason(), QString());
        QTRY_VERIFY(zt::pageText(&web).contains(QStringLiteral("全文完")));
        QCOMPARE(server.requestCount("/article.html"), 2);
    }

    // A read of a page's text still on its way as the page is left answers
    // once, and asks nothing more of the page going.
    void aTextReadAsItsPageGoesAnswersOnce()
    {
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.show();
        web.loadHTMLStringBaseURL(QStringLiteral("<p>第一页</p>"));
        QTRY_VERIFY(!web.isLoading() && zt::pageText(&web).contains(QStringLiteral("第一页")));
        for (int round = 0; round < 5; ++round) {
            int answers = 0;
            web.readText([&answers](const QString &) { ++answers; });
            // The app's own HTML runs no script: its page goes whole at
            // the next turn, before the engine has answered.
            web.loadHTMLStringBaseURL(QStringLiteral("<p>第%1页</p>").arg(round + 2));
            QTRY_COMPARE(answers, 1);
            QTRY_VERIFY(!web.isLoading() && zt::pageText(&web).contains(QStringLiteral("第%1页").arg(round + 2)));
            QCOMPARE(answers, 1);
        }
    }

    // Its process killed (as the system does to a page that takes too much),
    // the page shows the error; "重新加载" brings it back in a new process,
    // and the view goes on to other pages.
    void aKilledPageShowsTheErrorAndTheAppRunsOn()
    {
        zt::FakeServer server;
        QVERIFY(server.isListening());
        server.html("GET", "/first.html", "<p>第一页</p>");
        server.html("GET", "/second.html", "<p>第二页</p>");
        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&outcome);
        web.show();
        web.loadRequest(server.url("/first.html"));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done(), 30000);
        QTRY_VERIFY(zt::pageText(&web).contains(QStringLiteral("第一页")));
        const qint64 pid = web.renderProcessPid();
        QVERIFY(pid > 0);
        QVERIFY(pid != QCoreApplication::applicationPid());

        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_VERIFY(web.isShowingError());
        QVERIFY(!web.errorReason().isEmpty());
        QCOMPARE(outcome.failures, QStringList{web.errorReason()});
        QVERIFY(!web.isLoading());
        zt::shoot(&web, "web_view_killed");

        pressReload(&web);
        QTRY_VERIFY(zt::pageText(&web).contains(QStringLiteral("第一页")));
        QVERIFY(!web.isShowingError());
        QVERIFY(web.renderProcessPid() > 0);
        QVERIFY(web.renderProcessPid() != pid);

        web.loadRequest(server.url("/second.html"));
        QTRY_VERIFY(zt::pageText(&web).contains(QStringLiteral("第二页")));
        QCOMPARE(outcome.failures.size(), 1);
        // Each load told one end, and the killed page none after its error.
        QTRY_COMPARE(outcome.finished, 3);
        QCOMPARE(outcome.started, 3);
    }

    // A script that never ends holds its page's process only: the app's
    // timers go on meanwhile, and leaving the page (the view goes, or the
    // app loads another page into it) ends the process.
    void anEndlessScriptHoldsOnlyItsOwnProcess_data()
    {
        QTest::addColumn<bool>("viewGoes");
        QTest::newRow("the view goes") << true;
        QTest::newRow("the view loads another page") << false;
    }
    void anEndlessScriptHoldsOnlyItsOwnProcess()
    {
        QFETCH(bool, viewGoes);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        // The loop starts once the page heard back from the server.
        server.html("GET", "/busy.html",
                    "<p>忙</p><script>onload=function(){fetch('/go').then(function(){while(true){}})}</script>");
        server.html("GET", "/go", "ok");
        server.html("GET", "/later.html", "<p>之后的页</p>");
        zt::WebViewOutcome outcome;
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        web->setDelegate(&outcome);
        web->show();
        web->loadRequest(server.url("/busy.html"));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done(), 30000);
        QTRY_COMPARE(server.requestCount("/go"), 1);
        const qint64 pid = web->renderProcessPid();
        QVERIFY(pid > 0);

        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        // Half a second of the page's CPU time spent looping, while the
        // screen's thread went on.
        const qint64 before = processTicks(pid);
        const qint64 half = ::sysconf(_SC_CLK_TCK) / 2;
        QTRY_VERIFY(processTicks(pid) - before >= half && ticks >= 20);
        QVERIFY(!web->isShowingError());

        if (viewGoes) {
            web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
            web->show();
        }
        web->loadRequest(server.url("/later.html"));
        QTRY_VERIFY2(zt::processEnded(pid), qPrintable(QString(QChar(zt::processState(pid)))));
        QTRY_VERIFY(zt::pageText(web.get()).contains(QStringLiteral("之后的页")));
        QVERIFY(!web->isShowingError());
    }

    // A page whose script never yields as it loads never ends its load by
    // itself: the view gives it up once it has not moved on for a while,
    // its delegate told once, and the app runs on.
    void aLoadThatNeverMovesOnIsGivenUp()
    {
        zt::FakeServer server;
        QVERIFY(server.isListening());
        server.html("GET", "/stuck.html", "<p>卡住</p><script>while(true){}</script><p>之后</p>");
        // Given up sooner than in the app: the rule is the same.
        ui::WebView::setStallMs(3000);
        const auto restore = qScopeGuard([] { ui::WebView::setStallMs(0); });
        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&outcome);
        web.show();
        web.loadRequest(server.url("/stuck.html"));
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.finished + outcome.failures.size(), 1);
        QVERIFY(!web.isLoading());
        QCOMPARE(ui::WebView::pagesUnderWay(), 0);
        QCOMPARE(web.isShowingError(), !outcome.failures.isEmpty());
    }
};

ZELVARA_TEST(WebViewFailuresTest)
#include "tst_WebViewFailures.moc"
