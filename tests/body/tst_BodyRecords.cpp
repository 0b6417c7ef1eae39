/*
 * Checks how small JSON replies become body records, and what those records then work out for the
 * screens. The first Qt Test class builds records from JSON; the second runs calculations on
 * records filled through setters or on typed text. Where a slot has a partner ending in _data, Qt
 * Test calls the partner first to fill a table, then runs the slot once per row. QFETCH looks
 * columns up by name, so names and types must agree on both sides. Helpers ahead of the classes
 * parse inline JSON, make bare chart points and load devserver fixtures with their day tokens
 * turned into dates.
 */
#include "TestRegistry.h"

#include "body/BodyChart.h"
#include "body/Weidu.h"
#include "body/WeightChart.h"
#include "body/WeightRank.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {

// The assertion catches a typing slip in a test's JSON. Where assertions are compiled out, such a
// slip gives an empty object instead, and the test then fails on its values rather than here.
QJsonObject object(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    Q_ASSERT(document.isObject());
    return document.object();
}

// Sets the value alone and leaves the datetime at its default, which is enough for yRange: the
// range depends on the plotted numbers and not on their days.
QList<WeightChart> points(const QList<float> &values)
{
    QList<WeightChart> out;
    for (float v : values) {
        WeightChart point;
        point.setValue(v);
        out.append(point);
    }
    return out;
}

// A fixture of the devserver's body routes, whole, its days relative to
// today ("{{DAY-3}}") filled in as the devserver fills them.
QJsonObject devserverFixture(const QString &name)
{
    // The macro must expand to a string literal, because it is joined with the relative path at
    // compile time. The fixtures are read from the devserver's own folder, so a change made there
    // reaches these tests without a copy.
    QFile file(QStringLiteral(ZELVARA_TEST_DATA "/../../tools/devserver/fixtures/body/") + name);
    // A missing or unreadable file gives an empty object rather than a failure. Callers therefore
    // have to check that the key or the items they want are there before looping over them.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The sign is mandatory and belongs to the captured group: "{{DAY-3}}" captures "-3" and
    // "{{DAY+0}}" captures "+0", while "{{DAY3}}" is left as it stands.
    static const QRegularExpression day(QStringLiteral("\\{\\{DAY([+-]\\d+)\\}\\}"));
    // Each replacement changes the text, so the search starts again from the beginning instead of
    // going on with old offsets: "{{DAY-3}}" has nine characters and the ISO date put in its place
    // has ten. The loop ends because a date never forms a new token.
    for (QRegularExpressionMatch m = day.match(text); m.hasMatch(); m = day.match(text))
        text.replace(m.capturedStart(), m.capturedLength(),
                     QDate::currentDate().addDays(m.captured(1).toInt()).toString(Qt::ISODate));
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Its "Content" when it is a success reply; a history (no envelope) whole.
QJsonObject devserverContent(const QString &name)
{
    const QJsonObject fixture = devserverFixture(name);
    // The presence of "Result" tells the two fixture shapes apart. A refused reply, or one whose
    // "Result" is not a boolean, comes back as an empty object, so a caller looking for its items
    // key notices.
    if (!fixture.contains(QStringLiteral("Result")))
        return fixture;
    return fixture.value(QStringLiteral("Result")).toBool() ? fixture.value(QStringLiteral("Content")).toObject()
                                                            : QJsonObject();
}

} // namespace

// The body records built from small replies: nulls, missing keys and wrong
// types read leniently, never failing.
class BodyRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    // Rows go from a complete point to one with unusable types. Text holding a number counts as
    // that number, and null or a missing key gives 0 and an empty datetime.
    void weightChart_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("datetime");

        QTest::newRow("full") << QByteArray(R"({"Value": 55.5, "Datetime": "2015-03-08T07:30:00"})") << 55.5f
                              << "2015-03-08T07:30:00";
        QTest::newRow("numeric text") << QByteArray(R"({"Value": "56.2", "Datetime": "2015-03-08"})") << 56.2f
                                      << "2015-03-08";
        QTest::newRow("nulls") << QByteArray(R"({"Value": null, "Datetime": null})") << 0.0f << "";
        QTest::newRow("missing") << QByteArray("{}") << 0.0f << "";
        // The two fields fall back differently: an object has no numeric reading and gives 0,
        // while the number 20150308 is kept as its digits in text form.
        QTest::newRow("wrong types") << QByteArray(R"({"Value": {"a": 1}, "Datetime": 20150308})") << 0.0f
                                     << "20150308";
    }
    void weightChart()
    {
        QFETCH(QByteArray, json);
        QFETCH(float, value);
        QFETCH(QString, datetime);
        const WeightChart point = WeightChart::initWithAttributes(object(json));
        // QCOMPARE on floats allows a small relative difference, so 56.2 read from JSON matches
        // 56.2f. Against an expected 0 that allowance shrinks to nothing, and the value must be
        // exactly 0.
        QCOMPARE(point.value(), value);
        QCOMPARE(point.datetime(), datetime);
    }

    // Both record types keep the datetime as text and turn it into a date on request. The point
    // keeps its time of day, 06:30 here, while the girth record answers with the day alone.
    void pointDates()
    {
        WeightChart point;
        point.setDatetime(QStringLiteral("2015-03-08T06:30:00"));
        QCOMPARE(point.date(), QDateTime(QDate(2015, 3, 8), QTime(6, 30)));
        QCOMPARE(point.dateTextWithFormat("yyyy-MM-dd"), QStringLiteral("2015-03-08"));
        QCOMPARE(point.dateTextWithFormat("MM.dd"), QStringLiteral("03.08"));
        Weidu record;
        record.setDatetime(QStringLiteral("2015-03-08T00:00:00"));
        QCOMPARE(record.day(), QDate(2015, 3, 8));
        QCOMPARE(record.dateTextWithFormat("MM-dd"), QStringLiteral("03-08"));
        // Text that is no date must give an invalid day, not today or some default, so that
        // callers can test isValid() before using it.
        record.setDatetime(QStringLiteral("soon"));
        QVERIFY(!record.day().isValid());
    }

    void weidu_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<float>>("girths"); // row order: bust, waist, hip, thigh, calf, arm
        QTest::addColumn<QString>("datetime");

        // The JSON keys stand in another order than the expected list on purpose. "Datuiwei" comes
        // first in the reply but its 52.5 is expected at index 3, so reading by position instead
        // of by key would fail.
        QTest::newRow("full") << QByteArray(R"({"Datuiwei": 52.5, "Xiaotuiwei": 34, "Yaowei": 68, "Tunwei": 92, )"
                                            R"("Shoubiwei": 26.5, "Xiongwei": 88, "Datetime": "2015-03-08T00:00:00"})")
                              << QList<float>{88, 68, 92, 52.5f, 34, 26.5f} << "2015-03-08T00:00:00";
        // Shows each lenient reading beside the others: "85.5" gives 85.5, null gives 0, "abc"
        // gives 0, true gives 1, and the two absent keys give 0.
        QTest::newRow("texts and nulls") << QByteArray(
            R"({"Xiongwei": "85.5", "Yaowei": null, "Tunwei": "abc", "Datuiwei": true})")
                                         << QList<float>{85.5f, 0, 0, 1, 0, 0} << "";
        QTest::newRow("empty") << QByteArray("{}") << QList<float>{0, 0, 0, 0, 0, 0} << "";
    }
    void weidu()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<float>, girths);
        QFETCH(QString, datetime);
        const Weidu record = Weidu::initWithAttributes(object(json));
        // The index is cast straight to the enum, which ties this loop to the enum's order: bust,
        // waist, hip, thigh, calf, arm. Each expected list needs at least kGirthCount entries,
        // since at() does not accept an index past the end.
        for (int i = 0; i < Weidu::kGirthCount; ++i)
            QCOMPARE(record.girth(Weidu::Girth(i)), girths.at(i));
        QCOMPARE(record.datetime(), datetime);
    }

    void weightRank_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("userId");
        QTest::addColumn<int>("rank");
        QTest::addColumn<float>("loss");
        QTest::addColumn<QString>("username");

        // "Rank" and "Day30LossWeight" get different values from their neighbours, 1 and 3 against
        // 0.2 and 1.1 for the shorter spans, so a getter reading the wrong key shows up.
        QTest::newRow("full") << QByteArray(
            R"({"UserId": 10086, "WeiBos": 12, "StartWeight": 60.5, "EndWeight": 57.5, )"
            R"("RecordCount": 20, "TimeSpan": 30, "Day1LossWeight": 0.2, )"
            R"("Day7LossWeight": 1.1, "Day30LossWeight": 3, "Rank": 1, )"
            R"("UserBase": {"Id": 10086, "Username": "小美", "Face": "f.png"}})")
                              << 10086 << 1 << 3.0f << "小美";
        // Whole and signed numbers may arrive as text: "7" and "4" are read as integers, and
        // "-1.5" keeps its sign, which stands for a gain.
        QTest::newRow("texts") << QByteArray(R"({"UserId": "7", "Rank": "4", "Day30LossWeight": "-1.5"})") << 7 << 4
                               << -1.5f << "";
        // A fractional rank is cut, not rounded: 2.9 gives 2. The null "UserBase" still leaves a
        // user object that can be asked for its name, and that name is empty.
        QTest::newRow("null user") << QByteArray(R"({"Rank": 2.9, "UserBase": null})") << 0 << 2 << 0.0f << "";
        QTest::newRow("empty") << QByteArray("{}") << 0 << 0 << 0.0f << "";
    }
    void weightRank()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, userId);
        QFETCH(int, rank);
        QFETCH(float, loss);
        QFETCH(QString, username);
        const WeightRank row = WeightRank::initWithAttributes(object(json));
        QCOMPARE(row.userId(), userId);
        QCOMPARE(row.rank(), rank);
        QCOMPARE(row.day30LossWeight(), loss);
        QCOMPARE(row.userBase().username(), username);
    }

    // Covers the numeric fields which the table test above does not compare, so that a mistyped
    // key among them is noticed too.
    void rankKeepsTheUnshownFields()
    {
        const WeightRank row = WeightRank::initWithAttributes(
            object(R"({"WeiBos": 12, "StartWeight": 60.5, "EndWeight": 57.5, "RecordCount": 20, "TimeSpan": 30, )"
                   R"("Day1LossWeight": 0.2, "Day7LossWeight": 1.1})"));
        QCOMPARE(row.weiBos(), 12);
        QCOMPARE(row.startWeight(), 60.5f);
        QCOMPARE(row.endWeight(), 57.5f);
        QCOMPARE(row.recordCount(), 20);
        QCOMPARE(row.timeSpan(), 30);
        QCOMPARE(row.day1LossWeight(), 0.2f);
        QCOMPARE(row.day7LossWeight(), 1.1f);
    }

    void chartSeries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("json");
        // One entry per series, empty ones included. The number of entries is checked as well, so
        // a series without data has to keep its place instead of being left out, which would shift
        // the series after it.
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<bool>("hasData");

        // A weight chart has one series, so its two points give the sizes {2}. The points carry no
        // datetime, which must not stop them from being counted.
        QTest::newRow("weight") << int(BodyChart::Kind::Weight)
                                << QByteArray(R"({"Weight": [{"Value": 60}, {"Value": 59.5}]})") << QList<int>{2}
                                << true;
        QTest::newRow("three girths")
            << int(BodyChart::Kind::Sanwei)
            << QByteArray(R"({"XiongWei": [{"Value": 88}], "YaoWei": [{"Value": 68}, {"Value": 67}], "TunWei": []})")
            << QList<int>{1, 2, 0} << true;
        // Only series 1 decides whether there is a chart.
        QTest::newRow("first series missing")
            << int(BodyChart::Kind::Tuiwei) << QByteArray(R"({"XiaotuiWei": [{"Value": 34}], "ShoubiWei": 5})")
            << QList<int>{0, 1, 0} << false;
    }
    void chartSeries()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, json);
        QFETCH(QList<int>, sizes);
        QFETCH(bool, hasData);
        // The kind is stored in the table as an int and cast back here. It has to match the keys
        // in the JSON, because the kind decides which keys are read and in which order.
        const BodyChart chart = BodyChart::initWithAttributes(object(json), BodyChart::Kind(kind));
        QList<int> got;
        for (const QList<WeightChart> &series : chart.series())
            got.append(series.size());
        QCOMPARE(got, sizes);
        QCOMPARE(chart.hasData(), hasData);
    }

    // The second series holds a 2016 date that must not turn up among the labels. Its single point
    // also differs in number from the first series' two, so labels taken from the wrong series
    // would be both wrong and too few.
    void chartLabelsComeFromTheFirstSeries()
    {
        const BodyChart chart
            = BodyChart::initWithAttributes(object(R"({"XiongWei": [{"Value": 88, "Datetime": "2015-03-08T00:00:00"}, )"
                                                   R"({"Value": 87, "Datetime": "2015-12-31T23:59:59"}], )"
                                                   R"("YaoWei": [{"Value": 68, "Datetime": "2016-01-01T00:00:00"}]})"),
                                            BodyChart::Kind::Sanwei);
        QCOMPARE(chart.xLabels(), (QStringList{"03.08", "12.31"}));
    }

    // The devserver's body fixtures read as the screens will read them.
    void devserverFixtures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("itemsKey");
        QTest::addColumn<int>("count");
        // The lists, charts and both rankings are worked out by the
        // devserver from these (its own tests read them served).
        QTest::newRow("girth history") << "Mobile_WeiDu.json"
                                       << "WeiDus" << 12;
        QTest::newRow("weight history") << "Mobile_Weight.json"
                                        << "Weight" << 64;
    }
    void devserverFixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, itemsKey);
        QFETCH(int, count);
        // The key is checked before the count, so a fixture that could not be opened or holds a
        // refusal fails with its file name in the message instead of a bare wrong size.
        const QJsonObject content = devserverContent(fixture);
        QVERIFY2(content.contains(itemsKey), qPrintable(fixture));
        // The exact count also protects the loops below, which would pass without checking a thing
        // if the list were empty. Adding or removing fixture entries means changing the number in
        // the table.
        QCOMPARE(Json::arrayValue(content, itemsKey).size(), count);
        // The two histories hold different record types. A girth record needs its six girths above
        // 0 and a valid day; a weight point needs a value above 0 and a valid date, which also
        // proves that the day tokens were filled in.
        if (itemsKey == "WeiDus") {
            for (const Weidu &record : Json::list<Weidu>(content, itemsKey))
                for (int i = 0; i < Weidu::kGirthCount; ++i)
                    QVERIFY(record.girth(Weidu::Girth(i)) > 0.0f && record.day().isValid());
        } else {
            for (const WeightChart &point : Json::list<WeightChart>(content, itemsKey))
                QVERIFY(point.value() > 0.0f && point.date().isValid());
        }
    }

    // Reads two fixtures that belong together: the answer for a day without a record, and the
    // weight history that supplies the days which have one.
    void devserverDayWeights()
    {
        const QJsonObject fixture = devserverFixture(QStringLiteral("Mobile_BodyParam_days.json"));
        // A day without a record answers a null weight.
        QVERIFY(Json::isNull(fixture.value("Default").toObject(), "Content.Weight"));
        // The recorded days are the demo user's weight history.
        const QJsonArray history = devserverFixture(QStringLiteral("Mobile_Weight.json")).value("Weight").toArray();
        // An empty history, which is also what a missing file gives, would let the loop below pass
        // without a single check.
        QVERIFY(!history.isEmpty());
        for (const QJsonValue &day : history)
            QVERIFY(Json::floatValue(day.toObject(), "Value") > 0.0f);
    }
};
ZELVARA_TEST(BodyRecordsTest)

// What the body screens compute from the records: ranges, texts, medals and
// the reading of typed girths.
class BodyHelpersTest : public QObject
{
    Q_OBJECT
private slots:
    // The expected bounds follow from a margin of one seventh of the span on either side. For 2
    // and 9 the span is 7 and the margin 1, giving 1 to 10. For weights 60 and 67 it is 59 to 68.
    void yRange_data()
    {
        QTest::addColumn<QList<QList<float>>>("series");
        QTest::addColumn<bool>("girth");
        QTest::addColumn<float>("bottom");
        QTest::addColumn<float>("top");

        QTest::newRow("girths 2 and 9") << QList<QList<float>>{{2, 9}} << true << 1.0f << 10.0f;
        // The span of 14 gives a margin of 2, so the bottom would be 1 - 2 = -1. For girths it is
        // raised to 0, while the top stays at 15 + 2 = 17.
        QTest::newRow("girth bottom stops at 0") << QList<QList<float>>{{1, 15}} << true << 0.0f << 17.0f;
        QTest::newRow("weights 60 and 67") << QList<QList<float>>{{60, 67}} << false << 59.0f << 68.0f;
        // With a single value the span is 0 and a seventh of it would leave a range without
        // height, so the margin is 1: 56.2 gives 55.2 to 57.2.
        QTest::newRow("one point") << QList<QList<float>>{{56.2f}} << false << 55.2f << 57.2f;
        // The equal-values path is not raised to 0, as the chart draws it.
        QTest::newRow("equal small girths") << QList<QList<float>>{{0.5f}, {0.5f}} << true << -0.5f << 1.5f;
        // The smallest and largest values sit in different series. From 59 to 80 the span is 21
        // and the margin 3, giving 56 to 83; a range taken from the first series alone would be 79
        // to 81.
        QTest::newRow("gathered over all series") << QList<QList<float>>{{80}, {66}, {59}} << true << 56.0f << 83.0f;
        // A plotted 0 is inside the range, never skipped as "no bound yet".
        QTest::newRow("weight zero") << QList<QList<float>>{{50, 0, 48}} << false << -50.0f / 7 << 50.0f + 50.0f / 7;
        // The margin of 1 would put the bottom at -1, and the girth rule brings it back to 0. The
        // plotted 0 then lies exactly on the edge, which still counts as inside.
        QTest::newRow("girth zero") << QList<QList<float>>{{0, 7}} << true << 0.0f << 8.0f;
        // Raising the bottom to 0 would push the plotted -7 out of the chart, so here the bottom
        // stays at -7 - 1 = -8, and the top is 0 + 1.
        QTest::newRow("negative girth kept inside") << QList<QList<float>>{{-7, 0}} << true << -8.0f << 1.0f;
        // Series without points still need a range with some height for drawing, and get 1 on
        // either side of 0.
        QTest::newRow("no points") << QList<QList<float>>{{}, {}} << true << -1.0f << 1.0f;
    }
    void yRange()
    {
        QFETCH(QList<QList<float>>, series);
        QFETCH(bool, girth);
        QFETCH(float, bottom);
        QFETCH(float, top);
        QList<QList<WeightChart>> lists;
        for (const QList<float> &values : series)
            lists.append(points(values));
        BodyChart chart;
        // Sanwei stands in for the girth kinds here. The kind matters because a weight range may
        // go below 0, as the "weight zero" row expects.
        chart.setKind(girth ? BodyChart::Kind::Sanwei : BodyChart::Kind::Weight);
        chart.setSeries(lists);
        const BodyChart::Range range = chart.yRange();
        QCOMPARE(range.bottom, bottom);
        QCOMPARE(range.top, top);
        // Checks the rule behind the numbers, whatever the margin: a plotted value may lie on an
        // edge but not beyond it. For the row without points there is nothing to check.
        for (const QList<float> &values : series)
            for (float v : values)
                QVERIFY2(range.bottom <= v && v <= range.top, qPrintable(QString::number(v)));
    }

    // The number is a loss, so the shown sign is the opposite of the stored one: 3 lost reads
    // "-3.0kg" and -1.5, a gain, reads "+1.5kg". The text has one decimal, so 12.36 becomes 12.4.
    void lossText_data()
    {
        QTest::addColumn<float>("loss");
        QTest::addColumn<QString>("text");
        QTest::newRow("lost 3") << 3.0f << "-3.0kg";
        QTest::newRow("gained 1.5") << -1.5f << "+1.5kg";
        QTest::newRow("nothing") << 0.0f << "0.0kg";
        // The sign has to follow the rounded value. Taken from -0.04 itself it would give
        // "+0.0kg", a gain of nothing.
        QTest::newRow("rounds to nothing, gained") << -0.04f << "0.0kg";
        QTest::newRow("rounds to nothing, lost") << 0.04f << "0.0kg";
        QTest::newRow("lost 12.36") << 12.36f << "-12.4kg";
    }
    void lossText()
    {
        QFETCH(float, loss);
        QFETCH(QString, text);
        WeightRank row;
        row.setDay30LossWeight(loss);
        QCOMPARE(row.lossText(), text);
    }

    // Medals end at rank 3, and later ranks have an empty image name but keep their number. Rank 0
    // is what a reply without "Rank" is read as, so it and anything below show "--".
    void rankBadge_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("medal");
        QTest::newRow("1") << 1 << "1"
                           << "icon_the_first";
        QTest::newRow("2") << 2 << "2"
                           << "icon_the_second";
        QTest::newRow("3") << 3 << "3"
                           << "icon_the_third";
        QTest::newRow("4") << 4 << "4"
                           << "";
        QTest::newRow("128") << 128 << "128"
                             << "";
        QTest::newRow("no rank") << 0 << "--"
                                 << "";
        QTest::newRow("below 0") << -1 << "--"
                                 << "";
    }
    void rankBadge()
    {
        QFETCH(int, rank);
        QFETCH(QString, text);
        QFETCH(QString, medal);
        WeightRank row;
        row.setRank(rank);
        QCOMPARE(row.rankText(), text);
        QCOMPARE(row.medalImageName(), medal);
    }

    void ownRow()
    {
        WeightRank row;
        row.setUserId(10086);
        QVERIFY(row.isUserWithId(10086));
        QVERIFY(!row.isUserWithId(10087));
        // Without a stored "UserId" (read as 0) no row is the user's own.
        row.setUserId(0);
        QVERIFY(!row.isUserWithId(0));
    }

    // Whatever is refused comes back as no value, not as 0. The table writes 0 for it, which is
    // free for that use because a girth of 0 is itself refused, as the "zero" row shows.
    void girthFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("cm"); // 0: refused
        QTest::newRow("whole") << "86" << 86.0f;
        QTest::newRow("decimal") << "85.5" << 85.5f;
        QTest::newRow("decimal comma") << "8,5" << 8.5f;
        QTest::newRow("blanks around") << " 72 " << 72.0f;
        QTest::newRow("point first") << ".5" << 0.5f;
        QTest::newRow("point last") << "85." << 85.0f;
        QTest::newRow("empty") << "" << 0.0f;
        QTest::newRow("blank") << "  " << 0.0f;
        QTest::newRow("minus") << "-" << 0.0f;
        QTest::newRow("comma") << "," << 0.0f;
        QTest::newRow("point") << "." << 0.0f;
        QTest::newRow("word") << "abc" << 0.0f;
        QTest::newRow("unit after") << "85cm" << 0.0f;
        QTest::newRow("zero") << "0.0" << 0.0f;
        QTest::newRow("negative") << "-5" << 0.0f;
        // A comma is accepted as the decimal sign, so this text has two of them and no single
        // reading; it is refused as a whole rather than cut to 8.5.
        QTest::newRow("two separators") << "8,5.1" << 0.0f;
        // A general number parser would take this as 1000. Typed girths accept plain decimals
        // only, so the exponent form is refused.
        QTest::newRow("exponent") << "1e3" << 0.0f;
    }
    void girthFromText()
    {
        QFETCH(QString, text);
        QFETCH(float, cm);
        const std::optional<float> read = Weidu::girthFromText(text);
        if (cm == 0.0f)
            QVERIFY(!read);
        else
            QCOMPARE(read, std::optional<float>(cm));
    }

    // The fields are checked in row order and the first fault decides the message. In the "waist
    // empty" row hip, thigh, calf and arm are empty too, yet only the waist is named. An empty
    // field and one that holds no usable number have different messages.
    void girthForm_data()
    {
        QTest::addColumn<QStringList>("texts"); // bust, waist, hip, thigh, calf, arm
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty") << QStringList{"", "", "", "", "", ""} << "胸围不能为空。";
        QTest::newRow("waist empty") << QStringList{"88", "", "", "", "", ""} << "腰围不能为空。";
        QTest::newRow("hip not a number") << QStringList{"88", "68", "abc", "", "", ""} << "臀围请输入大于0的数字。";
        QTest::newRow("arm a minus") << QStringList{"88", "68", "92", "52", "34", "-"} << "手臂围请输入大于0的数字。";
        QTest::newRow("valid") << QStringList{"88", "68,5", "92", "52.5", "34", "26"} << "";
    }
    void girthForm()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        // Starts with text so that the valid row proves something: success has to clear the
        // message, and a caller may reuse the same string for a second attempt.
        QString got = QStringLiteral("stale");
        const std::optional<Weidu> record = Weidu::weiduWithTexts(texts, &got);
        QCOMPARE(got, message);
        // Message and record exclude each other: either there is a record and an empty message, or
        // a message and no record.
        QCOMPARE(record.has_value(), message.isEmpty());
        if (!record)
            return;
        // Each text lands in its own girth.
        QCOMPARE(record->xiongwei(), 88.0f);
        // Typed as "68,5" in the table, so the decimal comma is also proved to work by way of the
        // whole form.
        QCOMPARE(record->yaowei(), 68.5f);
        QCOMPARE(record->tunwei(), 92.0f);
        QCOMPARE(record->datuiwei(), 52.5f);
        QCOMPARE(record->xiaotuiwei(), 34.0f);
        QCOMPARE(record->shoubiwei(), 26.0f);
    }

    // The limits are 30 and 200 kg, both included, and they apply to the weight rounded to one
    // decimal. So 29.96 counts as 30.0 and may be saved, while 29.9 and 200.1 may not. What the
    // user reads and what is accepted therefore agree.
    void savableWeight_data()
    {
        QTest::addColumn<float>("kg");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("savable");
        QTest::newRow("55.3") << 55.3f << "55.3" << true;
        QTest::newRow("ruler bottom") << 30.0f << "30.0" << true;
        QTest::newRow("ruler top") << 200.0f << "200.0" << true;
        QTest::newRow("rounds up to the bottom") << 29.96f << "30.0" << true;
        QTest::newRow("zero") << 0.0f << "0.0" << false;
        QTest::newRow("below the ruler") << 29.9f << "29.9" << false;
        QTest::newRow("above the ruler") << 200.1f << "200.1" << false;
    }
    void savableWeight()
    {
        QFETCH(float, kg);
        QFETCH(QString, text);
        QFETCH(bool, savable);
        QCOMPARE(WeightChart::weightText(kg), text);
        QCOMPARE(WeightChart::isSavableWeight(kg), savable);
    }
};
ZELVARA_TEST(BodyHelpersTest)

#include "tst_BodyRecords.moc"
