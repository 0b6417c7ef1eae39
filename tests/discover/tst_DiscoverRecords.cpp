/*
 * Checks the discover records against a fake server: what their callbacks receive, and what their
 * requests put into query, form and headers. A request test registers its replies, starts a
 * request with m_context, waits until the callback has filled a local variable, and then reads
 * what the server recorded. Setup logs a user in before each test, so headers tied to the log-in
 * can be required on the main API and ruled out on the shop server. Reading an order from JSON and
 * turning its state into text are checked without any request.
 */
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "discover/Dorvik.h"
#include "discover/OtherApp.h"
#include "discover/PelmorOrderInfo.h"
#include "discover/PelmorProductInfo.h"

#include "platform/net/Error.h"

#include <QTest>

#include <limits>

using basescreen::ok;
using basescreen::refused;

// The discover records as the screens read them, and their requests on the
// main API and the shop server.
class DiscoverRecordsTest : public QObject
{
    Q_OBJECT
private:
    // Made anew for each test and dropped after it, so request counts and the last request belong
    // to the running test alone.
    std::unique_ptr<zt::FakeServer> m_server;
    // Outlives every test method, while the callbacks capture the method's locals by reference. A
    // test therefore has to wait for its answer before it returns, or a late callback would write
    // to a dead local.
    QObject m_context;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    void otherAppPagesReadTheAppsAndSendThePage()
    {
        // The id is sent as the text "7" and expected back as the number 7, so the record has to
        // accept numbers that arrive as strings.
        m_server->json("GET", "/api/Mobile_OtherApp",
                       ok(QJsonObject{{"OtherApps", QJsonArray{QJsonObject{{"Id", "7"},
                                                                           {"Title", "跳绳"},
                                                                           {"Summary", "一千下"},
                                                                           {"Url", "https://a.example/7"},
                                                                           {"ClickNum", 12},
                                                                           {"Image", "https://a.example/7.png"}}}}}));
        // Stays empty until a list arrives. A failed request hands over no list, so the wait below
        // would then time out.
        std::optional<QList<OtherApp>> got;
        OtherApp::getListWithParameters(
            {{"page", 2}}, &m_context,
            [&](const std::optional<QList<OtherApp>> &list, const net::Error &) { got = list; });
        QTRY_VERIFY(got.has_value());
        QCOMPARE(got->size(), 1);
        QCOMPARE(got->first().thisId(), 7);
        QCOMPARE(got->first().url(), QStringLiteral("https://a.example/7"));
        QCOMPARE(m_server->lastRequest().queryValue("page"), QStringLiteral("2"));
        QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("ticket-abc"));
    }

    void dorvikListAndDetailAndTheirFailures()
    {
        // One route serves both calls and tells them apart by the id query item: id=801 gets the
        // episode, while the list call with page=1 falls through to the refusal.
        m_server->route("GET", "/api/Mobile_Dorvik", [](const zt::RecordedRequest &r) {
            if (r.hasQueryItem("id"))
                return zt::Reply::json(ok(
                    QJsonObject{{"Id", 801}, {"Title", "第1期"}, {"Url", QJsonValue::Null}, {"Content", "<p>x</p>"}}));
            return zt::Reply::json(refused(QJsonObject{{"ErrorMessage", "节目暂停"}, {"ErrorType", 0}}));
        });
        std::optional<Dorvik> episode;
        Dorvik::showDetailWithParameters({{"id", 801}}, &m_context,
                                         [&](const std::optional<Dorvik> &d, const net::Error &) { episode = d; });
        QTRY_VERIFY(episode.has_value());
        QCOMPARE(episode->title(), QStringLiteral("第1期"));
        // A null address reads as an empty string.
        QVERIFY(episode->url().isEmpty());

        net::Error error;
        // A refused list comes as an empty optional, which looks just like no answer yet, so a
        // flag of its own ends the wait.
        bool answered = false;
        Dorvik::getListWithParameters({{"page", 1}}, &m_context,
                                      [&](const std::optional<QList<Dorvik>> &list, const net::Error &e) {
                                          // Set before the check, because a failing QVERIFY
                                          // returns from the lambda only. Set after it, the flag
                                          // would stay false and the wait would run to its
                                          // timeout.
                                          answered = true;
                                          QVERIFY(!list);
                                          error = e;
                                      });
        QTRY_VERIFY(answered);
        QCOMPARE(error.userInfo.value("ErrorMessage").toString(), QStringLiteral("节目暂停"));
    }

    void shopRequestsCarryNoAppHeadersAndPutTheProductInThePath()
    {
        // The price is sent as a number and the postage as text; the postage has to come out as
        // the float 10 all the same.
        m_server->json("GET", "/api/ZelvaraProduct",
                       ok(QJsonObject{{"Id", 3}, {"Title", "奶昔"}, {"Price", 98}, {"PostagePrice", "10"}}));
        // The amount to pay fits the order placed below: three of the product at 98 and 10 for
        // postage, 3 * 98 + 10 = 304.
        m_server->json("POST", "/api/ZelvaraCreateOrder", ok(QJsonObject{{"OrderNumber", "ZV1"}, {"PayPrice", 304}}));
        std::optional<PelmorProductInfo> product;
        PelmorProductInfo::getWithParameters(
            {}, &m_context, [&](const std::optional<PelmorProductInfo> &p, const net::Error &) { product = p; });
        QTRY_VERIFY(product.has_value());
        QCOMPARE(product->postagePrice(), 10.0f);

        std::optional<PelmorCreatedOrder> created;
        // The product id is passed among the other parameters but has to travel in the query,
        // productId=3, and be absent from the form, where Number stays.
        PelmorOrderInfo::createWithParameters(
            {{PelmorOrderInfo::kProductIdKey, 3}, {"Number", 3}, {"Name", "陈"}}, &m_context,
            [&](const std::optional<PelmorCreatedOrder> &o, const net::Error &) { created = o; });
        QTRY_VERIFY(created.has_value());
        QCOMPARE(created->orderNumber(), QStringLiteral("ZV1"));
        QCOMPARE(created->payPrice(), 304.0f);
        const zt::RecordedRequest post = m_server->lastRequest();
        QCOMPARE(post.rawQuery, QByteArray("productId=3"));
        QVERIFY(!post.hasFormField(PelmorOrderInfo::kProductIdKey));
        QCOMPARE(post.formValue("Number"), QStringLiteral("3"));
        // Goes over the product request and the order alike. The user is logged in by init(), so a
        // missing Authorization header is not just the result of having no user.
        for (const auto &request : m_server->requests())
            for (const char *header : {"Authorization", "DeviceType", "SystemVersion", "LocalVersion"})
                QVERIFY2(!request.hasHeader(header), header);
    }

    void orderInfoReadsEmptyNotesAsNone()
    {
        // Title, number and price of an order come from its OrderItems, here one item with 2
        // pieces at 98.5. The state is sent as text and read as the number 3.
        const PelmorOrderInfo order = PelmorOrderInfo::initWithAttributes(
            QJsonObject{{"OrderState", "3"},
                        {"UserNotes", ""},
                        {"ExpressNumber", QJsonValue::Null},
                        {"OrderItems", QJsonArray{QJsonObject{{"Title", "奶昔"}, {"Number", 2}, {"Price", 98.5}}}}});
        QCOMPARE(order.orderState(), 3);
        // An empty note is none, as a null one is.
        QVERIFY(!order.userNotes());
        QVERIFY(!order.expressNumber());
        QCOMPARE(order.number(), 2);
        QCOMPARE(order.price(), 98.5f);
        // With no item to read from, the title is empty and the number 0; taking the first item
        // unchecked would fail here.
        const PelmorOrderInfo bare = PelmorOrderInfo::initWithAttributes(QJsonObject{{"OrderItems", QJsonArray{}}});
        QVERIFY(bare.title().isEmpty());
        QCOMPARE(bare.number(), 0);
    }

    void stateTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        // The known states run from -1 to 5 without a gap. The rows for 6 and -2 are the first
        // values outside each end and get the text for an unknown state.
        QTest::newRow("closed") << -1 << "订单已关闭";
        QTest::newRow("incomplete") << 0 << "订单不完整";
        QTest::newRow("unpaid") << 1 << "未付款";
        QTest::newRow("cash on delivery") << 2 << "货到付款";
        QTest::newRow("paid") << 3 << "已付款，等待发货";
        QTest::newRow("shipped") << 4 << "订单已发货";
        QTest::newRow("done") << 5 << "订单已完成";
        QTest::newRow("unknown") << 6 << "未知状态";
        QTest::newRow("below") << -2 << "未知状态";
        // A hostile shop's extremes: no signed overflow on the way.
        QTest::newRow("int max") << std::numeric_limits<int>::max() << "未知状态";
        // Both extremes are needed: a sum like state + 1 overflows only at the maximum, a
        // difference like state - 1 only at the minimum.
        QTest::newRow("int min") << std::numeric_limits<int>::min() << "未知状态";
    }
    void stateTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QCOMPARE(PelmorOrderInfo::stateText(state), text);
    }

    void inquiryIsNeverSentWithoutAPhone()
    {
        bool answered = false;
        PelmorOrderInfo::getListWithParameters(
            {}, &m_context, [&](const std::optional<QList<PelmorOrderInfo>> &list, const net::Error &e) {
                answered = true;
                // Without a phone the answer is an empty list and no error, which differs from a
                // failure, where the list itself is missing.
                QVERIFY(list && list->isEmpty());
                QVERIFY(!e);
            });
        // Checked without waiting, so the callback has to run before getListWithParameters
        // returns. No request is made that could answer later.
        QVERIFY(answered);
        QCOMPARE(m_server->requestCount(), 0);
    }
};

// The moc include has to follow the class, since Q_OBJECT in a .cpp file needs its generated code
// compiled in the same file.
ZELVARA_TEST(DiscoverRecordsTest)
#include "tst_DiscoverRecords.moc"
