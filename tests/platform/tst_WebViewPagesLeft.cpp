// A page being worked on and left: its thread ends soon whatever the page,
// the view goes at once and the next view loads as usual, and quitting
// waits for no page.
#include "TestRegistry.h"
#include "FakeServer.h"
#include "WebViewPages.h"

#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QProcess>
#include <QTest>

#include <memory>

namespace {

using zt::levelText;
using zt::nestedTables;
using zt::longPage;

const QString &kSentence = zt::kWebSentence;

using Outcome = zt::WebViewOutcome;

} // namespace

class WebViewPagesLeftTest : public QObject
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

    // Leaving a screen while its page is being worked on ends that work
    // soon: the page's thread ends whatever the page.
    void leftPageEndsItsThread_data()
    {
        QTest::addColumn<QString>("page");
        QString caption = QStringLiteral("<table><tr><td>0</td></tr>");
        for (int level = 1; level <= 25; ++level)
            caption += QStringLiteral("<caption>%1<td>").arg(levelText(level) + kSentence);
        QTest::newRow("caption page") << caption;
        QTest::newRow("200 paragraphs of 100,000 px margins")
            << QStringLiteral("<p style=\"margin:100000px\">%1</p>").arg(kSentence).repeated(200);
        QTest::newRow("10,000 nested lists") << QStringLiteral("<ul><li>项").repeated(10000);
        QTest::newRow("long page of 30 nested tables") << longPage(2400 * 1024) + nestedTables(30);
    }
    void leftPageEndsItsThread()
    {
        QFETCH(QString, page);
        Outcome gone;
        auto web = m_pages.view(gone);
        web->loadHTMLStringBaseURL(page);
        QCOMPARE(ui::WebPageLoader::pagesUnderWay(), 1);
        // Left once another view's short page came: the costly page's work
        // is well under way by then.
        Outcome other;
        const auto second = m_pages.view(other);
        second->loadHTMLStringBaseURL(QStringLiteral("<p>%1</p>").arg(kSentence));
        QTRY_VERIFY(other.done());
        web.reset();
        QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 0);
    }

    // Leaving a screen while its page is being worked on waits for nothing:
    // the view goes at once, its page is dropped when its thread is done,
    // and the next view loads as usual.
    void viewGoneWhilePageIsWorkedOn_data()
    {
        QTest::addColumn<bool>("byAddress");
        QTest::newRow("as text") << false;
        QTest::newRow("by address") << true;
    }
    void viewGoneWhilePageIsWorkedOn()
    {
        QFETCH(bool, byAddress);
        const QString page = longPage(2400 * 1024) + nestedTables(30);
        Outcome gone;
        auto web = m_pages.load(page, byAddress, gone, QStringLiteral("/long"));
        QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 1);
        web.reset();
        QVERIFY(!gone.done());
        QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 0);
        Outcome next;
        web = m_pages.view(next);
        web->loadHTMLStringBaseURL(QStringLiteral("<p>%1</p>").arg(kSentence));
        QTRY_VERIFY(next.done());
        QCOMPARE(next.finished, 1);
        QCOMPARE(web->plainText(), kSentence);
    }

    // Quitting while a page is being worked on ends, with the status its run
    // gives: this test program, run again for the class below alone, quits
    // with the page's thread in a step. Quitting waits for the step or, when
    // it cannot wait that long, ends the process at once with the status the
    // program's main told (sys::ExitStatus), before the teardown frees what
    // the step uses.
    void quittingWhilePageIsWorkedOnEnds_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::addColumn<int>("status");
        QTest::newRow("the page waited for") << QByteArray() << 0;
        QTest::newRow("the page left to the exit") << QByteArray("cut-short") << 0;
        QTest::newRow("the page left to the exit, the run failed") << QByteArray("cut-short-failing") << 1;
    }
    void quittingWhilePageIsWorkedOnEnds()
    {
        QFETCH(QByteArray, how);
        QFETCH(int, status);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZELVARA_TEST_QUIT"), QString::fromLatin1(how));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("WebViewQuitWhileWorkingTest")});
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForFinished(zt::waitMs()), "the program did not end");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), status);
        QVERIFY(child.readAllStandardOutput().contains(QByteArray::number(status) + " test class(es) failed"));
    }
};

// Leaves a costly page being worked on as its test ends: the view goes with
// this object, right before the program quits when run for this class alone.
class WebViewQuitWhileWorkingTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ui::WebView> m_web;

private slots:
    void pageLeftBeingWorkedOn()
    {
        m_web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        m_web->show();
        const QByteArray how = qgetenv("ZELVARA_TEST_QUIT");
        // Quitting waits for nothing: the page's thread is still in a step.
        if (how.startsWith("cut-short"))
            ui::WebPageLoader::setQuitWaitMs(0);
        m_web->loadHTMLStringBaseURL(longPage(2400 * 1024) + nestedTables(30));
        QTRY_VERIFY(ui::WebPageLoader::pagesUnderWay() >= 1);
        QVERIFY(m_web->isLoading());
        if (how == "cut-short-failing")
            QFAIL("failing on purpose, as the test quitting it asked");
    }
};

ZELVARA_TEST(WebViewQuitWhileWorkingTest)
ZELVARA_TEST(WebViewPagesLeftTest)
#include "tst_WebViewPagesLeft.moc"
