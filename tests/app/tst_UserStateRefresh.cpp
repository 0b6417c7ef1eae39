/*
 * Tests the refresh of the user state that a screen starts with updateLatestUserStateWithBlock.
 * Each test puts a SampleScreen on a stage, starts the refresh against a fake server and waits for
 * the block or for its traces. On success the reply is stored, the reminders are rebuilt from it,
 * the tabs are marked for a refresh and the block gets true; on failure an alert shows, the old
 * state stays and the block gets false. Without a ticket nothing happens at all. The ticket, the
 * stored state and the reminder database are shared by the whole app, so every test starts with
 * resetStage().
 */
#include "TestRegistry.h"
#include "app/store/CurrentUser.h"
#include "tst_BaseScreenHelpers.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/store/ClockFunction.h"
#include "app/util/Json.h"
#include "platform/sys/LocalNotification.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressHud.h"

#include <QTest>

using basescreen::SampleScreen;
using basescreen::Stage;

namespace {

const QString kPath = QStringLiteral("/api/Mobile_ReadUserInfo");

// Reads the names straight from the local database in order of id, so the tests see what was
// really written. A query that gives no result counts as no reminders.
QStringList reminderTexts()
{
    QStringList texts;
    if (auto rows = ClockFunction::connectDatabase()->querryTable("select * from localclocks order by id"))
        for (const auto &row : *rows)
            texts << row.value("clockname").toString();
    return texts;
}

} // namespace

// The user-state refresh every screen can start.
class UserStateRefreshTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        basescreen::resetStage();
        m_server = zt::FakeServices::serve();
        // Differs from the state that userStateContent() gives by default, so the tests can tell a
        // new state from an old one; 2048 is the user id that the rebuild is later expected to
        // report.
        m_fresh = basescreen::userStateContent({0, 0, 1, 0, 0, 0, 0, 0}, 2, {"Pelmor"}, QJsonValue::Null, 2048);
        m_server->json("GET", kPath, basescreen::ok(m_fresh));
    }
    void cleanup() { m_server.reset(); }

    void withoutATicketNothingIsSentAndTheBlockNeverRuns()
    {
        // There is a state but no ticket, so it is the missing ticket alone that has to stop the
        // request.
        CurrentUser::setStateContent(basescreen::userStateContent());
        auto *root = new SampleScreen;
        Stage stage(root);
        int calls = 0;
        root->updateLatestUserStateWithBlock([&](bool) { ++calls; });
        // Looks at both the waiting and the running requests right after the call, so a request
        // that was merely put off would be noticed too.
        QCOMPARE(AFAppDotNetAPIClient::sharedClient()->queuedCount(), 0);
        QCOMPARE(AFAppDotNetAPIClient::sharedClient()->runningCount(), 0);
        QVERIFY(!root->HUD()->isShowing());

        // A request sent afterwards is the only one the server sees.
        SaveData::setValueToSettingWithName(SaveData::kTicket, "ticket-abc");
        root->updateLatestUserStateWithBlock([&](bool) { ++calls; });
        QTRY_COMPARE(calls, 1);
        QCOMPARE(m_server->requestCount(), 1);
    }

    void theDeviceTokenTravelsEmptyWhenNoneIsStored_data()
    {
        QTest::addColumn<QString>("stored"); // "" = none
        QTest::newRow("none") << QString();
        QTest::newRow("stored") << QString("8f3a0c11d2e4");
    }

    void theDeviceTokenTravelsEmptyWhenNoneIsStored()
    {
        QFETCH(QString, stored);
        basescreen::logIn();
        // For "none" the key is not written at all, which is a different case from storing an
        // empty text. Both rows can still share the comparison below, since the request must carry
        // an empty value then.
        if (!stored.isEmpty())
            SaveData::setValueToSettingWithName(SaveData::kDeviceToken, stored);
        auto *root = new SampleScreen;
        root->rebuildsReminders = false;
        Stage stage(root);
        bool done = false;
        root->updateLatestUserStateWithBlock([&](bool) { done = true; });
        QTRY_VERIFY(done);
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, kPath);
        QVERIFY(request.hasQueryItem("deviceToken"));
        QCOMPARE(request.queryValue("deviceToken"), stored);
        QCOMPARE(request.header("Authorization"), QByteArray("ticket-abc"));
    }

    void successStoresTheStateMarksTheTabsAndRebuildsTheReminders()
    {
        basescreen::logIn(basescreen::userStateContent());
        auto *root = new SampleScreen;
        Stage stage(root);
        const int before = root->userState()->userInfo().thisId();

        QList<bool> results;
        bool hudDuringRequest = false;
        root->updateLatestUserStateWithBlock([&](bool ok) { results << ok; });
        // Read straight after the call, before the event loop has had a chance to deliver the
        // reply, so this is the state during the request. It is checked only once the result is
        // in.
        hudDuringRequest = root->HUD()->isShowing();
        // A list rather than a flag: the block must have run exactly once, and with true.
        QTRY_COMPARE(results, QList<bool>{true});
        QVERIFY(hudDuringRequest);
        QVERIFY(!root->HUD()->isShowing());

        // The stored text is the reply's "Content".
        bool parsed = false;
        QCOMPARE(Json::objectFromText(SaveData::stringValue(SaveData::kUserState), &parsed), m_fresh);
        QVERIFY(parsed);
        // Written before the reminders were rebuilt, from the same state.
        QCOMPARE(root->storedTextAtRebuild.size(), 1);
        QCOMPARE(Json::objectFromText(root->storedTextAtRebuild.first()), m_fresh);
        QCOMPARE(root->rebuiltUserIds, QList<int>{2048});
        QCOMPARE(reminderTexts(), QStringList{"吃早餐"});
        QVERIFY(!ui::Application::sharedApplication()->scheduledLocalNotifications().isEmpty());

        for (int tab = 0; tab < 5; ++tab)
            QVERIFY(SaveData::getTabbarRefreshWithInt(tab));
        // The screen's own state waits for its next appearance.
        QCOMPARE(root->userState()->userInfo().thisId(), before);
    }

    void aFailureShowsTheErrorTellsTheBlockNoAndKeepsTheOldState_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("server error") << false;
    }

    void aFailureShowsTheErrorTellsTheBlockNoAndKeepsTheOldState()
    {
        QFETCH(bool, refused);
        // A refusal is a proper reply with "Result" false, while the other row is a page with
        // status 500 that holds no JSON. Both must end the same way apart from the alert.
        if (refused)
            m_server->json("GET", kPath, basescreen::refused({{"ErrorMessage", "请重新登录"}, {"ErrorType", 1}}));
        else
            m_server->html("GET", kPath, "<h1>oops</h1>", 500);
        const QJsonObject old = basescreen::userStateContent();
        basescreen::logIn(old);
        auto *root = new SampleScreen;
        Stage stage(root);

        QList<bool> results;
        root->updateLatestUserStateWithBlock([&](bool ok) { results << ok; });
        QTRY_COMPARE(results, QList<bool>{false});
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        ui::AlertView *alert = ui::AlertView::visibleAlerts().first();
        // A refusal shows the server's own message, and its alert carries the tag 80001; a server
        // error gets a general text and the tag 0.
        QCOMPARE(alert->message(), refused ? QString("请重新登录") : QString("服务器暂时无法响应，请稍后再试。"));
        QCOMPARE(alert->tag(), refused ? 80001 : 0);
        QVERIFY(!root->HUD()->isShowing());
        // None of the steps of a success may have been taken: the old text is still stored, no
        // reminders were rebuilt and the first tab is not marked.
        QCOMPARE(Json::objectFromText(SaveData::stringValue(SaveData::kUserState)), old);
        QVERIFY(root->storedTextAtRebuild.isEmpty());
        QVERIFY(!SaveData::getTabbarRefreshWithInt(0));
    }

    void aNullBlockIsAllowed()
    {
        basescreen::logIn();
        auto *root = new SampleScreen;
        root->rebuildsReminders = false;
        Stage stage(root);
        root->updateLatestUserStateWithBlock();
        // With no block to report the end, the id noted at the rebuild shows that the refresh ran
        // through. It is noted even though rebuildsReminders is off.
        QTRY_COMPARE(root->rebuiltUserIds, QList<int>{2048});
    }

    void aScreenPoppedDuringItsRefreshStillCompletes()
    {
        basescreen::logIn();
        auto *root = new SampleScreen;
        Stage stage(root);
        auto *child = new SampleScreen("删除计划");
        QPointer<SampleScreen> guard(child);
        stage.nav->pushViewController(child, false);

        // Holds back the reply, so that the pop surely falls between request and answer. Waiting
        // for the request to arrive first makes certain that it is already under way.
        m_server->hold();
        bool result = false;
        child->updateLatestUserStateWithBlock([&](bool ok) { result = ok; });
        QVERIFY(m_server->waitForRequests(1));
        stage.nav->popViewController(true);
        QTRY_COMPARE(stage.nav->topViewController(), root);
        // The screen has left the stack but must not be deleted yet, because its refresh is still
        // running.
        QVERIFY(guard);

        m_server->release();
        QTRY_VERIFY(result);
        QCOMPARE(Json::objectFromText(SaveData::stringValue(SaveData::kUserState)), m_fresh);
        QCOMPARE(reminderTexts(), QStringList{"吃早餐"});
        // Then the screen goes.
        QTRY_VERIFY(guard.isNull());
    }

    void aRefreshStartedJustBeforeThePopStillGoesOut()
    {
        basescreen::logIn();
        auto *root = new SampleScreen;
        Stage stage(root);
        auto *child = new SampleScreen("删除计划");
        stage.nav->pushViewController(child, false);
        bool result = false;
        child->updateLatestUserStateWithBlock([&](bool ok) { result = ok; });
        // No event loop runs between the start and this pop, so the request may not have left yet.
        // It must still be sent, once, and its block called.
        stage.nav->popViewController(false);
        QTRY_VERIFY(result);
        QCOMPARE(m_server->requestCount(kPath), 1);
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
    QJsonObject m_fresh;
};

ZELVARA_TEST(UserStateRefreshTest)
#include "tst_UserStateRefresh.moc"
