// The demo world's body records and diary hang together with the day each
// account joined and with her friends: a diary lists no day before she
// joined, the home's days since joining are believable, the friends ranking
// is the people she follows who follow her back, an account's weights and
// girths are dated around today and agree with her state, and each
// recommended app has its own icon.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

const std::string kDemo = "demo-ticket-10086";
const std::string kXiaoyu = "demo-ticket-10087";  // shown as new
const std::string kXiaoman = "demo-ticket-10088"; // day 3 of her plan
const std::string kAqing = "demo-ticket-10089";   // her plan has ended

QString fixturesDir()
{
    return QDir::cleanPath(QStringLiteral(ZELVARA_TEST_DATA "/../../tools/devserver/fixtures"));
}

QString day(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateOf(const QJsonValue &datetime)
{
    return QDate::fromString(datetime.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

std::string encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text).toStdString();
}

double tenths(double value)
{
    return std::round(value * 10) / 10;
}

} // namespace

class DemoBodyAndDiaryTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DevServerProcess> m_server;

    QJsonObject send(const DevServerProcess &server, const std::string &path, const std::string &ticket)
    {
        return server.send("GET", path, httplib::MultipartFormDataItems{}, ticket);
    }
    QJsonObject get(const std::string &path, const std::string &ticket = kDemo)
    {
        return send(*m_server, path, ticket).value("Content").toObject();
    }
    QJsonValue getValue(const std::string &path, const std::string &ticket = kDemo)
    {
        return send(*m_server, path, ticket).value("Content");
    }
    bool change(const char *method, const std::string &path, const std::string &form, const std::string &ticket)
    {
        return m_server->send(method, path, form, ticket).value("Result").toBool();
    }
    QJsonObject info(const std::string &ticket)
    {
        return get("/api/Mobile_ReadUserInfo", ticket).value("UserInfo").toObject();
    }
    std::string signUp(const QString &nickname)
    {
        const QJsonObject reply
            = m_server->send("POST", "/api/Mobile_Register",
                             "username=" + encoded(nickname) + "&password=secret99&email=joined%40example.com&sex="
                                 + encoded("女") + "&birthday=1995-01-01&area1=" + encoded("浙江省")
                                 + "&area2=" + encoded("杭州市") + "&height=160&weight=60",
                             "");
        return reply.value("Content").toObject().value("Ticket").toString().toStdString();
    }
    // The diary's days she is shown: the history's (every page) and the
    // food and sport charts'.
    struct DiaryDays
    {
        QList<QDate> history;
        QList<QDate> foodChart;
        QList<QDate> sportChart;
    };
    DiaryDays diaryDays(const DevServerProcess &server, const std::string &ticket)
    {
        DiaryDays days;
        for (int page = 1; page <= 5; ++page)
            for (const QJsonValue &record : send(server, "/api/Mobile_CalRecord?page=" + std::to_string(page), ticket)
                                                .value("Content")
                                                .toObject()
                                                .value("CalRecords")
                                                .toArray())
                days.history.append(dateOf(record.toObject().value("Datetime")));
        for (const auto &[path, key, into] : {std::make_tuple("/api/Mobile_FoodChart", "Foods", &days.foodChart),
                                              std::make_tuple("/api/Mobile_SportChart", "Sports", &days.sportChart)})
            for (const QJsonValue &point : send(server, path, ticket).value("Content").toObject().value(key).toArray())
                into->append(dateOf(point.toObject().value("Datetime")));
        return days;
    }
    // The user ids of her friends ranking, in its order.
    QList<int> friendsRanking(const std::string &ticket)
    {
        QList<int> ids;
        const QJsonArray ranks = send(*m_server, "/api/Mobile_WeightRank?days=30&pkFriend=true", ticket)
                                     .value("Content")
                                     .toObject()
                                     .value("Ranks")
                                     .toArray();
        for (const QJsonValue &v : ranks)
            ids.append(v.toObject().value("UserId").toInt());
        return ids;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<DevServerProcess>();
        QVERIFY(m_server->waitListening());
    }
    void cleanupTestCase() { m_server.reset(); }

    // Her diary's history and charts start the day she joined (her state's
    // "JoinDatetime"): nothing before it, every day since (up to the
    // history's 25 days and the charts' week).
    void aDiaryStartsTheDaySheJoined_data()
    {
        QTest::addColumn<std::string>("ticket"); // empty: a registration of the run
        QTest::addColumn<int>("historyDays");
        QTest::addColumn<int>("chartDays");
        QTest::newRow("registered today") << std::string() << 0 << 1;
        QTest::newRow("小雨, shown as new") << kXiaoyu << 0 << 1;
        QTest::newRow("演示用户") << kDemo << 25 << 7;
        QTest::newRow("小满") << kXiaoman << 25 << 7;
        QTest::newRow("阿青") << kAqing << 25 << 7;
    }
    void aDiaryStartsTheDaySheJoined()
    {
        QFETCH(std::string, ticket);
        QFETCH(int, historyDays);
        QFETCH(int, chartDays);
        if (ticket.empty())
            ticket = signUp(QStringLiteral("刚加入"));
        QVERIFY(!ticket.empty());
        const QDate joined = dateOf(info(ticket).value("JoinDatetime"));
        QVERIFY(joined.isValid());
        const DiaryDays days = diaryDays(*m_server, ticket);
        QCOMPARE(days.history.size(), historyDays);
        QCOMPARE(days.foodChart.size(), chartDays);
        QCOMPARE(days.sportChart.size(), chartDays);
        for (const QList<QDate> &list : {days.history, days.foodChart, days.sportChart})
            for (const QDate &d : list)
                QVERIFY2(d >= joined && d <= QDate::currentDate(), qPrintable(d.toString(Qt::ISODate)));
        QVERIFY(days.history.isEmpty() || days.history.first() == QDate::currentDate().addDays(-1));
        QCOMPARE(days.foodChart.last(), QDate::currentDate());
    }

    // One who joined three days ago has three past days and a chart of four.
    void aDiaryOfThreeDaysListsThoseDays()
    {
        QTemporaryDir copy;
        const QDir source(fixturesDir());
        for (QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString relative = source.relativeFilePath(it.next());
            QVERIFY(QDir(copy.path()).mkpath(QFileInfo(relative).path()));
            QVERIFY(QFile::copy(source.filePath(relative), copy.filePath(relative)));
        }
        // 小雨 joined three days ago, in the evening.
        QFile accounts(copy.filePath(QStringLiteral("accounts.json")));
        QVERIFY(accounts.open(QIODevice::ReadOnly));
        QByteArray text = accounts.readAll();
        accounts.close();
        const QByteArray anchor = "\"UserState\": \"Mobile_ReadUserInfo_NewUser.json\",";
        QVERIFY(text.contains(anchor));
        text.replace(anchor, anchor + " \"JoinDatetime\": \"" + day(-3).toUtf8() + "T21:14:09\",");
        QVERIFY(accounts.open(QIODevice::WriteOnly | QIODevice::Truncate));
        accounts.write(text);
        accounts.close();

        DevServerProcess server(
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--fixtures"), copy.path()});
        QVERIFY(server.waitListening());
        const DiaryDays days = diaryDays(server, kXiaoyu);
        const QList<QDate> past{QDate::currentDate().addDays(-1), QDate::currentDate().addDays(-2),
                                QDate::currentDate().addDays(-3)};
        QCOMPARE(days.history, past);
        QCOMPARE(days.foodChart.size(), 4);
        QCOMPARE(days.foodChart.first(), QDate::currentDate().addDays(-3));
        QCOMPARE(days.sportChart, days.foodChart);
    }

    // The home's days since she joined are believable: she joined before
    // her first plan and her first weight, and not years before that.
    void sheJoinedBeforeWhatSheDid_data()
    {
        QTest::addColumn<std::string>("ticket");
        QTest::newRow("演示用户") << kDemo;
        QTest::newRow("小满") << kXiaoman;
        QTest::newRow("阿青") << kAqing;
    }
    void sheJoinedBeforeWhatSheDid()
    {
        QFETCH(std::string, ticket);
        const QDate joined = dateOf(info(ticket).value("JoinDatetime"));
        QVERIFY(joined.isValid() && joined <= QDate::currentDate());
        QDate first = QDate::currentDate();
        for (int page = 1; page <= 3; ++page)
            for (const QJsonValue &plan :
                 getValue("/api/Mobile_UserFitnessWay?page=" + std::to_string(page), ticket).toArray())
                first = std::min(first,
                                 dateOf(plan.toObject().value("UserFitnessWay").toObject().value("StartDateTime")));
        for (int page = 1; page <= 5; ++page)
            for (const QJsonValue &w :
                 get("/api/Mobile_Weight?page=" + std::to_string(page), ticket).value("Weight").toArray())
                first = std::min(first, dateOf(w.toObject().value("Datetime")));
        QVERIFY2(joined <= first, qPrintable(joined.toString(Qt::ISODate) + " after " + first.toString(Qt::ISODate)));
        QVERIFY2(joined.daysTo(first) <= 30, qPrintable(joined.toString(Qt::ISODate)));
    }

    // An account's state, weight history, chart and plans agree: the
    // fixture's weight, loss since joining and plan loss are what her
    // history gives, her newest weight is recent, and her plan's days carry
    // her weights.
    void herWeightsAreBehindHerFigures_data()
    {
        QTest::addColumn<std::string>("ticket");
        QTest::addColumn<QString>("stateFixture");
        QTest::newRow("演示用户") << kDemo << "Mobile_ReadUserInfo.json";
        QTest::newRow("小满") << kXiaoman << "Mobile_ReadUserInfo_Day3.json";
        QTest::newRow("阿青") << kAqing << "Mobile_ReadUserInfo_Ended.json";
    }
    void herWeightsAreBehindHerFigures()
    {
        QFETCH(std::string, ticket);
        QFETCH(QString, stateFixture);
        QFile file(fixturesDir() + QLatin1Char('/') + stateFixture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object().value("Content").toObject();
        const QJsonObject writtenBody = written.value("UserInfo").toObject().value("NewBodyParam").toObject();
        const QJsonObject served = get("/api/Mobile_ReadUserInfo", ticket);
        const QJsonObject body = served.value("UserInfo").toObject().value("NewBodyParam").toObject();
        QCOMPARE(body.value("Weight").toDouble(), writtenBody.value("Weight").toDouble());
        QCOMPARE(body.value("LossWeight").toDouble(), writtenBody.value("LossWeight").toDouble());
        const QJsonObject plan = served.value("UserFitnessWay").toObject();
        QCOMPARE(plan.value("LossWeight").toDouble(),
                 written.value("UserFitnessWay").toObject().value("LossWeight").toDouble());

        const QJsonArray list = get("/api/Mobile_Weight?page=1", ticket).value("Weight").toArray();
        QVERIFY(!list.isEmpty());
        QCOMPARE(list.first().toObject().value("Value").toDouble(), body.value("Weight").toDouble());
        QVERIFY(dateOf(list.first().toObject().value("Datetime")) >= QDate::currentDate().addDays(-7));
        QVERIFY(get("/api/Mobile_WeightChart", ticket).value("Weight").toArray().size() >= list.size());

        // Her plan's days: a weight on each day she weighed, and the plan's
        // loss from its first day's to her weight at its end.
        const QJsonArray days
            = get("/api/Mobile_UserFitnessWay?startDatetime="
                      + plan.value("FitnessWayStartDatetime").toString().left(10).toStdString()
                      + "&endDatetime=" + plan.value("FitnessWayEndDatetime").toString().left(10).toStdString(),
                  ticket)
                  .value("ExecuteTaskCounts")
                  .toArray();
        QVERIFY(!days.isEmpty());
        QList<double> weighed;
        for (const QJsonValue &d : days)
            if (!d.toObject().value("Weight").isNull()
                && dateOf(d.toObject().value("Datetime")) <= QDate::currentDate())
                weighed.append(d.toObject().value("Weight").toDouble());
        QVERIFY(!weighed.isEmpty());
        QVERIFY(days.first().toObject().value("Weight").toDouble() > 0);
        QCOMPARE(tenths(days.first().toObject().value("Weight").toDouble() - weighed.last()),
                 plan.value("LossWeight").toDouble());
    }

    // The girth history is dated up to this week: the list, the two charts,
    // a day's read and the state's girths are the same records.
    void theGirthHistoryIsRecent()
    {
        QMap<QDate, QJsonObject> listed;
        for (int page = 1; page <= 3; ++page)
            for (const QJsonValue &v : get("/api/Mobile_WeiDu?page=" + std::to_string(page)).value("WeiDus").toArray())
                listed.insert(dateOf(v.toObject().value("Datetime")), v.toObject());
        QCOMPARE(listed.size(), 12);
        QVERIFY(listed.lastKey() <= QDate::currentDate() && listed.lastKey() >= QDate::currentDate().addDays(-7));
        QVERIFY(listed.firstKey() >= QDate::currentDate().addDays(-120));
        const QList<std::tuple<const char *, const char *, const char *>> series{
            {"/api/Mobile_SanWeiChart", "XiongWei", "Xiongwei"},
            {"/api/Mobile_SanWeiChart", "YaoWei", "Yaowei"},
            {"/api/Mobile_SanWeiChart", "TunWei", "Tunwei"},
            {"/api/Mobile_SiZhiChart", "DatuiWei", "Datuiwei"},
            {"/api/Mobile_SiZhiChart", "XiaotuiWei", "Xiaotuiwei"},
            {"/api/Mobile_SiZhiChart", "ShoubiWei", "Shoubiwei"}};
        for (const auto &[path, name, girth] : series) {
            QMap<QDate, double> points;
            for (const QJsonValue &p : get(path).value(name).toArray())
                points.insert(dateOf(p.toObject().value("Datetime")), p.toObject().value("Value").toDouble());
            QCOMPARE(points.keys(), listed.keys());
            for (auto it = listed.cbegin(); it != listed.cend(); ++it)
                QCOMPARE(points.value(it.key()), it.value().value(girth).toDouble());
        }
        const QDate newest = listed.lastKey();
        const QJsonObject read = get("/api/Mobile_BodyParam?Datetime=" + newest.toString(Qt::ISODate).toStdString());
        const QJsonObject body = info(kDemo).value("NewBodyParam").toObject();
        for (const char *girth : {"Xiongwei", "Yaowei", "Tunwei", "Datuiwei", "Xiaotuiwei", "Shoubiwei"}) {
            QCOMPARE(read.value(girth).toDouble(), listed.last().value(girth).toDouble());
            QCOMPARE(body.value(girth).toDouble(), listed.last().value(girth).toDouble());
        }
    }

    // Every recommended app has an icon of its own, served as a picture.
    void eachRecommendedAppHasItsOwnIcon()
    {
        QHash<QString, QString> iconOf; // icon address -> app
        QSet<QByteArray> pictures;
        httplib::Client client = m_server->client();
        int apps = 0;
        for (int page = 1; page <= 3; ++page)
            for (const QJsonValue &v :
                 get("/api/Mobile_OtherApp?page=" + std::to_string(page)).value("OtherApps").toArray()) {
                const QJsonObject app = v.toObject();
                const QString icon = app.value("Image").toString();
                const QString title = app.value("Title").toString();
                QVERIFY2(!iconOf.contains(icon), qPrintable(title + " shares " + iconOf.value(icon) + "'s icon"));
                iconOf.insert(icon, title);
                const auto reply = client.Get(QUrl(icon).path().toStdString());
                QVERIFY2(reply && reply->status == 200, qPrintable(icon));
                const QByteArray png = QByteArray::fromStdString(reply->body);
                QVERIFY2(!QImage::fromData(png).isNull(), qPrintable(icon));
                pictures.insert(png);
                ++apps;
            }
        QVERIFY(apps > 10);
        QCOMPARE(int(pictures.size()), apps);
    }

    // Every food entry of her days is in one of the four meals, and the
    // meals add up to the day's total, which the home and the chart show:
    // nothing counts that she cannot see and delete.
    void herMealsAddUpToHerDay_data()
    {
        QTest::addColumn<std::string>("ticket");
        QTest::newRow("演示用户") << kDemo;
        QTest::newRow("小满") << kXiaoman;
        QTest::newRow("阿青") << kAqing;
    }
    void herMealsAddUpToHerDay()
    {
        QFETCH(std::string, ticket);
        for (int offset = 0; offset > -7; --offset) {
            const QJsonObject content = get("/api/Mobile_CalRecord?dateTime=" + day(offset).toStdString(), ticket);
            const QJsonObject record = content.value("CalRecord").toObject();
            int meals[4] = {0, 0, 0, 0};
            for (const QJsonValue &v : content.value("FoodItems").toArray()) {
                const int type = v.toObject().value("Type").toInt(-1);
                QVERIFY2(type >= 0 && type < 4, qPrintable(day(offset) + " " + v.toObject().value("Title").toString()));
                meals[type] += v.toObject().value("ShowHeat").toInt();
            }
            const QString what = day(offset);
            QVERIFY2(meals[0] == record.value("ZaocanShowFoodHeat").toInt(), qPrintable(what));
            QVERIFY2(meals[1] == record.value("WucanShowFoodHeat").toInt(), qPrintable(what));
            QVERIFY2(meals[2] == record.value("WancanShowFoodHeat").toInt(), qPrintable(what));
            QVERIFY2(meals[3] == record.value("JiacanShowFoodHeat").toInt(), qPrintable(what));
            QVERIFY2(meals[0] + meals[1] + meals[2] + meals[3] == record.value("AllShowFoodHeat").toInt(),
                     qPrintable(what));
        }
        QCOMPARE(get("/api/Mobile_Home", ticket).value("FoodHeat").toInt(),
                 get("/api/Mobile_CalRecord?dateTime=" + day().toStdString(), ticket)
                     .value("CalRecord")
                     .toObject()
                     .value("AllShowFoodHeat")
                     .toInt());
    }

    // A food entry names one of the four meals (0 breakfast to 3 a snack);
    // any other type is refused as the server refuses an incomplete entry,
    // and her day stays as it was.
    void aFoodEntryOfNoMealIsRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("taken");
        QTest::newRow("breakfast") << "0" << true;
        QTest::newRow("a snack") << "3" << true;
        QTest::newRow("7") << "7" << false;
        QTest::newRow("4") << "4" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("not a number") << "x" << false;
        QTest::newRow("none") << QString() << false;
    }
    void aFoodEntryOfNoMealIsRefused()
    {
        QFETCH(QString, type);
        QFETCH(bool, taken);
        const std::string date = day(-3).toStdString();
        const auto total = [&] {
            return get("/api/Mobile_CalRecord?dateTime=" + date, kXiaoman)
                .value("CalRecord")
                .toObject()
                .value("AllShowFoodHeat")
                .toInt();
        };
        const int before = total();
        const std::string form
            = "FoodId=101&Weight=100&Datetime=" + date + (type.isNull() ? std::string() : "&Type=" + encoded(type));
        const QJsonObject reply = m_server->send("POST", "/api/Mobile_CalRecordFood", form, kXiaoman);
        QCOMPARE(reply.value("Result").toBool(), taken);
        if (taken) {
            QVERIFY(total() > before);
            return;
        }
        QVERIFY(!reply.value("Content").toObject().value("ErrorMessage").toString().isEmpty());
        QCOMPARE(total(), before);
    }

    // 好友榜 is her friends (whom she follows and who follow her back) and
    // herself, ranked by the 30-day loss; without a friend or a ticket it is
    // empty. Each row is the one the ranking of all users shows for her.
    void theFriendsRankingIsHerMutualFollows_data()
    {
        QTest::addColumn<std::string>("ticket");
        QTest::addColumn<QList<int>>("people"); // herself first, in any order
        QTest::newRow("演示用户") << kDemo << QList<int>{10086, 20417, 20418, 30003, 10088};
        QTest::newRow("小满") << kXiaoman << QList<int>{10088, 20417, 10089, 10086};
        QTest::newRow("阿青") << kAqing << QList<int>{10089, 20417, 10088};
        QTest::newRow("小雨, no friends") << kXiaoyu << QList<int>{};
        QTest::newRow("no ticket") << std::string() << QList<int>{};
    }
    void theFriendsRankingIsHerMutualFollows()
    {
        QFETCH(std::string, ticket);
        QFETCH(QList<int>, people);
        const QJsonArray ranks = send(*m_server, "/api/Mobile_WeightRank?days=30&pkFriend=true", ticket)
                                     .value("Content")
                                     .toObject()
                                     .value("Ranks")
                                     .toArray();
        QList<int> ids;
        for (const QJsonValue &v : ranks)
            ids.append(v.toObject().value("UserId").toInt());
        QCOMPARE(QSet<int>(ids.begin(), ids.end()), QSet<int>(people.begin(), people.end()));
        QCOMPARE(ids.size(), people.size());

        QHash<int, QJsonObject> ofAll;
        for (const QJsonValue &v : get("/api/Mobile_WeightRank?days=30&pkFriend=false").value("Ranks").toArray())
            ofAll.insert(v.toObject().value("UserId").toInt(), v.toObject());
        for (int i = 0; i < ranks.size(); ++i) {
            const QJsonObject row = ranks.at(i).toObject();
            const int id = row.value("UserId").toInt();
            QCOMPARE(row.value("Rank").toInt(), i + 1);
            QVERIFY(!row.value("UserBase").toObject().value("Username").toString().isEmpty());
            if (i > 0)
                QVERIFY(ranks.at(i - 1).toObject().value("Day30LossWeight").toDouble()
                        >= row.value("Day30LossWeight").toDouble());
            // Her weight now, as her space shows it, ends her row.
            QCOMPARE(row.value("EndWeight").toDouble(), get("/api/Mobile_ReadUserInfo?userId=" + std::to_string(id))
                                                            .value("NewBodyParam")
                                                            .toObject()
                                                            .value("Weight")
                                                            .toDouble());
            QCOMPARE(row.value("Day30LossWeight").toDouble(),
                     tenths(row.value("StartWeight").toDouble() - row.value("EndWeight").toDouble()));
            // She is on 总榜 too, with the same figures.
            QVERIFY2(ofAll.contains(id), qPrintable(row.value("UserBase").toObject().value("Username").toString()));
            for (const char *key : {"StartWeight", "EndWeight", "Day30LossWeight", "Day7LossWeight", "Day1LossWeight",
                                    "RecordCount", "WeiBos"})
                QVERIFY2(row.value(key) == ofAll.value(id).value(key), qPrintable(QString::number(id) + " " + key));
        }
    }

    // 总榜 ranks everyone of the community (every person of the people
    // table, every account registered since), once each, by the 30-day loss.
    void theRankingOfAllRanksEveryone()
    {
        QFile file(fixturesDir() + QStringLiteral("/people.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QSet<int> people;
        for (const QJsonValue &p : QJsonDocument::fromJson(file.readAll()).array())
            people.insert(p.toObject().value("Id").toInt());
        // A registered account (an earlier test's, else made now).
        signUp(QStringLiteral("刚加入"));
        const int registered
            = send(*m_server, "/api/Mobile_Login?username=" + encoded(QStringLiteral("刚加入")) + "&password=secret99",
                   "")
                  .value("Content")
                  .toObject()
                  .value("UserId")
                  .toInt();
        QVERIFY(registered > 0);
        people.insert(registered);

        const QJsonArray ranks = get("/api/Mobile_WeightRank?days=30&pkFriend=false").value("Ranks").toArray();
        QSet<int> ranked;
        for (int i = 0; i < ranks.size(); ++i) {
            const QJsonObject row = ranks.at(i).toObject();
            ranked.insert(row.value("UserId").toInt());
            QCOMPARE(row.value("Rank").toInt(), i + 1);
            if (i > 0)
                QVERIFY(ranks.at(i - 1).toObject().value("Day30LossWeight").toDouble()
                        >= row.value("Day30LossWeight").toDouble());
        }
        QCOMPARE(int(ranked.size()), int(ranks.size()));
        QCOMPARE(ranked, people);
    }

    // A follow back makes a friend of both sides' rankings; an unfollow
    // takes her out of both.
    void aFollowBackMakesAFriendOnBothRankings()
    {
        QVERIFY(change("POST", "/api/Mobile_Fans", "FriendUserId=10086", kXiaoyu));
        QVERIFY(friendsRanking(kXiaoyu).isEmpty());
        QVERIFY(!friendsRanking(kDemo).contains(10087));
        QVERIFY(change("POST", "/api/Mobile_Fans", "FriendUserId=10087", kDemo));
        const QList<int> hers = friendsRanking(kXiaoyu);
        QCOMPARE(QSet<int>(hers.begin(), hers.end()), (QSet<int>{10087, 10086}));
        QVERIFY(friendsRanking(kDemo).contains(10087));
        QVERIFY(
            m_server->send("DELETE", "/api/Mobile_Fans?FriendUserId=10087", httplib::MultipartFormDataItems{}, kDemo)
                .value("Result")
                .toBool());
        QVERIFY(friendsRanking(kXiaoyu).isEmpty());
        QVERIFY(!friendsRanking(kDemo).contains(10087));
    }
};

ZELVARA_TEST(DemoBodyAndDiaryTest)
#include "tst_DemoBodyAndDiary.moc"
