/*
 * Checks how the account calls of UserAccount turn into requests and how the replies come back,
 * against a fake server that is new for each test. A test first sets the reply for a method and
 * path, then makes the call, waits for the callback to fill its local variables, and last inspects
 * the request the server recorded. Replies share one envelope of "Result" and "Content", and a
 * false "Result" must reach the callback as an error with code 1000. Reading uses GET, binding a
 * social account sends a POST form, and unbinding sends a DELETE with a query.
 */
#include "TestRegistry.h"

#include "FakeServer.h"
#include "FakeServices.h"

#include "app/records/UserAccount.h"

#include <QJsonArray>
#include <QTest>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// With result true the content is the payload; with false it carries the error details, such as
// "ErrorMessage".
QJsonObject envelope(bool result, const QJsonValue &content)
{
    return {{"Result", result}, {"Content", content}};
}

} // namespace

class UserAccountTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_server = zt::FakeServices::serve(); }
    void cleanup()
    {
        zt::FakeServices::reset();
        m_server.reset();
    }

    void readsTheAccount()
    {
        m_server->json(
            "GET", "/api/Mobile_SocialLogin",
            envelope(true,
                     QJsonObject{{"IsPassword", true},
                                 {"IsEmail", false},
                                 {"Username", "小美"},
                                 {"Socials", QJsonArray{QJsonObject{{"UsId", "u1"}, {"PlatformName", "sina"}}}}}));
        std::optional<UserAccount> account;
        UserAccount::getWithParameters({}, nullptr, [&](const std::optional<UserAccount> &a, const net::Error &e) {
            // A failed QVERIFY in here leaves only the lambda, not the test. The account then
            // stays empty, so the wait below fails as well.
            QVERIFY(!e);
            account = a;
        });
        QTRY_VERIFY(account.has_value());
        QVERIFY(account->isPassword());
        QCOMPARE(account->socials().size(), 1);
        QCOMPARE(account->socials().at(0).platformName(), QStringLiteral("sina"));
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        // Empty parameters must add no query string at all.
        QVERIFY(request.rawQuery.isEmpty());
    }

    void refusedAccountRead()
    {
        m_server->json("GET", "/api/Mobile_SocialLogin", envelope(false, QJsonObject{{"ErrorMessage", "x"}}));
        bool called = false;
        // Starts out filled, so finding it empty at the end proves that the callback passed no
        // account.
        std::optional<UserAccount> account = UserAccount();
        UserAccount::getWithParameters({}, nullptr, [&](const std::optional<UserAccount> &a, const net::Error &e) {
            called = true;
            account = a;
            QCOMPARE(e.code, 1000);
        });
        QTRY_VERIFY(called);
        QVERIFY(!account);
    }

    void bindingSendsAFormBody()
    {
        // A null "Content" is enough for a success here, since the callback gets nothing but the
        // error.
        m_server->json("POST", "/api/Mobile_SocialLogin", envelope(true, QJsonValue()));
        bool called = false;
        UserAccount::addSocialWithParameters({{"UsId", "1234567"}, {"PlatformName", "qq"}}, nullptr,
                                             [&](const net::Error &e) {
                                                 QVERIFY(!e);
                                                 called = true;
                                             });
        QTRY_VERIFY(called);
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/api/Mobile_SocialLogin"));
        QVERIFY(request.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
        // The items are expected in key order, PlatformName before UsId, although the call names
        // UsId first. They must be in the body alone, so the query is checked to be empty.
        QCOMPARE(request.formItems, (Pairs{{"PlatformName", "qq"}, {"UsId", "1234567"}}));
        QVERIFY(request.queryItems.isEmpty());
    }

    void unbindingSendsAQuery()
    {
        // One refused reply serves two checks: the parameters travel in the query and not in a
        // body, and the refusal arrives as an error.
        m_server->json("DELETE", "/api/Mobile_SocialLogin",
                       envelope(false, QJsonObject{{"ErrorMessage", "未绑定"}, {"ErrorType", 0}}));
        net::Error error;
        bool called = false;
        UserAccount::deleteSocialWithParameters({{"usid", "oX_1"}, {"platformname", "wxsession"}}, nullptr,
                                                [&](const net::Error &e) {
                                                    error = e;
                                                    called = true;
                                                });
        QTRY_VERIFY(called);
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("DELETE"));
        QCOMPARE(request.queryItems, (Pairs{{"platformname", "wxsession"}, {"usid", "oX_1"}}));
        QVERIFY(request.formItems.isEmpty());
        // Compares the whole error: a general text, code 1000, and the reply's "Content" kept as
        // it came, so a caller can still read the server's own message and ErrorType.
        QCOMPARE(error, net::Error("操作不成功", 1000, {{"ErrorMessage", "未绑定"}, {"ErrorType", 0}}));
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};
ZELVARA_TEST(UserAccountTest)

#include "tst_UserAccount.moc"
