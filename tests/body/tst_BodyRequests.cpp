/*
 * Sends the body requests to a fake server and checks both ends: what the server recorded and what
 * the caller's block received. A test first sets the route's reply, then starts the request with a
 * block that writes into local variables, and lets the event loop run through QTRY_VERIFY until
 * the block is called. Only then does it look at the outcome and at lastRequest(). The server is
 * created before each test row and destroyed after it, so routes and recorded requests do not
 * carry over. Saves with bad input must be refused without reaching the server.
 */
#include "TestRegistry.h"

#include "FakeServer.h"
#include "FakeServices.h"

#include "body/BodyChart.h"
#include "body/BodyParamRequest.h"
#include "body/Weidu.h"
#include "body/WeightChart.h"
#include "body/WeightRank.h"

#include "app/server/AFAppDotNetAPIClient.h"

#include <QJsonArray>
#include <QTest>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Builds the outer object the body replies share. The content may also be null, as the successful
// saves use it, since they have nothing to hand back.
QJsonObject envelope(bool result, const QJsonValue &content)
{
    return {{"Result", result}, {"Content", content}};
}

// What a list request handed its block.
struct ListOutcome
{
    bool called = false;
    // Empty means that the block was given no list, which is not the same as a list of size 0. The
    // tests depend on telling the two apart.
    std::optional<int> size;
    // For rankings this holds the first row's username instead of a datetime, as recording() fills
    // it. Either way it identifies the first item and so shows the order.
    QString firstDatetime;
    net::Error error;
};

// Returns a block that writes through a reference, so the outcome must outlive the request. The
// record type has to be named at the call, as in recording<Weidu>(out), because nothing in the
// arguments reveals it.
template <class T> ApiRequest::ListBlock<T> recording(ListOutcome &out)
{
    return [&out](const std::optional<QList<T>> &list, const net::Error &error) {
        out.called = true;
        out.error = error;
        if (list) {
            out.size = int(list->size());
            if (!list->isEmpty()) {
                // The choice is made at compile time and the other branch is not instantiated, so
                // a record type has to offer the accessor of its own branch and no more. A plain
                // if would demand both from each type.
                if constexpr (std::is_same_v<T, WeightRank>)
                    out.firstDatetime = list->first().userBase().username();
                else
                    out.firstDatetime = list->first().datetime();
            }
        }
    };
}

// The form for saves, whose block gets an error and nothing else. Both variables are captured by
// reference and have to stay alive until the block has run.
ApiRequest::ErrorBlock recording(bool &called, net::Error &error)
{
    return [&called, &error](const net::Error &e) {
        called = true;
        error = e;
    };
}

} // namespace

// Every body request against the fake server: method, path, query and body
// exactly, and what the block receives.
class BodyRequestsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each data row, so lastRequest()
    // and requestCount() refer to the current row alone.
    void init() { m_server = zt::FakeServices::serve(); }
    // Runs after each row, also when a check in it has failed, so a broken row does not leave its
    // server to the next one. The services are reset while the server still exists.
    void cleanup()
    {
        zt::FakeServices::reset();
        m_server.reset();
    }

    // The three lists share one contract; each is asked through its record.
    void lists_data()
    {
        QTest::addColumn<QString>("list");  // weight, weidu, rank
        QTest::addColumn<QString>("reply"); // three, empty, missing, refused, dropped
        QTest::addColumn<int>("size");      // -1: no list
        QTest::addColumn<QString>("errorDomain");

        const QString refusal = AFAppDotNetAPIClient::kErrorDomain;
        for (const char *list : {"weight", "weidu", "rank"}) {
            QTest::addRow("%s three", list) << list << "three" << 3 << "";
            QTest::addRow("%s empty", list) << list << "empty" << 0 << "";
            // A successful reply without the items key counts as an empty list, not as an error:
            // the size is 0 and the error domain is empty.
            QTest::addRow("%s missing items", list) << list << "missing" << 0 << "";
            // A refusal hands over no list at all, written as -1 in the table, together with the
            // client's own error domain.
            QTest::addRow("%s refused", list) << list << "refused" << -1 << refusal;
            // A dropped connection differs from a refusal: the block gets an empty list along with
            // the URL error. A caller therefore has to look at the error and cannot take a size of
            // 0 to mean that there are no records.
            QTest::addRow("%s dropped", list) << list << "dropped" << 0 << net::kURLErrorDomain;
        }
    }
    void lists()
    {
        QFETCH(QString, list);
        QFETCH(QString, reply);
        QFETCH(int, size);
        QFETCH(QString, errorDomain);

        const QString path = list == "weight"  ? "/api/Mobile_Weight"
                             : list == "weidu" ? "/api/Mobile_WeiDu"
                                               : "/api/Mobile_WeightRank";
        const QString key = list == "weight" ? "Weight" : list == "weidu" ? "WeiDus" : "Ranks";
        QJsonArray items;
        // The same items serve the three lists: weight and girth records are told apart by
        // "Datetime", ranking rows by the username. Day 8 is padded to two digits, giving
        // "2015-03-08T00:00:00" and "u8".
        for (int day = 8; day <= 10; ++day)
            items.append(QJsonObject{{"Datetime", QString("2015-03-%1T00:00:00").arg(day, 2, 10, QChar('0'))},
                                     {"UserBase", QJsonObject{{"Username", QString("u%1").arg(day)}}}});
        if (reply == "three")
            m_server->json("GET", path, envelope(true, QJsonObject{{key, items}}));
        else if (reply == "empty")
            m_server->json("GET", path, envelope(true, QJsonObject{{key, QJsonArray()}}));
        else if (reply == "missing")
            m_server->json("GET", path, envelope(true, QJsonObject()));
        else if (reply == "refused")
            m_server->json("GET", path, envelope(false, QJsonObject{{"ErrorMessage", "请先登录"}, {"ErrorType", 1}}));
        else
            m_server->route("GET", path, zt::Reply::dropped());

        ListOutcome out;
        if (list == "weight")
            WeightChart::getWeightListWithPage(2, nullptr, recording<WeightChart>(out));
        else if (list == "weidu")
            Weidu::getListWithPage(2, nullptr, recording<Weidu>(out));
        else
            WeightRank::getListWithPkFriend(true, nullptr, recording<WeightRank>(out));
        // The reply comes in through the event loop, so the block has not run when the call
        // returns. This keeps the loop going until it has, or fails after a timeout.
        QTRY_VERIFY(out.called);

        // No list becomes -1, a value no real size can have, so the refused row cannot be mistaken
        // for an empty one.
        QCOMPARE(out.size.value_or(-1), size);
        QCOMPARE(out.error.domain, errorDomain);
        if (reply == "refused")
            QCOMPARE(out.error.userInfo.value("ErrorMessage").toString(), QStringLiteral("请先登录"));
        if (size == 3) // reply order kept
            QCOMPARE(out.firstDatetime, list == "rank" ? QStringLiteral("u8") : QStringLiteral("2015-03-08T00:00:00"));

        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, path);
        // Compares the raw query, which fixes the parameter order and spelling too. The page given
        // to the call must arrive unchanged, and the ranking adds its 30 days by itself.
        QCOMPARE(request.rawQuery, list == "rank" ? QByteArray("days=30&pkFriend=true") : QByteArray("page=2"));
    }

    // Complements the table test, which asks for the ranking with true. The other choice has to be
    // sent as the word "false", not left out or written as 0.
    void rankingTabsSendTheirParameters()
    {
        m_server->json("GET", "/api/Mobile_WeightRank", envelope(true, QJsonObject{{"Ranks", QJsonArray()}}));
        ListOutcome out;
        WeightRank::getListWithPkFriend(false, nullptr, recording<WeightRank>(out));
        QTRY_VERIFY(out.called);
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"days", "30"}, {"pkFriend", "false"}}));
    }

    // The integers 1 and 20 arrive as text in the query, and both parameters pass through
    // unchanged, so the caller decides on page and size.
    void girthListPassesItsParameters()
    {
        m_server->json("GET", "/api/Mobile_WeiDu", envelope(true, QJsonObject{{"WeiDus", QJsonArray()}}));
        ListOutcome out;
        Weidu::getListWithParameters({{"page", 1}, {"size", 20}}, nullptr, recording<Weidu>(out));
        QTRY_VERIFY(out.called);
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"page", "1"}, {"size", "20"}}));
    }

    // A day without a usable weight is a normal answer, not an error. Null, a missing key, 0 and a
    // word each give no value, while "58.6" as text is read as a number.
    void dayWeight_data()
    {
        QTest::addColumn<QByteArray>("content"); // the "Content" JSON
        QTest::addColumn<float>("kg");           // 0: no record
        QTest::newRow("recorded") << QByteArray(R"({"Weight": 56.2})") << 56.2f;
        QTest::newRow("as text") << QByteArray(R"({"Weight": "58.6"})") << 58.6f;
        QTest::newRow("null") << QByteArray(R"({"Weight": null})") << 0.0f;
        QTest::newRow("missing") << QByteArray("{}") << 0.0f;
        QTest::newRow("zero") << QByteArray(R"({"Weight": 0})") << 0.0f;
        QTest::newRow("word") << QByteArray(R"({"Weight": "abc"})") << 0.0f;
    }
    void dayWeight()
    {
        QFETCH(QByteArray, content);
        QFETCH(float, kg);
        // The content is pasted in as raw JSON, so each row controls exactly whether the weight is
        // a number, a text, null or absent.
        m_server->jsonText("GET", "/api/Mobile_BodyParam", "{\"Result\": true, \"Content\": " + content + "}");
        bool called = false;
        // Starts with a value that no row expects, so an empty result must come from the block and
        // not from the variable's first state.
        std::optional<float> weight = -1.0f;
        net::Error error;
        WeightChart::getWeightWithDay(QDate(2015, 3, 8), nullptr,
                                      [&](const std::optional<float> &w, const net::Error &e) {
                                          called = true;
                                          weight = w;
                                          error = e;
                                      });
        QTRY_VERIFY(called);
        QVERIFY(!error);
        QCOMPARE(weight, kg == 0.0f ? std::nullopt : std::optional<float>(kg));
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QStringLiteral("/api/Mobile_BodyParam"));
        QCOMPARE(request.rawQuery, QByteArray("Datetime=2015-03-08"));
    }

    void dayWeightRefused()
    {
        m_server->json("GET", "/api/Mobile_BodyParam", envelope(false, QJsonObject{{"ErrorMessage", "日期错误"}}));
        bool called = false;
        // Set beforehand, so the check for no weight below proves that the block delivered none
        // along with the refusal.
        std::optional<float> weight = 1.0f;
        net::Error error;
        WeightChart::getWeightWithDay(QDate(2015, 3, 8), nullptr,
                                      [&](const std::optional<float> &w, const net::Error &e) {
                                          called = true;
                                          weight = w;
                                          error = e;
                                      });
        QTRY_VERIFY(called);
        QVERIFY(!weight);
        QCOMPARE(error.userInfo.value("ErrorMessage").toString(), QStringLiteral("日期错误"));
    }

    // A weight is sent with exactly one decimal: 56 goes out as "56.0" and 58.66 as "58.7", the
    // same form the user reads on the screen.
    void savingAWeight_data()
    {
        QTest::addColumn<float>("kg");
        QTest::addColumn<QString>("sent");
        QTest::newRow("55.3") << 55.3f << "55.3";
        QTest::newRow("whole") << 56.0f << "56.0";
        QTest::newRow("rounded to one decimal") << 58.66f << "58.7";
    }
    void savingAWeight()
    {
        QFETCH(float, kg);
        QFETCH(QString, sent);
        m_server->json("PUT", "/api/Mobile_BodyParam", envelope(true, QJsonValue()));
        bool called = false;
        net::Error error;
        WeightChart::putWeightWithDay(QDate(2015, 3, 8), kg, nullptr, recording(called, error));
        QTRY_VERIFY(called);
        QVERIFY(!error);
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.path, QStringLiteral("/api/Mobile_BodyParam"));
        QCOMPARE(request.rawQuery, QByteArray("Datetime=2015-03-08"));
        // Compares the start only, because a charset may follow the media type.
        QVERIFY(request.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
        // The list must match as a whole, so a weight save may not carry girths or other fields
        // along with it.
        QCOMPARE(request.formItems, (Pairs{{"Weight", sent}}));
    }

    // Sets the girths in row order but expects the form sorted by key, and gives each one a
    // different value, so a girth sent under another's key is noticed.
    void savingSixGirths()
    {
        m_server->json("PUT", "/api/Mobile_BodyParam", envelope(true, QJsonValue()));
        Weidu girths;
        girths.setXiongwei(85.5f);
        girths.setYaowei(68.0f);
        // A float cannot hold 92.3 exactly; widened to double it is about 92.300003. The form has
        // to say "92.3", so the text must be made with float precision.
        girths.setTunwei(92.3f);
        girths.setDatuiwei(52.0f);
        girths.setXiaotuiwei(34.5f);
        girths.setShoubiwei(26.0f);
        bool called = false;
        net::Error error;
        Weidu::putGirthsWithDay(QDate(2015, 3, 8), girths, nullptr, recording(called, error));
        QTRY_VERIFY(called);
        QVERIFY(!error);
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.path, QStringLiteral("/api/Mobile_BodyParam"));
        QCOMPARE(request.rawQuery, QByteArray("Datetime=2015-03-08"));
        // Numbers as typed (85.5 stays 85.5, 68 is 68), and no weight.
        QCOMPARE(request.formItems, (Pairs{{"Datuiwei", "52"},
                                           {"Shoubiwei", "26"},
                                           {"Tunwei", "92.3"},
                                           {"Xiaotuiwei", "34.5"},
                                           {"Xiongwei", "85.5"},
                                           {"Yaowei", "68"}}));
    }

    // Here the input is fine and the server says no. That is the counterpart of the saves below,
    // which are stopped before sending and carry a different error domain.
    void aRefusedSave()
    {
        m_server->json("PUT", "/api/Mobile_BodyParam",
                       envelope(false, QJsonObject{{"ErrorMessage", "保存失败"}, {"ErrorType", 0}}));
        bool called = false;
        net::Error error;
        WeightChart::putWeightWithDay(QDate(2015, 3, 8), 55.3f, nullptr, recording(called, error));
        QTRY_VERIFY(called);
        QVERIFY(ApiRequest::isRefusal(error));
        QCOMPARE(error.userInfo.value("ErrorMessage").toString(), QStringLiteral("保存失败"));
    }

    // Values that must never overwrite a day: refused before anything is sent.
    void savesRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("weight 0.0") << "weight 0"
                                    << "请选择30到200公斤之间的体重";
        QTest::newRow("weight below the ruler") << "weight 29.9"
                                                << "请选择30到200公斤之间的体重";
        QTest::newRow("weight without a day") << "weight no day"
                                              << "请选择日期";
        QTest::newRow("a girth of 0") << "girth 0"
                                      << "腰围请输入大于0的数字。";
        QTest::newRow("a negative girth") << "girth -1"
                                          << "腰围请输入大于0的数字。";
    }
    void savesRefusedBeforeSending()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        // The route would accept the save, so a request that slipped through would succeed and be
        // counted, instead of failing for lack of a route.
        m_server->json("PUT", "/api/Mobile_BodyParam", envelope(true, QJsonValue()));
        bool called = false;
        net::Error error;
        const QDate day(2015, 3, 8);
        if (what.startsWith("weight")) {
            // For "weight no day" the weight is 55, well inside 30 to 200, so that the missing day
            // is the single fault and its message the one expected.
            const float kg = what == "weight 29.9" ? 29.9f : what == "weight 0" ? 0.0f : 55.0f;
            WeightChart::putWeightWithDay(what == "weight no day" ? QDate() : day, kg, nullptr,
                                          recording(called, error));
        } else {
            // Starts from six valid texts and then spoils the waist through its setter. This
            // bypasses the form's check and shows that the save checks the girths again, naming
            // the waist in its message.
            Weidu girths = Weidu::weiduWithTexts({"88", "68", "92", "52", "34", "26"}).value();
            girths.setYaowei(what == "girth 0" ? 0.0f : -1.0f);
            Weidu::putGirthsWithDay(day, girths, nullptr, recording(called, error));
        }
        // The refusal arrives like a reply, never inside the call.
        QVERIFY(!called);
        QTRY_VERIFY(called);
        // The domain tells the caller that the message comes from the input check and not from the
        // server, although both carry it under "ErrorMessage".
        QCOMPARE(error.domain, BodyParamRequest::kInputErrorDomain);
        QCOMPARE(error.userInfo.value("ErrorMessage").toString(), message);
        QCOMPARE(m_server->requestCount(), 0);
    }

    // The object passed along with a save limits the block's life: once it is gone, a refusal
    // still on its way must not be delivered. Otherwise the block could run against a screen that
    // no longer exists.
    void aRefusalIsDroppedWithItsScreen()
    {
        bool called = false;
        net::Error error;
        auto *screen = new QObject;
        WeightChart::putWeightWithDay(QDate(2015, 3, 8), 0.0f, screen, recording(called, error));
        delete screen;
        // Gives a waiting refusal the chance to arrive. Without this the check below would pass
        // simply because the event loop had not run since the call.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void thePathEncodesTheDay()
    {
        // A day is digits and hyphens, so its encoding is the plain text.
        QCOMPARE(BodyParamRequest::pathWithDay(QDate(2015, 3, 8)),
                 QStringLiteral("/api/Mobile_BodyParam?Datetime=2015-03-08"));
        // The year is padded to four digits, so 987 becomes "0987" and the day keeps the ISO form
        // the server is sent elsewhere.
        QCOMPARE(BodyParamRequest::pathWithDay(QDate(987, 12, 1)),
                 QStringLiteral("/api/Mobile_BodyParam?Datetime=0987-12-01"));
    }

    // Each kind has its own path and its own keys. The order of the keys is the order of the
    // series in the chart, so it is part of what is tested.
    void charts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("weight") << int(BodyChart::Kind::Weight) << "/api/Mobile_WeightChart" << QStringList{"Weight"};
        QTest::newRow("bust, waist, hip")
            << int(BodyChart::Kind::Sanwei) << "/api/Mobile_SanWeiChart" << QStringList{"XiongWei", "YaoWei", "TunWei"};
        QTest::newRow("thigh, calf, arm") << int(BodyChart::Kind::Tuiwei) << "/api/Mobile_SiZhiChart"
                                          << QStringList{"DatuiWei", "XiaotuiWei", "ShoubiWei"};
    }
    // Number and value both depend on the series. For bust, waist and hip that means one point of
    // 60, two of 61 and three of 62, so series in the wrong order fail on their size as well as on
    // their first value.
    void charts()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QStringList, keys);
        // Series k holds k + 1 points, so a swapped key shows.
        QJsonObject content;
        for (int k = 0; k < keys.size(); ++k) {
            QJsonArray items;
            for (int i = 0; i <= k; ++i)
                items.append(QJsonObject{{"Value", 60 + k}, {"Datetime", "2015-03-08T00:00:00"}});
            content.insert(keys.at(k), items);
        }
        m_server->json("GET", path, envelope(true, content));
        std::optional<BodyChart> chart;
        BodyChart::getWithKind(BodyChart::Kind(kind), nullptr,
                               [&](const std::optional<BodyChart> &c, const net::Error &e) {
                                   // Inside a lambda a failed QVERIFY leaves just the lambda. The
                                   // chart then stays empty, and the wait below ends the test by
                                   // running into its timeout.
                                   QVERIFY(!e);
                                   chart = c;
                               });
        QTRY_VERIFY(chart.has_value());
        // Has to come before the loop, which uses at(k) and would otherwise reach past the end if
        // a series were missing.
        QCOMPARE(chart->series().size(), keys.size());
        for (int k = 0; k < keys.size(); ++k) {
            QCOMPARE(chart->series().at(k).size(), k + 1);
            QCOMPARE(chart->series().at(k).first().value(), float(60 + k));
        }
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        // The chart kind is expressed by the path alone, so no parameter may be sent.
        QVERIFY(request.rawQuery.isEmpty());
    }

    void aRefusedChart()
    {
        m_server->json("GET", "/api/Mobile_SanWeiChart", envelope(false, QJsonObject{{"ErrorMessage", "x"}}));
        bool called = false;
        // Starts out holding a chart, so the final check shows that the block replaced it with
        // nothing. A refused chart must not look like an empty one.
        std::optional<BodyChart> chart = BodyChart();
        BodyChart::getWithKind(BodyChart::Kind::Sanwei, nullptr,
                               [&](const std::optional<BodyChart> &c, const net::Error &e) {
                                   called = true;
                                   chart = c;
                                   QVERIFY(ApiRequest::isRefusal(e));
                               });
        QTRY_VERIFY(called);
        QVERIFY(!chart);
    }

private:
    // Owned from init() to cleanup(), and empty between rows. A test function can use it without a
    // check because init() has already run.
    std::unique_ptr<zt::FakeServer> m_server;
};
ZELVARA_TEST(BodyRequestsTest)

#include "tst_BodyRequests.moc"
