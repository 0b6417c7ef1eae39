/*
 * Checks the diary's data layer without screens: how replies become records, how values are
 * derived from them, and which requests are sent. Parsing is tested on JSON built in place, with
 * texts for numbers, nulls and missing keys. Requests go to a fake server created anew for each
 * test; a call is made, the test waits until its callback has run, and then the recorded request
 * or the result is compared. The callbacks write to local variables by reference, so a test must
 * wait for a callback before it returns or reuses them.
 */
#include "TestRegistry.h"

#include "FakeServer.h"
#include "FakeServices.h"

#include "diary/CalRecord.h"
#include "diary/DiaryChart.h"
#include "diary/Food.h"
#include "diary/FoodCategory.h"
#include "diary/Sport.h"

#include <QJsonArray>
#include <QTest>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// The reply envelope: Result tells success from refusal, and Content holds the payload in both
// cases.
QJsonObject ok(const QJsonValue &content)
{
    return {{"Result", true}, {"Content", content}};
}

// A refusal uses the same envelope with Result false, so the client has to look inside the body
// for the failure; its message is expected back in the error's userInfo.
QJsonObject refused()
{
    return {{"Result", false}, {"Content", QJsonObject{{"ErrorMessage", "不行"}, {"ErrorType", 0}}}};
}

QJsonObject foodEntry(int id, int type, const QString &title)
{
    return {{"Id", id}, {"Type", type}, {"Title", title}, {"ShowHeat", 100}, {"ShowWeight", 50}, {"CalRecordId", 7}};
}

// Parameters travel in key order; what matters is the set of fields.
Pairs sorted(Pairs pairs)
{
    // Sorts a copy by key and then by value. Doubled fields stay in the list, so a field sent
    // twice still fails the comparison.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Captures both variables by reference, so they must outlive the request. The block runs on
// success too, with an error that tests false, and called is what tells a finished call from one
// still under way.
ApiRequest::ErrorBlock recording(bool &called, net::Error &error)
{
    return [&called, &error](const net::Error &e) {
        called = true;
        error = e;
    };
}

} // namespace

// The diary's records read leniently, the deficit and the meal split, and
// every diary request exactly as the server expects it.
class DiaryRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_server = zt::FakeServices::serve(); }
    void cleanup()
    {
        zt::FakeServices::reset();
        m_server.reset();
    }

    void calRecordReadsNumbersTextsAndMissingKeys()
    {
        const CalRecord r = CalRecord::initWithAttributes(QJsonObject{{"Bmr", "1250"},
                                                                      {"SportHeat", 200.9},
                                                                      {"AllShowFoodHeat", QJsonValue::Null},
                                                                      {"ZaocanShowFoodHeat", 300},
                                                                      {"Id", 7},
                                                                      {"Datetime", "2015-03-02T00:00:00"}});
        // Numbers sent as text are parsed, and 200.9 is cut to 200, not rounded. Null and missing
        // keys both give 0.
        QCOMPARE(r.bmr(), 1250);
        QCOMPARE(r.sportHeat(), 200);
        QCOMPARE(r.allShowFoodHeat(), 0);
        QCOMPARE(r.wucanShowFoodHeat(), 0);
        // Groups 0 to 3 are the meals and 4 is the sport, the same numbering as the sections of
        // the day screen.
        QCOMPARE(r.heatOfGroup(0), 300);
        QCOMPARE(r.heatOfGroup(4), 200);
        QCOMPARE(r.date().date(), QDate(2015, 3, 2));
        const CalRecord empty = CalRecord::initWithAttributes({});
        QCOMPARE(empty.datetime(), QString());
        QCOMPARE(empty.deficit(), 0);
    }

    // The deficit is budget plus sport minus food, so a negative result means more was eaten than
    // the day allowed.
    void deficit_data()
    {
        QTest::addColumn<int>("bmr");
        QTest::addColumn<int>("sport");
        QTest::addColumn<int>("food");
        QTest::addColumn<int>("deficit");
        QTest::newRow("nothing eaten") << 1200 << 0 << 0 << 1200;
        QTest::newRow("over budget") << 1200 << 100 << 1500 << -200;
        QTest::newRow("footer example") << 1300 << 200 << 1800 << -300;
        // 2147483647 + 1 does not fit an int and has to wrap to the lowest value. That value is
        // written as -2147483647 - 1 because the literal 2147483648 is itself too large for an
        // int.
        QTest::newRow("wraps, never undefined") << 2147483647 << 1 << 0 << int(-2147483647 - 1);
    }
    void deficit()
    {
        QFETCH(int, bmr);
        QFETCH(int, sport);
        QFETCH(int, food);
        CalRecord r;
        r.setBmr(bmr);
        r.setSportHeat(sport);
        r.setAllShowFoodHeat(food);
        // QTEST compares with the column of that name, and the column's type must be the type of
        // the first argument, here int.
        QTEST(r.deficit(), "deficit");
    }

    void daySplitsFoodIntoMealsInReplyOrder()
    {
        // Type is the index of the meal. Only 0 to 3 have a list, so entries 2 (type 5) and 5
        // (type -1) are left out, and entries 1 and 4 share meal 1 in the order sent.
        const QJsonObject content{
            {"CalRecord", QJsonObject{{"Bmr", 1300}}},
            {"FoodItems",
             QJsonArray{foodEntry(1, 1, "米饭"), foodEntry(2, 5, "不属于任何一餐"), foodEntry(3, 3, "苹果"),
                        foodEntry(4, 1, "青菜"), foodEntry(5, -1, "负数"), foodEntry(6, 0, "牛奶")}},
            {"SportItems", QJsonArray{QJsonObject{{"Id", 9}, {"Title", "慢跑"}, {"Time", "30"}, {"Heat", 120}}}},
        };
        const CalRecordDay day = CalRecordDay::initWithAttributes(content);
        QCOMPARE(day.record().bmr(), 1300);
        // Four lists exist even when a meal is empty, so callers can index 0 to 3 without checking
        // the size.
        QCOMPARE(day.meals().size(), 4);
        auto ids = [&](int meal) {
            QList<int> out;
            for (const FoodItem &f : day.meals().at(meal))
                out << f.thisId();
            return out;
        };
        QCOMPARE(ids(0), QList<int>{6});
        QCOMPARE(ids(1), (QList<int>{1, 4}));
        QCOMPARE(ids(2), QList<int>{});
        QCOMPARE(ids(3), QList<int>{3});
        QCOMPARE(day.sports().size(), 1);
        QCOMPARE(day.sports().first().amountText(), QString("120大卡(30分钟)"));
        QCOMPARE(day.meals().at(1).first().amountText(), QString("100大卡(50克)"));

        // No "CalRecord" at all: a record of zeros, not a failure.
        const CalRecordDay bare = CalRecordDay::initWithAttributes({});
        QCOMPARE(bare.record().bmr(), 0);
        QCOMPARE(bare.meals().size(), 4);
    }

    void dayAndListRequests()
    {
        m_server->json("GET", "/api/Mobile_CalRecord", ok(QJsonObject{{"CalRecord", QJsonObject{{"Bmr", 1400}}}}));
        std::optional<CalRecordDay> day;
        CalRecord::getDayWithDateTime("2015-03-02", nullptr,
                                      [&](const std::optional<CalRecordDay> &d, const net::Error &) { day = d; });
        QTRY_VERIFY(day);
        QCOMPARE(day->record().bmr(), 1400);
        QCOMPARE(sorted(m_server->lastRequest().queryItems), sorted(Pairs{{"dateTime", "2015-03-02"}}));

        // A page without "CalRecords" is an empty list, no error.
        bool called = false;
        std::optional<QList<CalRecord>> list;
        net::Error error;
        CalRecord::getListWithParameters({{"page", 2}}, nullptr,
                                         [&](const std::optional<QList<CalRecord>> &l, const net::Error &e) {
                                             called = true;
                                             list = l;
                                             error = e;
                                         });
        QTRY_VERIFY(called);
        // The reply set above has "CalRecord" but no "CalRecords", so it serves as the page
        // without a list. An unset list would mean a refusal, so presence is checked as well as
        // emptiness.
        QVERIFY(list && list->isEmpty());
        QVERIFY(!error);
        QCOMPARE(sorted(m_server->lastRequest().queryItems), sorted(Pairs{{"page", "2"}}));

        // Refused: no list and the server's message.
        m_server->json("GET", "/api/Mobile_CalRecord", refused());
        // Still true from the call before; without this the wait would end at once and the checks
        // would see old values.
        called = false;
        CalRecord::getListWithParameters({{"page", 1}}, nullptr,
                                         [&](const std::optional<QList<CalRecord>> &l, const net::Error &e) {
                                             called = true;
                                             list = l;
                                             error = e;
                                         });
        QTRY_VERIFY(called);
        QVERIFY(!list);
        QCOMPARE(error.userInfo.value("ErrorMessage").toString(), QString("不行"));
    }

    void entryWritesSendExactlyTheirFields()
    {
        // The star matches any method, so one reply serves POST, PUT and DELETE, and the method
        // itself is checked on the recorded request.
        m_server->json("*", "/api/Mobile_CalRecordFood", ok(QJsonObject{}));
        m_server->json("*", "/api/Mobile_CalRecordSport", ok(QJsonObject{}));
        bool called = false;
        net::Error error;

        FoodItem::postRecord(31, 100, "2015-03-02", 2, nullptr, recording(called, error));
        QTRY_VERIFY(called);
        // Unitid goes out as 0 although the call is given no unit; Type carries the meal, here 2.
        QCOMPARE(sorted(m_server->lastRequest().formItems),
                 sorted(Pairs{
                     {"FoodId", "31"}, {"Weight", "100"}, {"Datetime", "2015-03-02"}, {"Unitid", "0"}, {"Type", "2"}}));
        called = false;
        FoodItem::putRecord(501, 7, 125, 3, nullptr, recording(called, error));
        QTRY_VERIFY(called);
        QCOMPARE(m_server->lastRequest().method, QByteArray("PUT"));
        // An update names the entry and its day record in the query and puts only the new values
        // in the form.
        QCOMPARE(sorted(m_server->lastRequest().queryItems),
                 sorted(Pairs{{"foodRecordItemId", "501"}, {"calRecordId", "7"}}));
        QCOMPARE(sorted(m_server->lastRequest().formItems), sorted(Pairs{{"Weight", "125"}, {"Unitid", "3"}}));
        called = false;
        FoodItem::deleteRecord(501, 7, nullptr, recording(called, error));
        QTRY_VERIFY(called);
        QCOMPARE(m_server->lastRequest().method, QByteArray("DELETE"));
        QCOMPARE(sorted(m_server->lastRequest().queryItems),
                 sorted(Pairs{{"foodRecordItemId", "501"}, {"calRecordId", "7"}}));
        QVERIFY(m_server->lastRequest().body.isEmpty());

        called = false;
        SportItem::postRecord(12, 60, "2015-03-02", nullptr, recording(called, error));
        QTRY_VERIFY(called);
        QCOMPARE(sorted(m_server->lastRequest().formItems),
                 sorted(Pairs{{"SportId", "12"}, {"Time", "60"}, {"Datetime", "2015-03-02"}}));
        called = false;
        SportItem::putRecord(88, 7, 45, nullptr, recording(called, error));
        QTRY_VERIFY(called);
        // Sport entries follow the same split, with their own name for the entry's id and with
        // Time in place of weight and unit.
        QCOMPARE(sorted(m_server->lastRequest().queryItems),
                 sorted(Pairs{{"sportRecordItemId", "88"}, {"calRecordId", "7"}}));
        QCOMPARE(sorted(m_server->lastRequest().formItems), sorted(Pairs{{"Time", "45"}}));
        called = false;
        SportItem::deleteRecord(88, 7, nullptr, recording(called, error));
        QTRY_VERIFY(called);
        QCOMPARE(m_server->lastRequest().method, QByteArray("DELETE"));
        QVERIFY(!error);
    }

    void catalogueRecords()
    {
        const Food food = Food::initWithAttributes(QJsonObject{
            {"Id", "31"}, {"Title", "苹果"}, {"Heat", 52.7}, {"瘦身指数", 99}, {"Image", "http://x/a.png"}});
        QCOMPARE(food.thisId(), 31);
        QCOMPARE(food.heat(), 52);
        // One star for each full 20 points: 99 / 20 gives 4.
        QCOMPARE(food.litStars(), 4);
        QCOMPARE(food.anotherTitle(), QString());

        const FoodCategory dish = FoodCategory::initWithAttributes(QJsonObject{{"Belong", 1}, {"Title", "其他"}});
        QCOMPARE(dish.belong(), 1);

        const Sport sport = Sport::initWithAttributes(QJsonObject{{"Meituo", 0.06}, {"Id", 3}});
        // The factor is multiplied by the weight and shown with one decimal: 0.06 x 55 = 3.3. A
        // missing factor counts as 0 and gives 0.0.
        QCOMPARE(sport.burnTextForWeight(55), QString("3.3"));
        QCOMPARE(Sport::initWithAttributes({}).burnTextForWeight(55), QString("0.0"));
    }

    // The edges of the steps are covered: 59 / 20 is 2 and 60 / 20 is 3. Results are kept within 0
    // to 5, so 150 does not give 7 and -20 does not give -1.
    void stars_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("lit");
        QTest::newRow("19") << 19 << 0;
        QTest::newRow("45") << 45 << 2;
        QTest::newRow("59") << 59 << 2;
        QTest::newRow("60") << 60 << 3;
        QTest::newRow("100") << 100 << 5;
        QTest::newRow("150 stays five") << 150 << 5;
        QTest::newRow("negative") << -20 << 0;
    }
    void stars()
    {
        QFETCH(int, index);
        QTEST(Food::litStarsForIndex(index), "lit");
    }

    void foodDetailReadsTheReplyAsSent()
    {
        // Heat 52.9 is cut to 52, while nutrients keep their fraction as float. Texts such as
        // "0.2" and "200" are read as numbers, and the number 1 in IsFav is read as true.
        const FoodDetail d = FoodDetail::initWithAttributes(
            QJsonObject{{"Food", QJsonObject{{"Title", "苹果"},
                                             {"Heat", 52.9},
                                             {"瘦身指数", 59},
                                             {"Nutrients", QJsonObject{{"DBZ", 12.34}, {"ZF", "0.2"}}},
                                             {"SYXG", ""},
                                             {"JieShao", "好吃"}}},
                        {"FoodUnits", QJsonArray{QJsonObject{{"Title", "个"}, {"Weight", "200"}}}},
                        {"IsFav", 1}});
        QCOMPARE(d.title(), QString("苹果"));
        QCOMPARE(d.heat(), 52);
        QCOMPARE(d.shoushengzhishu(), 59);
        QCOMPARE(d.nutrient("DBZ"), 12.34f);
        QCOMPARE(d.nutrient("ZF"), 0.2f);
        QCOMPARE(d.nutrient("QWS"), 0.0f);
        QVERIFY(!d.showsSection("SYXG")); // the empty text leaves it out
        QVERIFY(d.showsSection("SYRQ"));  // absent: shown, empty
        QCOMPARE(d.sectionText("JieShao"), QString("好吃"));
        QCOMPARE(d.foodUnits().size(), 1);
        QCOMPARE(d.foodUnits().first().weight, 200);
        QVERIFY(d.isFav());

        const FoodDetail bare = FoodDetail::initWithAttributes({});
        QCOMPARE(bare.heat(), 0);
        QCOMPARE(bare.nutrient("DBZ"), 0.0f);
        QVERIFY(bare.foodUnits().isEmpty());
        QVERIFY(!bare.isFav());
        // 4.184 kJ per kcal.
        QCOMPARE(QString::asprintf("%.0f", FoodDetail::kilojoulesForHeat(52)), QString("218"));
        // 100 x 4.184 = 418.4 prints as 418, and 52 x 4.184 = 217.57 above prints as 218.
        QCOMPARE(QString::asprintf("%.0f", FoodDetail::kilojoulesForHeat(100)), QString("418"));
    }

    void catalogueRequests()
    {
        m_server->json("GET", "/api/Mobile_Food",
                       ok(QJsonObject{{"Foods", QJsonArray{QJsonObject{{"Id", 1}}, QJsonObject{{"Id", 2}}}}}));
        m_server->json("*", "/api/Mobile_FoodFav", ok(QJsonObject{}));
        m_server->json("GET", "/api/Mobile_FoodCategory", ok(QJsonObject{{"Categories", QJsonArray{QJsonObject{}}}}));
        // Closes the connection without a reply, to produce a transport failure as opposed to a
        // refusal.
        m_server->route("GET", "/api/Mobile_Sport", zt::Reply::dropped());

        std::optional<QList<Food>> foods;
        Food::getListWithParameters({{"page", 1}, {"keyword", "苹 果"}}, nullptr,
                                    [&](const std::optional<QList<Food>> &l, const net::Error &) { foods = l; });
        QTRY_VERIFY(foods);
        QCOMPARE(foods->size(), 2);
        // The keyword is compared in its decoded form, so the blank inside it must survive the URL
        // encoding.
        QCOMPARE(sorted(m_server->lastRequest().queryItems), sorted(Pairs{{"page", "1"}, {"keyword", "苹 果"}}));

        // A favourites page without "Foods": empty, no error.
        foods.reset();
        Food::getFavListWithParameters({{"page", 1}}, nullptr,
                                       [&](const std::optional<QList<Food>> &l, const net::Error &) { foods = l; });
        QTRY_VERIFY(foods);
        QVERIFY(foods->isEmpty());

        bool called = false;
        net::Error error;
        // Setting a favourite is a POST with FoodId in the form; clearing it is a DELETE with
        // foodId in the query. The first letters differ, and the comparison is case-sensitive.
        Food::setFavWithFoodId(31, true, nullptr, recording(called, error));
        QTRY_VERIFY(called);
        QCOMPARE(m_server->lastRequest().method, QByteArray("POST"));
        QCOMPARE(sorted(m_server->lastRequest().formItems), sorted(Pairs{{"FoodId", "31"}}));
        called = false;
        Food::setFavWithFoodId(31, false, nullptr, recording(called, error));
        QTRY_VERIFY(called);
        QCOMPARE(m_server->lastRequest().method, QByteArray("DELETE"));
        QCOMPARE(sorted(m_server->lastRequest().queryItems), sorted(Pairs{{"foodId", "31"}}));

        std::optional<QList<FoodCategory>> categories;
        FoodCategory::getListWithParameters(
            {{"type", "all"}}, nullptr,
            [&](const std::optional<QList<FoodCategory>> &l, const net::Error &) { categories = l; });
        QTRY_VERIFY(categories);
        // An empty object still counts as a category, so one entry is expected.
        QCOMPARE(categories->size(), 1);

        // A transport failure gives an empty list with the error.
        called = false;
        std::optional<QList<Sport>> sports;
        Sport::getListWithParameters({{"page", 1}}, nullptr,
                                     [&](const std::optional<QList<Sport>> &l, const net::Error &e) {
                                         called = true;
                                         sports = l;
                                         error = e;
                                     });
        QTRY_VERIFY(called);
        // Unlike a refusal, which leaves the list unset, a dropped connection gives an empty list,
        // so a caller has to look at the error to tell it from an empty page.
        QVERIFY(sports && sports->isEmpty());
        QVERIFY(error);
    }

    // The margin is a seventh of the spread, or 1 when all values are equal. The bottom is then
    // raised to 0 unless a value itself lies below 0: -70 to 70 has a margin of 20 and keeps its
    // bottom at -90.
    void chartRangeEnclosesEveryPoint_data()
    {
        QTest::addColumn<QList<qreal>>("values");
        QTest::addColumn<float>("bottom");
        QTest::addColumn<float>("top");
        QTest::newRow("three days") << QList<qreal>{1200, 1500, 1900} << 1100.0f << 2000.0f;
        QTest::newRow("one day") << QList<qreal>{1500} << 1499.0f << 1501.0f;
        // Calories are never negative: the axis stops at 0.
        QTest::newRow("margin stops at 0") << QList<qreal>{50, 750} << 0.0f << 850.0f;
        QTest::newRow("a day of 0 kcal first") << QList<qreal>{0, 700, 1400} << 0.0f << 1600.0f;
        QTest::newRow("a day of 0 kcal between") << QList<qreal>{1400, 0, 700} << 0.0f << 1600.0f;
        QTest::newRow("one day of 0 kcal") << QList<qreal>{0} << 0.0f << 1.0f;
        QTest::newRow("every day 0 kcal") << QList<qreal>{0, 0, 0} << 0.0f << 1.0f;
        // Equal values take the margin of 1: 0.5 + 1 = 1.5 at the top, while -0.5 at the bottom is
        // raised to 0.
        QTest::newRow("every day 0.5 kcal") << QList<qreal>{0.5, 0.5} << 0.0f << 1.5f;
        // A value no day can have still stays on the plot.
        QTest::newRow("a negative value") << QList<qreal>{-70, 0, 70} << -90.0f << 90.0f;
    }
    void chartRangeEnclosesEveryPoint()
    {
        QFETCH(QList<qreal>, values);
        QList<WeightChart> points;
        for (qreal v : values) {
            WeightChart p;
            p.setValue(float(v));
            p.setDatetime("2015-03-02T00:00:00");
            points << p;
        }
        const ui::LineGraphRange range = DiaryChart::yRangeForPoints(points);
        QTEST(range.bottom, "bottom");
        QTEST(range.top, "top");
        QCOMPARE(DiaryChart::xLabelsForPoints(points).first(), QString("03.02"));
    }

    void chartRequestAndLabels()
    {
        m_server->json("GET", "/api/Mobile_SportChart",
                       ok(QJsonObject{{"Sports", QJsonArray{QJsonObject{{"Value", 1234.6},
                                                                        {"Datetime", "2015-03-02T00:00:00"}}}}}));
        std::optional<QList<WeightChart>> points;
        DiaryChart::getWithKind(DiaryChart::Kind::Sport, nullptr,
                                [&](const std::optional<QList<WeightChart>> &l, const net::Error &) { points = l; });
        QTRY_VERIFY(points);
        QCOMPARE(points->size(), 1);
        // Labels round to whole calories, 1234.6 to 1235, whereas the integer record fields cut
        // the fraction off.
        QCOMPARE(DiaryChart::pointLabelsForPoints(*points), QStringList{"1235大卡"});
        // The kind of chart selects the address, and no parameter is sent along with it.
        QVERIFY(m_server->lastRequest().queryItems.isEmpty());
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};

ZELVARA_TEST(DiaryRecordsTest)

#include "tst_DiaryRecords.moc"
