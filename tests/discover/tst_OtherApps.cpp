/*
 * Runs the recommended apps screen against a fake server with one page of four apps, to check when
 * the table asks for a further page and which addresses the download buttons open. The server
 * answers page 1 with the apps and any other page with an empty list, which ends the paging.
 * Scrolling is done by setting the table's offset, and each check that nothing was requested first
 * waits for the client to come to rest. Opened addresses are read from the shared application
 * object.
 */
#include "Settle.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "discover/OtherAppTableViewCell.h"
#include "discover/OtherAppViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/Mobile_OtherApp");

QJsonObject app(int id, const QString &title, const QString &url)
{
    return {{"Id", id},
            {"Title", title},
            {"Summary", "每天记录饮食和运动"},
            {"Url", url},
            {"ClickNum", 12},
            {"Image", QJsonValue::Null},
            {"Datetime", "2015-05-01T10:00:00"},
            {"From", 1}};
}

// One address for each case of the download test: https and http, which may be opened, then
// itms-apps and file, which may not. Four rows also keep the list short, as the paging test needs.
const QJsonArray kApps = {
    app(501, "轻食日记", "https://apps.example.com/app/501"), app(502, "跑步伙伴", "http://apps.example.com/app/502"),
    app(503, "睡眠助手", "itms-apps://apps.example.com/app/503"), app(504, "本地文件", "file:///etc/passwd")};

// Gives null when the table has no such cell for the row. The callers use the result unchecked, so
// ask only for rows that are on screen.
OtherAppTableViewCell *cellAt(OtherAppViewController *screen, int row)
{
    return qobject_cast<OtherAppTableViewCell *>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0)));
}

// Rests the table `past` points beyond the end of what it shows (the
// table's own height when the list is shorter).
void scrollPast(ui::TableView *table, qreal past)
{
    // Starting from the top makes each call a real move of the offset, wherever the last call left
    // it.
    table->setContentOffset(QPointF(0, 0));
    // A short list counts as being as high as the table. With content 280 high in a table of 500,
    // end is 500, and past = 21 gives an offset of 500 + 21 - 500 = 21.
    const qreal end = std::max(table->frame().height(), table->contentSize().height());
    table->setContentOffset(QPointF(0, end + past - table->bounds().height()));
}

} // namespace

// The recommended apps: a short list pages only when dragged past the
// threshold, and "下载" opens only web addresses.
class OtherAppsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        basescreen::resetStage();
        m_server = zt::FakeServices::serve();
        m_server->route("GET", kPath, [](const zt::RecordedRequest &r) {
            const bool first = r.queryValue("page") == QLatin1String("1");
            return zt::Reply::json(basescreen::ok(QJsonObject{{"OtherApps", first ? kApps : QJsonArray{}}}));
        });
    }
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void shortListPagesPastTheThresholdOnly()
    {
        auto *screen = new OtherAppViewController;
        screen->setTitle(OtherAppViewController::kTitle);
        basescreen::Stage stage(screen);
        QTRY_COMPARE(screen->list().dataList().size(), 4);
        // Compares the whole query, so the first request may carry the page number and nothing
        // else.
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"page", "1"}}));
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 4);
        QCOMPARE(screen->tableView()->rectForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(1, 0)).height(),
                 70.0);
        QCOMPARE(cellAt(screen, 0)->titleLabel()->text(), QStringLiteral("轻食日记"));
        QCOMPARE(cellAt(screen, 0)->downButton()->titleForState(0), QStringLiteral("下载"));
        zt::shoot(&stage.window, "recommended_apps");

        // Exactly 20 points past the table's own height asks nothing.
        scrollPast(screen->tableView(), 20);
        QVERIFY(discovertest::settled(AFAppDotNetAPIClient::sharedClient()));
        QCOMPARE(m_server->requestCount(kPath), 1);
        // One point more than the distance that asked for nothing: the threshold itself is not
        // enough, it has to be passed.
        scrollPast(screen->tableView(), 21);
        QTRY_COMPARE(m_server->requestCount(kPath), 2);
        QCOMPARE(m_server->lastRequest().queryValue("page"), QStringLiteral("2"));
        // The empty second page marks the end of the list. The four rows stay, and the view for an
        // empty list must not appear over them.
        QTRY_VERIFY(screen->list().isPageOver());
        QCOMPARE(screen->list().dataList().size(), 4);
        QVERIFY(!screen->noDataTipsView());
        // Well past the threshold, yet no third request: once the last page is known, dragging
        // asks for nothing more.
        scrollPast(screen->tableView(), 40);
        QVERIFY(discovertest::settled(AFAppDotNetAPIClient::sharedClient()));
        QCOMPARE(m_server->requestCount(kPath), 2);
    }

    void downloadOpensOnlyWebAddresses()
    {
        auto *screen = new OtherAppViewController;
        basescreen::Stage stage(screen);
        QTRY_COMPARE(screen->list().dataList().size(), 4);
        ui::Application *application = ui::Application::sharedApplication();
        // The list of opened addresses belongs to the shared application, so entries from earlier
        // tests have to go first.
        application->clearOpenedURLs();

        // A tap on the row itself opens nothing.
        screen->tableView()->delegate()->tableViewDidSelectRowAtIndexPath(
            screen->tableView(), ui::IndexPath::indexPathForRowInSection(0, 0));
        QVERIFY(application->openedURLs().isEmpty());

        for (int row = 0; row < 4; ++row)
            cellAt(screen, row)->downButton()->sendActionsForTouchUpInside();
        // All four buttons were pressed, but only the first two rows show up, in the order of the
        // taps; the itms-apps and file addresses are left out.
        QCOMPARE(application->openedURLs(),
                 (QList<QUrl>{QUrl("https://apps.example.com/app/501"), QUrl("http://apps.example.com/app/502")}));
    }
};

ZELVARA_TEST(OtherAppsTest)
#include "tst_OtherApps.moc"
