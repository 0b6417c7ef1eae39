/*
 * Exercises the app's API clients and the request convention on top of them against fake servers
 * run by the tests. A request goes out through ApiRequest and one of the shared clients, the fake
 * server records it and sends a prepared reply, and a callback hands back content or an error.
 * Failures fall into three kinds that the tests keep apart: the server refusing, a reply that
 * cannot be used, and a transport failure. Replies arrive through the event loop, so a test must
 * wait for its callback before its locals go. Settings, the ticket and the shared clients outlive
 * a test, which is why setup and cleanup put them back.
 */
#include "TestRegistry.h"

#include "FakeServer.h"
#include "FakeServices.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/AFAppDotNetAPIClientUrgent.h"
#include "app/server/AFAppDotNetAPIClientWithPelmor.h"
#include "app/server/ApiRequest.h"
#include "app/server/AppConfiguration.h"
#include "app/store/SaveData.h"
#include "app/server/StaticData.h"
#include "platform/sys/Config.h"
#include "platform/sys/Device.h"

#include <QJsonArray>
#include <QTest>

namespace {

// A small record for the typed calls, which are given it as their template argument and build it
// from a JSON object. An Id sent as text is read too: "2" gives 2 in the list test.
struct Item
{
    int id = 0;
    static Item initWithAttributes(const QJsonObject &o) { return {Json::intValue(o, "Id")}; }
};

// Builds the reply envelope of a success. Content may be of any JSON type, null included, which
// the tests of odd shapes use.
QJsonObject ok(const QJsonValue &content)
{
    return {{"Result", true}, {"Content", content}};
}

// Builds the envelope of a refusal, where Content carries the error's fields instead of data.
QJsonObject refused(const QJsonObject &content)
{
    return {{"Result", false}, {"Content", content}};
}

// The outcome of one request through the convention.
struct Outcome
{
    // Tells "no answer yet" from an answer without an error, since the other two fields look the
    // same in both cases.
    bool called = false;
    QJsonValue content;
    net::Error error;
};

// The callback writes through out, so the Outcome must live until the reply has come; callers wait
// for called before they return. Without a client the request goes through the main one.
void sendGet(const QString &path, Outcome *out, net::HttpClient *client = nullptr, QObject *context = nullptr)
{
    ApiRequest::send(
        ApiRequest::Method::Get, path, {}, context,
        [out](const QJsonValue &content, const net::Error &error) {
            out->called = true;
            out->content = content;
            out->error = error;
        },
        client);
}

} // namespace

// The three shared clients: headers, base addresses, the error object.
class ApiClientsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A ticket left in the store by an earlier test would add an Authorization header to
        // requests here.
        SaveData::removeValueFromSettingWithName(SaveData::kTicket);
        m_server = std::make_unique<zt::FakeServer>();
        // The services are pointed at the server's address next, so it has to be listening by now.
        // A failure here keeps the test itself from running.
        QVERIFY(m_server->isListening());
        zt::FakeServices::useServer(*m_server);
        m_server->json("*", "/api/Mobile_X", ok(QJsonObject{{"a", 1}}));
    }

    void cleanup()
    {
        // The services let go of the server's address while the server still exists.
        zt::FakeServices::reset();
        m_server.reset();
    }

    void sharedClientIsMadeOnce()
    {
        // Compares pointers: a second call must return the same object, not an equal one.
        AFAppDotNetAPIClient *client = AFAppDotNetAPIClient::sharedClient();
        QCOMPARE(AFAppDotNetAPIClient::sharedClient(), client);
        // Each test makes a new server, so a shared client kept from an earlier test would show up
        // here with the old address.
        QCOMPARE(client->baseUrl(), m_server->baseUrl());
        QCOMPARE(AFAppDotNetAPIClientUrgent::sharedClient(), AFAppDotNetAPIClientUrgent::sharedClient());
        QCOMPARE(AFAppDotNetAPIClientWithPelmor::sharedClient(), AFAppDotNetAPIClientWithPelmor::sharedClient());
    }

    void mainClientHeadersWithoutTicket()
    {
        Outcome out;
        sendGet("/api/Mobile_X", &out);
        // Runs the event loop until the flag is set and fails after a time limit. A plain QVERIFY
        // would look before the reply could arrive.
        QTRY_VERIFY(out.called);
        QVERIFY(!out.error);
        QCOMPARE(out.content.toObject().value("a").toInt(), 1);

        const zt::RecordedRequest request = m_server->lastRequest();
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.header("DeviceType"), StaticData::getDeviceType().toUtf8());
        QCOMPARE(request.header("SystemVersion"), StaticData::getSystemVersion().toUtf8());
        QCOMPARE(request.header("LocalVersion"), StaticData::getLocalVersion().toUtf8());
        // Without this, an empty version would equal an empty or missing header and the comparison
        // above would prove nothing.
        QVERIFY(!StaticData::getLocalVersion().isEmpty());
    }

    void ticketFollowsTheStore()
    {
        Outcome first;
        sendGet("/api/Mobile_X", &first);
        QTRY_VERIFY(first.called);
        QVERIFY(!m_server->lastRequest().hasHeader("Authorization"));

        // Stored after the client exists (a login): the very next request carries it.
        SaveData::setValueToSettingWithName(SaveData::kTicket, QStringLiteral("TICKET-1"));
        Outcome second;
        sendGet("/api/Mobile_X", &second);
        QTRY_VERIFY(second.called);
        // The shared client is not reset anywhere in this test, so the ticket has to be looked up
        // for each request rather than kept from when the client was made.
        QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("TICKET-1"));

        SaveData::setValueToSettingWithName(SaveData::kTicket, QStringLiteral("TICKET-2"));
        Outcome third;
        sendGet("/api/Mobile_X", &third);
        QTRY_VERIFY(third.called);
        // Replacing one ticket with another is checked as well, since a client that kept the first
        // ticket it saw would pass the step before.
        QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("TICKET-2"));

        // Logout: gone again, not sent empty.
        SaveData::removeValueFromSettingWithName(SaveData::kTicket);
        Outcome fourth;
        sendGet("/api/Mobile_X", &fourth);
        QTRY_VERIFY(fourth.called);
        QVERIFY(!m_server->lastRequest().hasHeader("Authorization"));
    }

    void deviceHeadersComeFromTheProfile()
    {
        sys::DeviceProfile profile;
        profile.model = QStringLiteral("iPad");
        profile.systemVersion = QStringLiteral("7.1");
        sys::Device::setProfile(profile);
        // The reset comes after the profile is set, so the next request is made by a client
        // created with the new device values.
        AFAppDotNetAPIClient::resetSharedClient();

        Outcome out;
        sendGet("/api/Mobile_X", &out);
        QTRY_VERIFY(out.called);
        QCOMPARE(m_server->lastRequest().header("DeviceType"), QByteArray("iPad"));
        QCOMPARE(m_server->lastRequest().header("SystemVersion"), QByteArray("7.1"));
        sys::Device::resetProfile();
    }

    void noticeAndShopSendNoAppHeaders()
    {
        // With a ticket in the store, a missing Authorization header below shows that these
        // clients leave it out, not that there was none to send.
        SaveData::setValueToSettingWithName(SaveData::kTicket, QStringLiteral("TICKET-1"));
        m_server->json("GET", "/api/notice", ok(QJsonObject{{"ErrorMessage", "维护中"}}));
        // This reply is a bare list without the Result envelope. The test waits for the callback
        // and reads the headers, and does not look at the outcome.
        m_server->json("GET", "/api/ZelvaraProduct", QJsonArray{});

        Outcome notice;
        sendGet("/api/notice", &notice, AFAppDotNetAPIClientUrgent::sharedClient());
        QTRY_VERIFY(notice.called);
        Outcome shop;
        sendGet("/api/ZelvaraProduct", &shop, AFAppDotNetAPIClientWithPelmor::sharedClient());
        QTRY_VERIFY(shop.called);

        // Makes sure the loop below has both requests to look at; over an empty list it would pass
        // without checking anything.
        QCOMPARE(m_server->requestCount(), 2);
        for (const zt::RecordedRequest &request : m_server->requests()) {
            for (const char *header : {"Authorization", "DeviceType", "SystemVersion", "LocalVersion"})
                QVERIFY2(!request.hasHeader(header), qPrintable(request.path + " has " + header));
        }
    }

    void errorWithAttributes_data()
    {
        QTest::addColumn<QJsonValue>("content");
        QTest::addColumn<QVariantMap>("userInfo");

        QTest::newRow("message and type") << QJsonValue(QJsonObject{{"ErrorMessage", "x"}, {"ErrorType", 1}})
                                          << QVariantMap{{"ErrorMessage", "x"}, {"ErrorType", 1}};
        QTest::newRow("empty") << QJsonValue(QJsonObject{}) << QVariantMap{};
        QTest::newRow("message only") << QJsonValue(QJsonObject{{"ErrorMessage", "请先登录"}})
                                      << QVariantMap{{"ErrorMessage", "请先登录"}};
        // A type sent as the text "1" must come out as the number 1.
        QTest::newRow("type as text") << QJsonValue(QJsonObject{{"ErrorType", "1"}}) << QVariantMap{{"ErrorType", 1}};
        // A JSON null must leave the key out of userInfo altogether, not add it with an empty
        // value.
        QTest::newRow("nulls stay absent")
            << QJsonValue(QJsonObject{{"ErrorMessage", QJsonValue()}, {"ErrorType", QJsonValue()}}) << QVariantMap{};
        // Content that is no object, or is missing, still makes a proper refusal; just its
        // userInfo is empty.
        QTest::newRow("content not an object") << QJsonValue("失败") << QVariantMap{};
        QTest::newRow("content missing") << QJsonValue(QJsonValue::Undefined) << QVariantMap{};
    }

    void errorWithAttributes()
    {
        QFETCH(QJsonValue, content);
        QFETCH(QVariantMap, userInfo);
        const net::Error error = AFAppDotNetAPIClient::errorWithAttributes(content);
        // Domain and code are the same for every row, whatever the content holds. Code that tells
        // refusals from other errors relies on this.
        QCOMPARE(error.domain, QStringLiteral("操作不成功"));
        QCOMPARE(error.code, 1000);
        QCOMPARE(error.userInfo, userInfo);
        QVERIFY(ApiRequest::isRefusal(error));
    }

    void refusedReplyReachesTheCaller()
    {
        // The same content as the first row of the error table, this time sent through a whole
        // request.
        m_server->json("POST", "/api/Mobile_Refuse", refused({{"ErrorMessage", "x"}, {"ErrorType", 1}}));
        net::Error got;
        bool called = false;
        ApiRequest::sendChange(ApiRequest::Method::Post, "/api/Mobile_Refuse", {{"a", "1"}}, nullptr,
                               [&](const net::Error &error) {
                                   called = true;
                                   got = error;
                               });
        QTRY_VERIFY(called);
        // The error type stays a number on its way from the reply to the caller.
        QCOMPARE(got, net::Error("操作不成功", 1000, {{"ErrorMessage", "x"}, {"ErrorType", 1}}));
    }

    void unacceptableRepliesAreNotTransportErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // The rows spoil different parts of the reply: the status, the content type or the body.
        // "500 json" has a readable body with Result true, so its status alone must make it an
        // error. "broken json" has a good status and type, but the text ends before the value.
        QTest::newRow("500 html") << 500 << QByteArray("text/html") << QByteArray("<h1>Server Error</h1>");
        QTest::newRow("200 html") << 200 << QByteArray("text/html") << QByteArray("<html></html>");
        QTest::newRow("500 json") << 500 << QByteArray("application/json") << QByteArray(R"({"Result":true})");
        QTest::newRow("broken json") << 200 << QByteArray("application/json") << QByteArray("{\"Result\":");
    }

    void unacceptableRepliesAreNotTransportErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        m_server->route("GET", "/api/Mobile_Bad", zt::Reply::text(body, status, contentType));
        Outcome out;
        sendGet("/api/Mobile_Bad", &out);
        QTRY_VERIFY(out.called);
        QVERIFY(out.error);
        // The server did answer, so this is not a transport error; it gave no readable refusal, so
        // it is not that either. Callers that treat the kinds differently need both checks to
        // hold.
        QVERIFY(out.error.domain != QStringLiteral("NSURLErrorDomain"));
        QVERIFY(!ApiRequest::isRefusal(out.error));
    }

    void transportFailurePassesThrough()
    {
        // The clients keep the address of a server that no longer listens, so the request fails
        // before there is any reply.
        m_server->stop();
        Outcome out;
        sendGet("/api/Mobile_X", &out);
        QTRY_VERIFY(out.called);
        QCOMPARE(out.error.domain, QStringLiteral("NSURLErrorDomain"));
    }

private:
    // Made new for each test and destroyed in cleanup, so routes and recorded requests do not
    // carry over.
    std::unique_ptr<zt::FakeServer> m_server;
};
ZELVARA_TEST(ApiClientsTest)

// The base addresses as configured.
class ApiConfigurationTest : public QObject
{
    Q_OBJECT
private slots:
    // The overrides are shared by the whole process; one left behind would change the addresses
    // later tests read.
    void cleanup() { sys::Config::clearOverrides(); }

    void builtInDefaultsPointAtTheLocalServer()
    {
        const QHash<QString, QString> defaults = AppConfiguration::builtInDefaults();
        QCOMPARE(defaults.value("API_BASE"), QStringLiteral("http://127.0.0.1:8631/"));
        QVERIFY(defaults.contains("INSTALL_TRACKING_BASE"));
        // Test runs set an address of their own; without it, the built-in one.
        const bool given = qEnvironmentVariableIsSet("ZELVARA_API_BASE");
        const QByteArray address = qgetenv("ZELVARA_API_BASE");
        qunsetenv("ZELVARA_API_BASE");
        QCOMPARE(AppConfiguration::apiBase(), QUrl("http://127.0.0.1:8631/"));
        if (given)
            qputenv("ZELVARA_API_BASE", address);
        // The settings are declared before the help text is searched for their names.
        AppConfiguration::declareAll();
        QVERIFY(sys::Config::helpText().contains("ZELVARA_API_BASE"));
        QVERIFY(sys::Config::helpText().contains("ZELVARA_WECHAT_APP_SECRET"));
    }

    void baseAddresses_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QUrl>("used");
        QTest::newRow("http") << "http://api.example.test/" << QUrl("http://api.example.test/");
        QTest::newRow("https") << "https://api.example.test:8443/" << QUrl("https://api.example.test:8443/");
        // The closing slash matters when a relative path is resolved: against ".../v2" the path
        // "x" replaces "v2", while against ".../v2/" it lands below it.
        QTest::newRow("slash added") << "https://api.example.test/v2" << QUrl("https://api.example.test/v2/");
        QTest::newRow("blanks") << "  http://h.test/  " << QUrl("http://h.test/");
        // An empty setting falls back to the default, unlike the two rows below, where a value is
        // set but unusable.
        QTest::newRow("empty: the built-in one") << "" << QUrl("http://127.0.0.1:8631/");
        // The start refuses these; read anyway, no address rather than the built-in one.
        QTest::newRow("not web") << "ftp://h.test/" << QUrl();
        QTest::newRow("garbage") << "not an address" << QUrl();
    }

    void baseAddresses()
    {
        QFETCH(QString, configured);
        QFETCH(QUrl, used);
        sys::Config::setOverride("SHOP_BASE", configured);
        // Has to come before the call that logs the warning. It also makes the warning required,
        // because Qt Test fails a test whose announced message does not appear.
        if (used.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SHOP_BASE is not an http or https address"));
        QCOMPARE(AppConfiguration::shopBase(), used);
    }
};
ZELVARA_TEST(ApiConfigurationTest)

// The request convention's result shapes.
class ApiRequestTest : public QObject
{
    Q_OBJECT
private slots:
    // A fresh server for each test, so the request counts below start at zero.
    void init() { m_server = zt::FakeServices::serve(); }
    void cleanup()
    {
        zt::FakeServices::reset();
        m_server.reset();
    }

    void listsFromContentOrAKey()
    {
        // The second Id is text on purpose; it must be read as the number 2 below.
        m_server->json("GET", "/api/Mobile_List", ok(QJsonArray{QJsonObject{{"Id", 1}}, QJsonObject{{"Id", "2"}}}));
        m_server->json("GET", "/api/Mobile_Keyed", ok(QJsonObject{{"Items", QJsonArray{QJsonObject{{"Id", 3}}}}}));
        m_server->json("GET", "/api/Mobile_Empty", ok(QJsonObject{}));

        // These start without a value, so an empty list delivered by a callback can be told from
        // no list at all.
        std::optional<QList<Item>> plain, keyed, missing;
        int calls = 0;
        ApiRequest::sendList<Item>(ApiRequest::Method::Get, "/api/Mobile_List", {{"page", 1}}, nullptr,
                                   [&](const std::optional<QList<Item>> &list, const net::Error &error) {
                                       // A failed check returns from the callback alone, before
                                       // the call is counted, so the wait below would then run
                                       // out.
                                       QVERIFY(!error);
                                       plain = list;
                                       ++calls;
                                   });
        ApiRequest::sendList<Item>(
            ApiRequest::Method::Get, "/api/Mobile_Keyed", {}, nullptr,
            [&](const std::optional<QList<Item>> &list, const net::Error &) {
                keyed = list;
                ++calls;
            },
            "Items");
        ApiRequest::sendList<Item>(
            ApiRequest::Method::Get, "/api/Mobile_Empty", {}, nullptr,
            [&](const std::optional<QList<Item>> &list, const net::Error &) {
                missing = list;
                ++calls;
            },
            "Items");
        // The three replies may come in any order, so the test waits for their number and not for
        // a certain one.
        QTRY_COMPARE(calls, 3);
        QVERIFY(plain && plain->size() == 2);
        QCOMPARE(plain->at(1).id, 2);
        QVERIFY(keyed && keyed->size() == 1 && keyed->at(0).id == 3);
        // A key missing from the content gives an empty list and not "no list".
        QVERIFY(missing && missing->isEmpty());
        // The number 1 given as a parameter travels as text in the query of a GET.
        QCOMPARE(m_server->requests("/api/Mobile_List").at(0).queryValue("page"), QStringLiteral("1"));
    }

    void listFailures()
    {
        m_server->json("GET", "/api/Mobile_Refused", refused({{"ErrorMessage", "no"}}));
        // Starts with one item in it, so the missing list checked below must have been put there
        // by the callback.
        std::optional<QList<Item>> onRefusal = QList<Item>{Item{}};
        net::Error refusal;
        bool refusedCalled = false;
        ApiRequest::sendList<Item>(ApiRequest::Method::Get, "/api/Mobile_Refused", {}, nullptr,
                                   [&](const std::optional<QList<Item>> &list, const net::Error &error) {
                                       onRefusal = list;
                                       refusal = error;
                                       refusedCalled = true;
                                   });
        QTRY_VERIFY(refusedCalled);
        QVERIFY(!onRefusal); // a refusal gives no list
        QCOMPARE(refusal.code, 1000);

        // From here on requests meet no server. The refusal above needed one, so the order of the
        // two halves matters.
        m_server->stop();
        std::optional<QList<Item>> empty, none;
        int calls = 0;
        ApiRequest::sendList<Item>(ApiRequest::Method::Get, "/api/Mobile_List", {}, nullptr,
                                   [&](const std::optional<QList<Item>> &list, const net::Error &error) {
                                       QCOMPARE(error.domain, QStringLiteral("NSURLErrorDomain"));
                                       empty = list;
                                       ++calls;
                                   });
        // The same failing call with the other choice for transport failures: no list instead of
        // an empty one. The {} in the key's place means that no key is used.
        ApiRequest::sendList<Item>(
            ApiRequest::Method::Get, "/api/Mobile_List", {}, nullptr,
            [&](const std::optional<QList<Item>> &list, const net::Error &) {
                none = list;
                ++calls;
            },
            {}, ApiRequest::OnTransportFailure::NoList);
        // none starts without a value, which is also what is expected of it, so its check has
        // meaning just because both callbacks are known to have run.
        QTRY_COMPARE(calls, 2);
        QVERIFY(empty && empty->isEmpty());
        QVERIFY(!none);
    }

    void recordsAndChanges()
    {
        // One reply serves two reads: the whole content gives Id 7, and the object at "Inner"
        // gives Id 8.
        m_server->json("GET", "/api/Mobile_One", ok(QJsonObject{{"Id", 7}, {"Inner", QJsonObject{{"Id", 8}}}}));
        // A change needs no content, so null is a success here, while the same null is a fault for
        // a record.
        m_server->json("DELETE", "/api/Mobile_One", ok(QJsonValue()));
        std::optional<Item> whole, inner;
        bool deleted = false;
        net::Error deleteError(QStringLiteral("unset"), 0);
        ApiRequest::sendRecord<Item>(ApiRequest::Method::Get, "/api/Mobile_One", {}, nullptr,
                                     [&](const std::optional<Item> &item, const net::Error &) { whole = item; });
        ApiRequest::sendRecord<Item>(
            ApiRequest::Method::Get, "/api/Mobile_One", {}, nullptr,
            [&](const std::optional<Item> &item, const net::Error &) { inner = item; }, "Inner");
        ApiRequest::sendChange(ApiRequest::Method::Delete, "/api/Mobile_One", {{"id", 7}}, nullptr,
                               [&](const net::Error &error) {
                                   deleted = true;
                                   deleteError = error;
                               });
        QTRY_VERIFY(whole && inner && deleted);
        QCOMPARE(whole->id, 7);
        QCOMPARE(inner->id, 8);
        QVERIFY(!deleteError);
        // Requests run side by side, so the DELETE is looked up, not assumed last.
        bool sawDelete = false;
        // The two GETs share this path, so the DELETE is picked out by its method and by its
        // parameter, which arrives in the query as the text "7".
        for (const zt::RecordedRequest &request : m_server->requests("/api/Mobile_One"))
            sawDelete = sawDelete || (request.method == "DELETE" && request.queryValue("id") == QStringLiteral("7"));
        QVERIFY(sawDelete);
    }

    // "Result" true with a "Content" the call cannot read is not a success.
    void wrongShapedContentIsAServerFault_data()
    {
        // Names the call that reads the content. The keyed forms look at "Inner" for a record and
        // at "Items" for a list.
        QTest::addColumn<QString>("read");
        QTest::addColumn<QJsonValue>("content");
        QTest::newRow("record from a list") << "record" << QJsonValue(QJsonArray{QJsonObject{{"Id", 1}}});
        QTest::newRow("record from a text") << "record" << QJsonValue("7");
        // Null is a fault for a record, yet the same null read as a list is an empty list, as the
        // test after this one shows.
        QTest::newRow("record from null") << "record" << QJsonValue();
        QTest::newRow("record at a key holding a number") << "keyed record" << QJsonValue(QJsonObject{{"Inner", 8}});
        QTest::newRow("list from an object") << "list" << QJsonValue(QJsonObject{{"Id", 1}});
        QTest::newRow("list from a number") << "list" << QJsonValue(3);
        QTest::newRow("list at a key holding an object")
            << "keyed list" << QJsonValue(QJsonObject{{"Items", QJsonObject{{"Id", 3}}}});
        // A list has no keys, so "Items" cannot be looked up in it. That is a fault and not an
        // empty result, even though the list holds a good record.
        QTest::newRow("list at a key of a list") << "keyed list" << QJsonValue(QJsonArray{QJsonObject{{"Id", 3}}});
    }

    void wrongShapedContentIsAServerFault()
    {
        QFETCH(QString, read);
        QFETCH(QJsonValue, content);
        m_server->json("GET", "/api/Mobile_Shape", ok(content));
        bool called = false;
        bool gotResult = false;
        net::Error error;
        const auto record = [&](const std::optional<Item> &item, const net::Error &e) {
            called = true;
            gotResult = item.has_value();
            error = e;
        };
        const auto list = [&](const std::optional<QList<Item>> &items, const net::Error &e) {
            called = true;
            // An empty list counts as no result here, so this flag does not tell it from a missing
            // one. The error's domain below is what marks the fault.
            gotResult = items && !items->isEmpty();
            error = e;
        };
        const ApiRequest::Method get = ApiRequest::Method::Get;
        if (read == "record")
            ApiRequest::sendRecord<Item>(get, "/api/Mobile_Shape", {}, nullptr, record);
        else if (read == "keyed record")
            ApiRequest::sendRecord<Item>(get, "/api/Mobile_Shape", {}, nullptr, record, "Inner");
        else if (read == "list")
            ApiRequest::sendList<Item>(get, "/api/Mobile_Shape", {}, nullptr, list);
        else
            ApiRequest::sendList<Item>(get, "/api/Mobile_Shape", {}, nullptr, list, "Items");
        QTRY_VERIFY(called);
        QVERIFY(!gotResult);
        // The envelope said true, so the error must blame the reply's shape and must not look like
        // the server saying no.
        QCOMPARE(error.domain, net::kSerializationErrorDomain);
        QVERIFY(!ApiRequest::isRefusal(error));
    }

    void aMissingOrNullListIsEmpty()
    {
        m_server->json("GET", "/api/Mobile_Null", ok(QJsonValue()));
        m_server->json("GET", "/api/Mobile_NullItems", ok(QJsonObject{{"Items", QJsonValue()}}));
        int empty = 0;
        const auto count = [&](const std::optional<QList<Item>> &items, const net::Error &error) {
            // Counts clean empty lists alone. An error, a missing list or a list with items leaves
            // the number short, and the wait below fails.
            if (!error && items && items->isEmpty())
                ++empty;
        };
        ApiRequest::sendList<Item>(ApiRequest::Method::Get, "/api/Mobile_Null", {}, nullptr, count);
        ApiRequest::sendList<Item>(ApiRequest::Method::Get, "/api/Mobile_NullItems", {}, nullptr, count, "Items");
        // Waiting for the requests first shows which side is at fault when the test fails:
        // requests that were not sent, or replies that were not read as empty.
        QTRY_COMPARE(m_server->requestCount(), 2);
        QTRY_COMPARE(empty, 2);
    }

    // Only the usual forms of "yes" count as a success; anything else is
    // the server saying no, and a reply that is no envelope cannot be used.
    void whatCountsAsResultTrue_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        // Pastes the result into the JSON text as it stands, so a text value brings its own
        // quotes. The row "one" becomes {"Content":{"Id":5},"Result":1}, while "text one" has "1"
        // in quotes there.
        const auto row = [](const char *name, const QByteArray &result, const char *outcome) {
            QTest::newRow(name) << (R"({"Content":{"Id":5},"Result":)" + result + "}") << QString(outcome);
        };
        row("true", "true", "success");
        row("one", "1", "success");
        row("text true", R"("true")", "success");
        // Blanks around the word and capital letters do not matter.
        row("text True", R"(" True ")", "success");
        row("text one", R"("1")", "success");
        row("text yes", R"("yes")", "success");
        row("false", "false", "refusal");
        row("zero", "0", "refusal");
        // Of the numbers tried, 1 alone is a yes; being other than zero is not enough.
        row("two", "2", "refusal");
        row("text false", R"("false")", "refusal");
        // Starting with the same letter as "true" does not make a text a yes.
        row("other text", R"("tornado")", "refusal");
        row("null", "null", "refusal");
        row("object", R"({"ok":true})", "refusal");
        // An envelope without Result is a refusal. The two rows below are no JSON objects at all,
        // so they count as faults.
        QTest::newRow("missing") << QByteArray(R"({"Content":{"Id":5}})") << "refusal";
        QTest::newRow("no envelope") << QByteArray("[true]") << "fault";
        QTest::newRow("bare true") << QByteArray("true") << "fault";
    }

    void whatCountsAsResultTrue()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        // Sent as raw text, because "broken" forms such as a bare true have to reach the client
        // exactly as written in the table.
        m_server->jsonText("GET", "/api/Mobile_Result", reply);
        bool called = false;
        std::optional<Item> item;
        net::Error error;
        ApiRequest::sendRecord<Item>(ApiRequest::Method::Get, "/api/Mobile_Result", {}, nullptr,
                                     [&](const std::optional<Item> &i, const net::Error &e) {
                                         called = true;
                                         item = i;
                                         error = e;
                                     });
        QTRY_VERIFY(called);
        if (outcome == "success") {
            QVERIFY(!error);
            // The rows that are envelopes all carry the same Content, so Result alone decides
            // between this branch and the one below.
            QVERIFY(item && item->id == 5);
            return;
        }
        // Content held a readable record with Id 5, but it must not be handed out once Result is
        // not a yes.
        QVERIFY(!item);
        QCOMPARE(error.domain,
                 outcome == "refusal" ? AFAppDotNetAPIClient::kErrorDomain : net::kSerializationErrorDomain);
    }

    void emptyBlockAndDeadContext()
    {
        m_server->json("GET", "/api/Mobile_One", ok(QJsonObject{{"Id", 7}}));
        // No block: the request still goes out, nothing is called.
        ApiRequest::sendRecord<Item>(ApiRequest::Method::Get, "/api/Mobile_One", {}, nullptr, {});
        ApiRequest::sendChange(ApiRequest::Method::Get, "/api/Mobile_One", {}, nullptr, {});
        // Reaching two shows that both calls without a callback were really sent.
        QTRY_COMPARE(m_server->requestCount(), 2);

        // A screen that is gone before the reply gets no callback.
        m_server->route("GET", "/api/Mobile_Slow", zt::Reply::json(ok(QJsonObject{})).heldUntilRelease());
        auto *screen = new QObject;
        bool called = false;
        ApiRequest::sendChange(ApiRequest::Method::Get, "/api/Mobile_Slow", {}, screen,
                               [&](const net::Error &) { called = true; });
        // The screen may go just when the request is already at the server. Deleted sooner, it
        // would test a request that was not yet under way.
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_Slow"), 1);
        delete screen;
        m_server->release();
        // A callback that does not come cannot be waited for, so a second request on the same path
        // marks the time by which it would have come.
        bool after = false;
        ApiRequest::sendChange(ApiRequest::Method::Get, "/api/Mobile_Slow", {}, nullptr,
                               [&](const net::Error &) { after = true; });
        QTRY_VERIFY(after); // the later request's reply has come, the first one's too
        QVERIFY(!called);
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};
ZELVARA_TEST(ApiRequestTest)

// Where the clients' redirects may lead: the ticket stays with the main API.
class ApiRedirectTest : public QObject
{
    Q_OBJECT
private slots:
    // The services are pointed at the main server alone. The second one is a stranger to them and
    // can be reached just through a redirect.
    void init()
    {
        m_main = std::make_unique<zt::FakeServer>();
        m_elsewhere = std::make_unique<zt::FakeServer>();
        zt::FakeServices::useServer(*m_main);
        // Both tests start with a ticket stored, so there is something that could travel along
        // with a redirect.
        SaveData::setValueToSettingWithName(SaveData::kTicket, QStringLiteral("TICKET-1"));
        m_main->json("GET", "/api/Mobile_Here", ok(QJsonObject{{"where", "main"}}));
        // The other server would answer the same path properly, so a redirect that was followed
        // there would succeed and be noticed.
        m_elsewhere->json("GET", "/api/Mobile_Here", ok(QJsonObject{{"where", "elsewhere"}}));
    }

    void cleanup()
    {
        // The store outlives the test, so the ticket is taken out again before the servers go.
        SaveData::removeValueFromSettingWithName(SaveData::kTicket);
        zt::FakeServices::reset();
        m_elsewhere.reset();
        m_main.reset();
    }

    void redirectWithinTheMainApiIsFollowedWithTheTicket()
    {
        m_main->route("GET", "/api/Mobile_Old",
                      zt::Reply::text("", 301).withHeader("Location", m_main->url("api/Mobile_Here").toEncoded()));
        Outcome out;
        sendGet("/api/Mobile_Old", &out);
        QTRY_VERIFY(out.called);
        QVERIFY(!out.error);
        // The last request is the one made after the redirect. Its path shows that the redirect
        // was followed, and its header that the ticket went with it.
        QCOMPARE(m_main->lastRequest().path, QString("/api/Mobile_Here"));
        QCOMPARE(m_main->lastRequest().header("Authorization"), QByteArray("TICKET-1"));
    }

    void redirectElsewhereFailsAndNothingArrivesThere_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("code");
        // A redirect to another host is reported as a bad reply from the server, one to a scheme
        // other than the web's as an address that cannot be used.
        QTest::newRow("another host") << "elsewhere" << int(net::URLErrorBadServerResponse);
        QTest::newRow("a local file") << "file:///etc/passwd" << int(net::URLErrorUnsupportedURL);
    }

    void redirectElsewhereFailsAndNothingArrivesThere()
    {
        QFETCH(QString, location);
        QFETCH(int, code);
        // The table holds the word "elsewhere" and not an address, because Qt Test fills the table
        // before init has made the servers. The real address is put in here.
        const QUrl to = location == "elsewhere" ? m_elsewhere->url("api/Mobile_Here") : QUrl(location);
        m_main->route("GET", "/api/Mobile_Moved", zt::Reply::text("", 302).withHeader("Location", to.toEncoded()));
        Outcome out;
        sendGet("/api/Mobile_Moved", &out);
        QTRY_VERIFY(out.called);
        QCOMPARE(out.error.domain, QStringLiteral("NSURLErrorDomain"));
        QCOMPARE(out.error.code, code);
        // One request at the main server and none at the other: the client neither tried again nor
        // sent anything, the ticket included, to the new place.
        QCOMPARE(m_main->requestCount(), 1);
        QCOMPARE(m_elsewhere->requestCount(), 0);
    }

private:
    std::unique_ptr<zt::FakeServer> m_main;
    std::unique_ptr<zt::FakeServer> m_elsewhere;
};
ZELVARA_TEST(ApiRedirectTest)

#include "tst_ApiClients.moc"
