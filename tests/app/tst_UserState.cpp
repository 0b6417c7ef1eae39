/*
 * Tests the user state on its way from the server to the store and back, and the clearing of red
 * point notices. The first class reads through a fake server and hands the "Content" to
 * CurrentUser, which writes it to SaveData as text and keeps a parsed copy for its readers. The
 * second class needs no server and checks the rules of CurrentUser for state, ticket and logout.
 * Settings and the parsed copy outlive a single test, so each init clears what its tests depend
 * on. CurrentUser::reload() stands for a restart of the app: it makes the stored text count again.
 */
#include "TestRegistry.h"

#include "FakeServer.h"
#include "FakeServices.h"

#include "app/records/RedPointNotice.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/records/UserState.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject envelope(bool result, const QJsonValue &content)
{
    return {{"Result", result}, {"Content", content}};
}

} // namespace

class UserStateServerTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        SaveData::removeValueFromSettingWithName(SaveData::kUserState);
        // Removing the stored text is not enough, because CurrentUser goes on giving out its
        // parsed copy until it is told to reload.
        CurrentUser::reload();
        m_server = zt::FakeServices::serve();
        m_content = zt::jsonFixtureValue("userstate_content.json").toObject();
        // An empty fixture would make the comparisons with m_content below meaningless, so the
        // test stops here.
        QVERIFY(!m_content.isEmpty());
    }
    void cleanup()
    {
        zt::FakeServices::reset();
        m_server.reset();
    }

    void readsAndStoresTheContent()
    {
        m_server->json("GET", "/api/Mobile_ReadUserInfo", envelope(true, m_content));
        // The ticket has to be stored before the read, as it is expected in the Authorization
        // header of that request.
        SaveData::setValueToSettingWithName(SaveData::kTicket, "T");

        std::optional<QJsonObject> got;
        // Starts as a real error, so that the check for no error holds only if the callback has
        // replaced it.
        net::Error error(QStringLiteral("unset"), 0);
        UserState::getJsonWithParameters({{"deviceToken", ""}}, nullptr,
                                         [&](const std::optional<QJsonObject> &content, const net::Error &e) {
                                             got = content;
                                             error = e;
                                         });
        QTRY_VERIFY(got.has_value());
        QVERIFY(!error);
        QCOMPARE(*got, m_content);

        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        // The token is empty but must still be sent: the item has to be there, with an empty
        // value.
        QVERIFY(request.hasQueryItem("deviceToken"));
        QCOMPARE(request.queryValue("deviceToken"), QString());
        QCOMPARE(request.header("Authorization"), QByteArray("T"));

        // Stored as the text of "Content" (not the envelope), parsing back equal.
        CurrentUser::setStateContent(*got);
        const QString text = SaveData::getValueFromSettingWithName(SaveData::kUserState).toString();
        QCOMPARE(QJsonDocument::fromJson(text.toUtf8()).object(), m_content);

        // A restart reads the same state back from the store.
        CurrentUser::reload();
        const std::shared_ptr<const UserState> stored = CurrentUser::state();
        QVERIFY(stored);
        QCOMPARE(stored->userInfo().userBase().username(), QStringLiteral("小美"));
        QCOMPARE(stored->clocks().size(), 2);
    }

    // The other read gives a built UserState instead of raw JSON, so one nested value from the
    // fixture, 88, is enough to show that the content was parsed. The error is left out on
    // purpose; after a failure the wait for a state would time out.
    void builtState()
    {
        m_server->json("GET", "/api/Mobile_ReadUserInfo", envelope(true, m_content));
        std::optional<UserState> got;
        UserState::getWithParameters({}, nullptr,
                                     [&](const std::optional<UserState> &state, const net::Error &) { got = state; });
        QTRY_VERIFY(got.has_value());
        QCOMPARE(got->userFitnessWay().userFitnessWayId(), 88);
    }

    void refusedRead()
    {
        m_server->json("GET", "/api/Mobile_ReadUserInfo",
                       envelope(false, QJsonObject{{"ErrorMessage", "登录已过期"}, {"ErrorType", 1}}));
        bool called = false;
        // Starts as an object that is present but empty, so that an empty optional afterwards can
        // only come from the callback.
        std::optional<QJsonObject> got = QJsonObject();
        net::Error error;
        UserState::getJsonWithParameters({}, nullptr,
                                         [&](const std::optional<QJsonObject> &content, const net::Error &e) {
                                             called = true;
                                             got = content;
                                             error = e;
                                         });
        QTRY_VERIFY(called);
        QVERIFY(!got);
        QCOMPARE(error.code, 1000);
        QCOMPARE(error.userInfo.value("ErrorType").toInt(), 1);
        QCOMPARE(error.userInfo.value("ErrorMessage").toString(), QStringLiteral("登录已过期"));
    }

    // Three cases in a row: no stored text and text that is not valid JSON both give no state,
    // while an empty JSON object does count as one.
    void nothingStored()
    {
        QVERIFY(!CurrentUser::state());
        SaveData::setValueToSettingWithName(SaveData::kUserState, QStringLiteral("{broken"));
        CurrentUser::reload();
        QVERIFY(!CurrentUser::state());
        CurrentUser::setStateContent(QJsonObject{});
        QVERIFY(CurrentUser::state());
    }

    void redPointNoticeIsCleared()
    {
        m_server->json("POST", "/api/Mobile_RedPointNotice", envelope(true, QJsonValue()));
        bool called = false;
        // Begins as an error so that the success below has to overwrite it.
        net::Error error(QStringLiteral("unset"), 0);
        RedPointNotice::removeNoticeWithParameters({{"Names", "Pelmor"}}, nullptr, [&](const net::Error &e) {
            called = true;
            error = e;
        });
        QTRY_VERIFY(called);
        QVERIFY(!error);
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.formItems, (QList<QPair<QString, QString>>{{"Names", "Pelmor"}}));

        // Answers the same path anew, this time with a refusal. The flag must go back to false
        // first, or the wait after the second call would end at once on the result of the first.
        m_server->json("POST", "/api/Mobile_RedPointNotice", envelope(false, QJsonObject{{"ErrorMessage", "x"}}));
        called = false;
        RedPointNotice::removeNoticeWithParameters({{"Names", "Dorvik"}}, nullptr, [&](const net::Error &e) {
            called = true;
            error = e;
        });
        QTRY_VERIFY(called);
        QCOMPARE(error.userInfo.value("ErrorMessage").toString(), QStringLiteral("x"));
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
    QJsonObject m_content;
};
ZELVARA_TEST(UserStateServerTest)

// The one owner of the user state and of the ticket.
class CurrentUserTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        CurrentUser::logout();
        // Set after the logout, as the value that has to survive the later one in
        // logoutForgetsTheUserAndKeepsTheRest.
        SaveData::setValueToSettingWithName(SaveData::kDeviceToken, QStringLiteral("ab12"));
    }

    void theStateIsParsedOnceAndSurvivesARestart()
    {
        CurrentUser::setStateContent(QJsonObject{{"UserInfo", QJsonObject{{"Id", 7}}}});
        const std::shared_ptr<const UserState> first = CurrentUser::state();
        QVERIFY(first);
        QCOMPARE(first->userInfo().thisId(), 7);
        // Readers share the parsed state; the stored text is not read again.
        SaveData::setValueToSettingWithName(SaveData::kUserState, QStringLiteral("{broken"));
        // Compares the two shared pointers, not their contents: readers must get the very same
        // object even though the stored text is now broken.
        QCOMPARE(CurrentUser::state(), first);

        // Setting a new state also replaces the broken text, so the reload finds user 8 and not a
        // failed parse.
        CurrentUser::setStateContent(QJsonObject{{"UserInfo", QJsonObject{{"Id", 8}}}});
        CurrentUser::reload();
        QCOMPARE(CurrentUser::state()->userInfo().thisId(), 8);
    }

    void anEmptyTicketIsNeverStored()
    {
        QVERIFY(!CurrentUser::setTicket(QString()));
        QVERIFY(!SaveData::hasValue(SaveData::kTicket));
        QVERIFY(!CurrentUser::hasTicket());

        QVERIFY(CurrentUser::setTicket(QStringLiteral("t-1")));
        // Refusing an empty ticket must also leave the one already held untouched: "t-1" is still
        // there afterwards. Removing a ticket takes clearTicket().
        QVERIFY(!CurrentUser::setTicket(QString()));
        QCOMPARE(CurrentUser::ticket(), QStringLiteral("t-1"));
        CurrentUser::clearTicket();
        QVERIFY(!SaveData::hasValue(SaveData::kTicket));
    }

    void logoutForgetsTheUserAndKeepsTheRest()
    {
        CurrentUser::setTicket(QStringLiteral("t-1"));
        SaveData::setValueToSettingWithName(SaveData::kUserId, 7);
        // Even an empty object counts as a state, so the check after the logout has something to
        // lose.
        CurrentUser::setStateContent(QJsonObject{});
        CurrentUser::logout();
        QVERIFY(!CurrentUser::hasTicket());
        QVERIFY(!CurrentUser::state());
        // Goes through the list that SaveData itself gives, so a key added there is covered here
        // too; the message names the key that was left behind.
        for (const QString &key : SaveData::logoutKeys())
            QVERIFY2(!SaveData::hasValue(key), qPrintable(key));
        QCOMPARE(SaveData::stringValue(SaveData::kDeviceToken), QStringLiteral("ab12"));
    }
};
ZELVARA_TEST(CurrentUserTest)

#include "tst_UserState.moc"
