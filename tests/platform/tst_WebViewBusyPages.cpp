// Pages that keep a view busy: many pictures, of which only the page's share
// is asked for and put in the page shown; a long page being worked on holds
// no other view's page.
#include "Pngs.h"
#include "TestRegistry.h"
#include "FakeServer.h"
#include "WebViewPages.h"

#include "platform/ui/PageBound.h"
#include "platform/ui/PageMarkup.h"
#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

namespace {

using zt::longPage;

const QString &kSentence = zt::kWebSentence;

using Outcome = zt::WebViewOutcome;

} // namespace

class WebViewBusyPagesTest : public QObject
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

    // Only so many pictures of a page are asked for; the rest show their alt
    // text. Those that come are put in the page shown, which is not set
    // again for each. (A view not shown has every picture near its screen.)
    void picturesPastThePagesShareAreNotAskedFor()
    {
        const QByteArray png = zt::pngBytes(40, 30, Qt::darkGreen);
        // The markup's share of picture tags comes before the document's.
        const int share = std::min(ui::PageBound::kMaxPictures, ui::PageMarkup::kMaxPictureTags);
        const int count = share + 50;
        QString page = QStringLiteral("<p>图文</p>");
        for (int i = 1; i <= count; ++i) {
            const QString path = QStringLiteral("/pic/%1.png").arg(i);
            m_pages.server->route("GET", path, zt::Reply::text(png, 200, "image/png"));
            page += QStringLiteral("<img src=\"%1\" alt=\"图%2\">").arg(path).arg(i);
        }
        Outcome outcome;
        const auto web = m_pages.view(outcome);
        web->hide();
        auto *browser = web->findChild<QTextBrowser *>();
        // A picture going in changes the document shown (its size is kept in
        // its format), not which document is shown.
        int documentsSet = 0;
        const QTextDocument *showing = browser->document();
        connect(browser, &QTextBrowser::textChanged, this, [&] {
            documentsSet += browser->document() != showing ? 1 : 0;
            showing = browser->document();
        });
        web->loadHTMLStringBaseURL(page, m_pages.server->baseUrl());
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(m_pages.server->requestCount(), share);
        QCOMPARE(m_pages.server->requestCount(QStringLiteral("/pic/%1.png").arg(share)), 1);
        const QString shown = web->plainText();
        QVERIFY(!shown.contains(QStringLiteral("图%1").arg(share)));
        QVERIFY2(shown.contains(QStringLiteral("图%1").arg(share + 1)), qPrintable(shown));
        // The pictures that came are in: each row of them at least 30 high.
        QVERIFY2(web->contentHeight() > 30 * (share * 40 / 320), qPrintable(QString::number(web->contentHeight())));
        // Its first screens, then the whole page: never one for each picture.
        QVERIFY2(documentsSet <= 2, qPrintable(QString::number(documentsSet)));
    }

    // A page being worked on holds no other view's page: the second view's
    // short page shows while the first view's long one is still being parsed.
    void secondViewDoesNotWaitBehindAnother_data()
    {
        QTest::addColumn<bool>("firstByAddress");
        QTest::newRow("first as text") << false;
        QTest::newRow("first by address") << true;
    }
    void secondViewDoesNotWaitBehindAnother()
    {
        QFETCH(bool, firstByAddress);
        const QString page = longPage(2400 * 1024);
        m_pages.server->html("GET", "/long", page.toUtf8());
        m_pages.server->html("GET", "/short", QStringLiteral("<p>第二页</p>").toUtf8());
        Outcome first;
        Outcome second;
        const auto one = m_pages.view(first);
        const auto two = m_pages.view(second);
        if (firstByAddress) {
            one->loadRequest(m_pages.server->url("/long"));
            QVERIFY(m_pages.server->waitForRequests(1));
            QTRY_VERIFY(ui::WebPageLoader::pagesUnderWay() == 1);
        } else {
            one->loadHTMLStringBaseURL(page);
        }
        two->loadRequest(m_pages.server->url("/short"));
        QTRY_VERIFY(second.done());
        QCOMPARE(second.finished, 1);
        QVERIFY(two->plainText().contains(QStringLiteral("第二页")));
        QVERIFY2(one->isLoading() && !first.done(), "the first page was done before the second showed");
        QTRY_VERIFY(first.done());
        QCOMPARE(first.finished, 1);
        QVERIFY(one->plainText().endsWith(ui::WebView::partNote()));
    }
};

ZELVARA_TEST(WebViewBusyPagesTest)
#include "tst_WebViewBusyPages.moc"
