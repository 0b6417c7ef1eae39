// The task page's HTML block sized by its measured height however often the
// web view reports a load, and the phase card's lines in plain Chinese.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/MenstrualPhase.h"
#include "plans/RenwuShowViewController.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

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
        QTRY_VERIFY(page->joinUserView() && !page->joinUserView()->isHidden());
        ui::WebView *web = page->detailsWebView();
        QVERIFY(web);
        QTRY_VERIFY(!web->isLoading());

        const Layout first = layoutOf(page);
        QVERIFY(web->contentHeight() > 50);
        QCOMPARE(first.webHeight, web->contentHeight());
        QVERIFY(first.joinTop >= web->frame().bottom());
        QVERIFY(first.contentHeight >= page->joinUserView()->frame().bottom());

        // The same page reported twice more: nothing moves.
        for (int i = 0; i < 2; ++i) {
            web->loadHTMLStringBaseURL(kLongHtml);
            QTRY_VERIFY(!web->isLoading());
            const Layout again = layoutOf(page);
            QCOMPARE(again.webHeight, first.webHeight);
            QCOMPARE(again.joinTop, first.joinTop);
            QCOMPARE(again.contentHeight, first.contentHeight);
        }

        // A shorter document shrinks the page by the difference.
        web->loadHTMLStringBaseURL(QStringLiteral("<p>一杯温水</p>"));
        QTRY_VERIFY(!web->isLoading());
        const Layout shorter = layoutOf(page);
        QCOMPARE(shorter.webHeight, web->contentHeight());
        const qreal shrink = first.webHeight - shorter.webHeight;
        QVERIFY(shrink > 0);
        QCOMPARE(shorter.joinTop, first.joinTop - shrink);
        QCOMPARE(shorter.contentHeight, first.contentHeight - shrink);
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
