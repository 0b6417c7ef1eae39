// The task page's HTML block sized by its measured height however often the
// web view reports it (at a load's end, and again as the page grows), and
// the phase card's lines in plain Chinese.
#include "Pngs.h"
#include "TestRegistry.h"
#include "WebText.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/MenstrualPhase.h"
#include "plans/RenwuShowViewController.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kTaskPath = QStringLiteral("/api/Mobile_Task");

const QString kLongHtml = QStringLiteral("<h3>第一步</h3><p>早餐一杯温水，一个水煮蛋。</p>"
                                         "<h3>第二步</h3><p>午餐先吃蔬菜，再吃肉和主食。</p>"
                                         "<h3>第三步</h3><p>晚餐七分饱，八点以后不再进食。</p>"
                                         "<ul><li>少油</li><li>少盐</li><li>少糖</li></ul>");

QJsonObject taskPage()
{
    const QJsonObject user{{"Id", 7}, {"Username", "小鹿"}};
    return {
        {"Task", QJsonObject{{"Id", 2}, {"Title", "三餐定时"}, {"Topic", "#三餐定时#"}, {"Content", kLongHtml}}},
        {"ExecuteTasks",
         QJsonArray{QJsonObject{{"UserId", 7}, {"Rank", 3}, {"Datetime", "2015-03-04T08:00:00"}, {"UserBase", user}}}}};
}

} // namespace

class PlanGapsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    // Where the HTML block ends and what lies below it.
    struct Layout
    {
        qreal webHeight, joinTop, contentHeight;
    };
    static Layout layoutOf(RenwuShowViewController *page)
    {
        return {page->detailsWebView()->frame().height(), page->joinUserView()->frame().top(),
                page->scrollView()->contentSize().height()};
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->json("GET", kTaskPath, basescreen::ok(taskPage()));
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    void taskPageTakesTheMeasuredHeightOnEveryReport()
    {
        basescreen::Stage stage(new RootViewController);
        auto *page = new RenwuShowViewController;
        page->setThisId(2);
        page->setTitle(QStringLiteral("任务详情"));
        stage.nav->pushViewControllerAnimated(page, false);
        QTRY_VERIFY(page->joinUserView() && page->detailsWebView());
        ui::WebView *web = page->detailsWebView();
        QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(web, QStringLiteral("少糖")), zt::kWebWaitMs);
        // Its height is known when it is the block's, past the 50 points the
        // block starts with, and the participants show under it.
        const auto settled = [page, web] {
            return !web->isLoading() && web->contentHeight() > 50 && layoutOf(page).webHeight == web->contentHeight()
                   && !page->joinUserView()->isHidden();
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(), zt::kWebWaitMs);

        const Layout first = layoutOf(page);
        QVERIFY(first.joinTop >= web->frame().bottom());
        QVERIFY(first.contentHeight >= page->joinUserView()->frame().bottom());

        // The same page reported twice more: nothing moves.
        for (int i = 0; i < 2; ++i) {
            web->loadHTMLStringBaseURL(kLongHtml);
            QTRY_VERIFY_WITH_TIMEOUT(!web->isLoading(), zt::kWebWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(web, QStringLiteral("少糖")), zt::kWebWaitMs);
            const Layout again = layoutOf(page);
            QCOMPARE(again.webHeight, first.webHeight);
            QCOMPARE(again.joinTop, first.joinTop);
            QCOMPARE(again.contentHeight, first.contentHeight);
        }

        // A longer document grows the page by the difference.
        web->loadHTMLStringBaseURL(kLongHtml + QStringLiteral("<h3>第四步</h3><p>睡前两小时不再进食。</p>"));
        QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(web, QStringLiteral("睡前两小时")), zt::kWebWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(settled() && web->contentHeight() > first.webHeight, zt::kWebWaitMs);
        const Layout longer = layoutOf(page);
        const qreal grow = longer.webHeight - first.webHeight;
        QCOMPARE(longer.joinTop, first.joinTop + grow);
        QCOMPARE(longer.contentHeight, first.contentHeight + grow);

        // A picture that comes late: the page waits for it (the app's own
        // HTML runs no script, so no picture of it loads lazily), and the
        // height it ends with has the picture in.
        const QByteArray png = zt::pngBytes(64, 120, Qt::darkCyan);
        m_server->route("GET", "/late.png", zt::Reply::text(png, 200, "image/png").heldUntilRelease());
        web->loadHTMLStringBaseURL(kLongHtml + QStringLiteral("<img src=\"/late.png\">"), m_server->baseUrl());
        const auto viewState = [web] {
            return QStringLiteral("loading %1, error %2, no answer %3, process %4, text %5")
                .arg(web->isLoading())
                .arg(web->isShowingError())
                .arg(web->isShowingNoAnswer())
                .arg(web->renderProcessPid())
                .arg(zt::webText(web).left(40));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(m_server->requestCount("/late.png") == 1, qPrintable(viewState()), zt::kWebWaitMs);
        QVERIFY(web->isLoading());
        m_server->release();
        QTRY_VERIFY_WITH_TIMEOUT(settled() && web->contentHeight() >= first.webHeight + 120, zt::kWebWaitMs);
        const Layout after = layoutOf(page);
        const qreal added = after.webHeight - first.webHeight;
        QCOMPARE(after.joinTop, first.joinTop + added);
        QCOMPARE(after.contentHeight, first.contentHeight + added);
    }

    // A 28-day cycle with a 5-day period: the phases start on days 0, 5, 12
    // and 21.
    void phaseLinesArePlainChinese_data()
    {
        QTest::addColumn<int>("daysSince");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        using K = MenstrualPhase::Kind;
        QTest::newRow("period") << 0 << int(K::Period) << "您处于生理期(1/5天)";
        QTest::newRow("golden") << 5 << int(K::Golden) << "您处于减肥黄金期(1/7天)";
        QTest::newRow("calm") << 12 << int(K::Calm) << "您处于减肥平淡期(1/9天)";
        QTest::newRow("oedema first day") << 21 << int(K::Oedema) << "您处于减肥水肿期(1/7天)";
        QTest::newRow("oedema last day") << 27 << int(K::Oedema) << "您处于减肥水肿期(7/7天)";
    }
    void phaseLinesArePlainChinese()
    {
        QFETCH(int, daysSince);
        QFETCH(int, kind);
        QFETCH(QString, line);
        const QDate today(2015, 3, 4);
        const std::optional<MenstrualPhase> phase = MenstrualPhase::compute(
            today.addDays(-daysSince).toString("yyyy-MM-dd"), QStringLiteral("28天"), QStringLiteral("5天"), today);
        QVERIFY(phase);
        QCOMPARE(int(phase->kind), kind);
        QCOMPARE(phase->line(), line);
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        QVERIFY2(!phase->advice().contains(latin), qPrintable(phase->advice()));
        QVERIFY(!phase->advice().isEmpty());
        if (phase->kind == MenstrualPhase::Kind::Oedema)
            QCOMPARE(phase->advice(), QString("水肿期体重可能会增加，请不用担心，使用一些排水消肿的方法吧！"));
    }
};
ZELVARA_TEST(PlanGapsTest)

#include "tst_PlanGaps.moc"
