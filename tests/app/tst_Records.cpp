/*
 * Checks how JSON replies become typed records, starting with the lenient field readers and going
 * up to the whole user state. The reader tests fix the rules for null, missing, mistyped and
 * out-of-range values; the record tests then show the same rules through initWithAttributes. A
 * recurring point is the difference between null, missing and empty, which some records keep and
 * others flatten to a default. Most inputs are small literals parsed by object(), while the full
 * user state comes from a fixture.
 */
#include "TestRegistry.h"

#include "app/util/Json.h"
#include "app/records/Quanzi.h"
#include "app/records/Social.h"
#include "app/records/ClockTime.h"
#include "app/records/TaskClock.h"
#include "app/records/UserAccount.h"
#include "app/records/UserState.h"

#include "FakeServer.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Turns a literal into an object. The assertion stops a debug build on a typing mistake in the
// literal, which would otherwise pass as an empty object and look like a reply with missing keys.
QJsonObject object(const char *json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json));
    Q_ASSERT(document.isObject());
    return document.object();
}

} // namespace

// The lenient readers: one row per JSON value, read as each field type.
class JsonReaderTest : public QObject
{
    Q_OBJECT
private slots:
    void readers_data()
    {
        // Each row gives one JSON value and what the four readers must make of it. They do not
        // always agree: a value may count as true and still read as 0.
        QTest::addColumn<QByteArray>("json"); // the value under "v"; empty: key missing
        QTest::addColumn<int>("asInt");
        QTest::addColumn<float>("asFloat");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<QString>("asText");

        QTest::newRow("missing") << QByteArray() << 0 << 0.0f << false << "";
        QTest::newRow("null") << QByteArray("null") << 0 << 0.0f << false << "";
        QTest::newRow("integer") << QByteArray("12") << 12 << 12.0f << true << "12";
        QTest::newRow("zero") << QByteArray("0") << 0 << 0.0f << false << "0";
        // Integers drop the fraction towards zero and do not round: 7.9 gives 7, and the row below
        // turns -1.2 into -1, not -2.
        QTest::newRow("fraction truncated") << QByteArray("7.9") << 7 << 7.9f << true << "7.9";
        QTest::newRow("negative fraction") << QByteArray("-1.2") << -1 << -1.2f << true << "-1.2";
        QTest::newRow("numeric text") << QByteArray("\"12\"") << 12 << 12.0f << true << "12";
        QTest::newRow("decimal text") << QByteArray("\"160.5\"") << 160 << 160.5f << true << "160.5";
        // The number is read up to the first character that does not belong to it, while the text
        // reader keeps the blank and the unit.
        QTest::newRow("text with unit") << QByteArray("\" 150克\"") << 150 << 150.0f << true << " 150克";
        // Texts read numbers by the app's one rule, which skips any leading blank.
        QTest::newRow("full-width blank")
            << QByteArray("\"\u3000 12\"") << 12 << 12.0f << true << QStringLiteral("\u3000 12");
        QTest::newRow("word") << QByteArray("\"abc\"") << 0 << 0.0f << false << "abc";
        QTest::newRow("empty text") << QByteArray("\"\"") << 0 << 0.0f << false << "";
        // A JSON boolean reads as 1 or 0 but has no text form, so the text is empty and not
        // "true".
        QTest::newRow("true") << QByteArray("true") << 1 << 1.0f << true << "";
        QTest::newRow("false") << QByteArray("false") << 0 << 0.0f << false << "";
        // The word counts for the boolean reader only; as a number it is 0 like any other word.
        QTest::newRow("text true") << QByteArray("\"true\"") << 0 << 0.0f << true << "true";
        QTest::newRow("text false") << QByteArray("\"false\"") << 0 << 0.0f << false << "false";
        QTest::newRow("text 0") << QByteArray("\"0\"") << 0 << 0.0f << false << "0";
        // Objects and arrays give the default for all four types, although they are neither null
        // nor missing.
        QTest::newRow("object") << QByteArray("{\"a\":1}") << 0 << 0.0f << false << "";
        QTest::newRow("array") << QByteArray("[1]") << 0 << 0.0f << false << "";
        // Integers stop at the limit of their type and do not wrap: 3000000000 becomes 2147483647.
        // The float and the text keep the real size.
        QTest::newRow("above int range") << QByteArray("3000000000") << 2147483647 << 3.0e9f << true << "3000000000";
        // The lower limit is written as -2147483647 - 1 because 2147483648 by itself does not fit
        // an int.
        QTest::newRow("text above int range")
            << QByteArray("\"-99999999999\"") << int(-2147483647 - 1) << -1.0e11f << true << "-99999999999";
    }

    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, asInt);
        QFETCH(float, asFloat);
        QFETCH(bool, asBool);
        QFETCH(QString, asText);

        // Wraps the bare value under a key, so 12 becomes {"v":12}. An empty byte array stands for
        // a missing key, which no JSON value could express.
        const QJsonObject o = json.isEmpty() ? QJsonObject() : object("{\"v\":" + json + "}");
        QCOMPARE(Json::intValue(o, "v"), asInt);
        QCOMPARE(Json::floatValue(o, "v"), asFloat);
        QCOMPARE(Json::boolValue(o, "v"), asBool);
        QCOMPARE(Json::stringValue(o, "v"), asText);
        // A text field is never a null QString, whatever arrived.
        QVERIFY(!Json::stringValue(o, "v").isNull());
    }

    void floatsAreNarrowedTo32Bits()
    {
        const QJsonObject o = object("{\"v\": 0.1}");
        QCOMPARE(Json::floatValue(o, "v"), 0.1f);
        // Compared exactly on purpose: 0.1f widened to double is about 0.1000000015, so the
        // inequality proves the value went through 32 bits. The double reader keeps 0.1 as it is.
        QVERIFY(double(Json::floatValue(o, "v")) != 0.1);
        QCOMPARE(Json::doubleValue(o, "v"), 0.1);
    }

    void keyPathsAndPresence()
    {
        const QJsonObject o = object(R"({"a": {"b": {"c": "5"}}, "n": null, "s": ""})");
        // Dots step into nested objects, and the text "5" at the end is still read as a number. A
        // step that is not there, as in a.x.c, gives the default.
        QCOMPARE(Json::intValue(o, "a.b.c"), 5);
        QCOMPARE(Json::intValue(o, "a.x.c"), 0);
        QVERIFY(Json::contains(o, "a.b"));
        QVERIFY(!Json::contains(o, "a.b.d"));

        // A key holding null is present, is null and has no string. An absent key is not null
        // either, so contains() and isNull() together tell the three cases apart.
        QVERIFY(Json::contains(o, "n"));
        QVERIFY(Json::isNull(o, "n"));
        QVERIFY(!Json::isNull(o, "missing"));
        QVERIFY(!Json::hasString(o, "n"));
        // An empty string still counts as a string; only its content is empty.
        QVERIFY(Json::hasString(o, "s"));
    }

    // A long array is read on several threads; every record still lands at
    // its own place, whatever the count against the share each thread takes.
    void listsKeepArrayOrder_data()
    {
        QTest::addColumn<int>("count");
        // Includes no records, a single one, the counts just around 256, and a large one that is
        // not a round number.
        for (int count : {0, 1, 255, 256, 257, 1000, 10001})
            QTest::newRow(qPrintable(QString::number(count))) << count;
    }

    void listsKeepArrayOrder()
    {
        QFETCH(int, count);
        QJsonArray array;
        // Every 97th entry, starting at index 50, is a plain text. With 255 entries those are 50,
        // 147 and 244; with one entry there is none.
        for (int i = 0; i < count; ++i)
            array.append(i % 97 == 50 ? QJsonValue("not a record")
                                      : QJsonValue(QJsonObject{{"Id", i}, {"Username", QString::number(i)}}));
        const QList<UserBase> users = Json::list<UserBase>(QJsonValue(array));
        // The size must equal the count, so an entry that is no record becomes an empty one and is
        // not dropped. Dropping it would move every later record down one place.
        QCOMPARE(users.size(), count);
        for (int i = 0; i < count; ++i) {
            const bool record = i % 97 != 50;
            QCOMPARE(users.at(i).thisId(), record ? i : 0);
            QCOMPARE(users.at(i).username(), record ? QString::number(i) : QString(""));
        }
    }

    void textRoundTrip()
    {
        // Starts as true so that the first failing call has to change it.
        bool ok = true;
        QCOMPARE(Json::objectFromText("not json", &ok), QJsonObject());
        QVERIFY(!ok);
        // Valid JSON, but not an object, so it is refused in the same way as text that does not
        // parse.
        QCOMPARE(Json::objectFromText("[1,2]", &ok), QJsonObject());
        QVERIFY(!ok);
        const QJsonObject o = object(R"({"名字": "小美", "n": 1.5, "list": [1, null]})");
        // The flag is still false from the call before, so the check after this shows that a
        // successful read sets it to true.
        QCOMPARE(Json::objectFromText(Json::toText(o), &ok), o);
        QVERIFY(ok);
    }
};
ZELVARA_TEST(JsonReaderTest)

// The user records, from small dictionaries that show each conversion rule.
class RecordsTest : public QObject
{
    Q_OBJECT
private slots:
    void userBase()
    {
        // Ids are read by the lenient rules too, so the text "12" becomes the number 12.
        const UserBase numbered = UserBase::initWithAttributes(object(R"({"Id": "12"})"));
        QCOMPARE(numbered.thisId(), 12);
        const UserBase empty = UserBase::initWithAttributes({});
        QCOMPARE(empty.thisId(), 0);
        QVERIFY(empty.username().isEmpty());
        // One record with three cases: null becomes an empty text, a text stays as it is, and the
        // number 5 becomes "5".
        const UserBase nulls = UserBase::initWithAttributes(object(R"({"Username": null, "Sex": "女", "Face": 5})"));
        QCOMPARE(nulls.username(), QString(""));
        QVERIFY(!nulls.username().isNull());
        QCOMPARE(nulls.sex(), QStringLiteral("女"));
        QCOMPARE(nulls.face(), QStringLiteral("5"));
    }

    void bodyParam()
    {
        const UserNewBodyParam p = UserNewBodyParam::initWithAttributes(
            object(R"({"Weight": null, "Shengao": 160.5, "LossWeight": "-2.5"})"));
        // Null and missing end up the same here: the weight was sent as null and xiongwei was not
        // sent at all, and both are 0.
        QCOMPARE(p.weight(), 0.0f);
        QCOMPARE(p.shengao(), 160.5f);
        QCOMPARE(p.lossWeight(), -2.5f);
        QCOMPARE(p.xiongwei(), 0.0f);
    }

    void taskClock()
    {
        const TaskClock nulls = TaskClock::initWithAttributes(
            object(R"({"ClockWeeks": null, "StartDatetime": null, "ClockEnable": "true"})"));
        QVERIFY(nulls.clockWeeks().isEmpty());
        // The text is empty both for null and for "", so only the has... methods tell the two
        // apart. Code that treats "no weekdays sent" differently from "an empty weekday text" has
        // to ask them.
        QVERIFY(!nulls.hasClockWeeks());
        QVERIFY(nulls.clockStartDatetime().isEmpty());
        QVERIFY(!nulls.hasClockStartDatetime());
        QVERIFY(nulls.clockEnable());

        // An empty weekday text is a weekday text (every day for the reminder table).
        const TaskClock empty
            = TaskClock::initWithAttributes(object(R"({"ClockWeeks": "", "StartDatetime": "", "ClockNumber": "2"})"));
        QVERIFY(empty.hasClockWeeks());
        QVERIFY(empty.clockWeeks().isEmpty());
        QVERIFY(empty.hasClockStartDatetime());
        QCOMPARE(empty.clockNumber(), 2);
        // The key is absent here, and an absent switch reads as off.
        QVERIFY(!empty.clockEnable());

        // The times arrive as JSON text; an array sent as such is kept as its text.
        const TaskClock text
            = TaskClock::initWithAttributes(object("{\"ClockDetails\": \"[{\\\"Time\\\":\\\"7:5\\\"}]\"}"));
        QCOMPARE(text.clockDetails(), QStringLiteral("[{\"Time\":\"7:5\"}]"));
        // The array is turned back into compact text without blanks, so both forms of the reply
        // end in the same string and later readers need to handle only one.
        const TaskClock array = TaskClock::initWithAttributes(object(R"({"ClockDetails": [{"Time": "7:5"}]})"));
        QCOMPARE(array.clockDetails(), QStringLiteral("[{\"Time\":\"7:5\"}]"));
        QCOMPARE(array.clockDetailsArray().at(0).toObject().value("Time").toString(), QStringLiteral("7:5"));
        // Readers get no times, never an error, from a text that is no array.
        QVERIFY(nulls.clockDetailsArray().isEmpty());
        // Correct JSON whose top level is an object, so there are no times to list even though it
        // has a Time key.
        QVERIFY(TaskClock::detailsArrayFromText(QStringLiteral("{\"Time\": \"7:5\"}")).isEmpty());
        QVERIFY(TaskClock::detailsArrayFromText(QStringLiteral("not json")).isEmpty());
    }

    void clockTimeFromText_data()
    {
        QTest::addColumn<QString>("text");
        // Each row is one text and the time it must give; the rejected texts expect a default
        // QTime, which is invalid.
        QTest::addColumn<QTime>("time"); // invalid: unreadable
        QTest::newRow("H:mm") << "7:30" << QTime(7, 30);
        QTest::newRow("HH:mm") << "07:30" << QTime(7, 30);
        // A single digit after the colon counts as minutes, so "7:5" is 7:05 and not 7:50.
        QTest::newRow("H:m") << "7:5" << QTime(7, 5);
        // Midnight is a valid time, so an unreadable text has to be recognised by isValid() and
        // not by comparing with 0:00.
        QTest::newRow("midnight") << "0:00" << QTime(0, 0);
        QTest::newRow("last minute") << "23:59" << QTime(23, 59);
        QTest::newRow("blanks around") << " 8:15 " << QTime(8, 15);
        // Hours end at 23 and minutes at 59; a value past the end is refused and not carried over
        // to the next day or hour.
        QTest::newRow("hour 24") << "24:00" << QTime();
        QTest::newRow("minute 60") << "8:60" << QTime();
        // Refused for its length, although the number itself would be a fitting hour.
        QTest::newRow("three digits") << "007:30" << QTime();
        QTest::newRow("seconds") << "7:30:00" << QTime();
        QTest::newRow("no colon") << "0730" << QTime();
        QTest::newRow("sign") << "+7:30" << QTime();
        QTest::newRow("empty") << "" << QTime();
    }
    void clockTimeFromText()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        // Two invalid QTime values compare equal, so this one comparison also covers the rows that
        // must be refused.
        QCOMPARE(ClockTime::fromText(text), time);
    }

    void userFitnessWay()
    {
        const UserFitnessWay w = UserFitnessWay::initWithAttributes(
            object(R"({"Topic": null, "ThisDay": 0, "IsComplete": 1, "LossWeight": 1.25})"));
        QVERIFY(w.topic().isEmpty());
        // The zero was sent, whereas the id checked last was missing; both read as 0, so the
        // number alone does not show whether a value arrived.
        QCOMPARE(w.thisDay(), 0);
        QVERIFY(w.isComplete());
        QCOMPARE(w.lossWeight(), 1.25f);
        QCOMPARE(w.userFitnessWayId(), 0);
    }

    void userInfoBuildsEverySubRecord()
    {
        // UserBase is null and the other parts are missing, yet each accessor returns a usable
        // record filled with zeros. Callers need no presence check, unlike with the optional
        // records of UserState.
        const UserInfo info = UserInfo::initWithAttributes(object(R"({"Id": 3, "UserBase": null})"));
        QCOMPARE(info.thisId(), 3);
        QCOMPARE(info.noticeCount().newFans(), 0);
        QCOMPARE(info.noticeCount().messageTotal(), 0);
        QCOMPARE(info.userBase().thisId(), 0);
        QCOMPARE(info.userDataCount().level(), 0);
    }

    void noticeCountTotalLeavesOutNewFans()
    {
        const NoticeCount c = NoticeCount::initWithAttributes(object(R"({
            "WeiBoNotice": 1, "WeiBoReviewNotice": 0, "WeiBoLikeNotice": 2, "BBSSubjectNotice": 0,
            "BBSPostNotice": 0, "BBSReviewNotice": 0, "UnReadSystemMessage": 3, "UnReadPrivateMessage": 4,
            "NewFans": 5})"));
        // 1 + 2 + 3 + 4 = 10, with the other message counters at 0. Counting the five new fans as
        // well would give 15.
        QCOMPARE(c.messageTotal(), 10);
        QCOMPARE(c.newFans(), 5);
    }

    void userAccount()
    {
        // An account with nothing bound: real false values and an empty list, as opposed to
        // missing keys.
        const UserAccount none
            = UserAccount::initWithAttributes(object(R"({"IsPassword": false, "IsEmail": false, "Socials": []})"));
        QVERIFY(!none.isPassword());
        QVERIFY(!none.isEmail());
        QVERIFY(none.socials().isEmpty());

        // Mixes the forms a reply may take: a real boolean beside the text "true", a null name,
        // and ids sent once as a number and once as a text.
        const UserAccount bound = UserAccount::initWithAttributes(object(R"({
            "IsPassword": true, "IsEmail": "true", "Email": "a@b.test", "Username": null,
            "Socials": [{"UsId": 123456789, "PlatformName": "qq", "Id": 2},
                        {"UsId": "oX_12", "PlatformName": "wxsession"}]})"));
        QVERIFY(bound.isPassword());
        QVERIFY(bound.isEmail());
        QCOMPARE(bound.email(), QStringLiteral("a@b.test"));
        QCOMPARE(bound.username(), QString(""));
        QCOMPARE(bound.socials().size(), 2);
        // The id was sent as a number and is kept as text, because the other entry shows that ids
        // may hold letters.
        QCOMPARE(bound.socials().at(0).usId(), QStringLiteral("123456789"));
        QCOMPARE(bound.socials().at(0).platformName(), QStringLiteral("qq"));
        QCOMPARE(bound.socials().at(0).thisId(), 2);
        QCOMPARE(bound.socials().at(1).platformName(), QStringLiteral("wxsession"));
    }
};
ZELVARA_TEST(RecordsTest)

// Circle posts in both of their JSON forms.
class RecordsQuanziTest : public QObject
{
    Q_OBJECT
private slots:
    void wrappedForm()
    {
        // Reviews appears twice with different meanings: inside WeiBo it is a count, beside it a
        // list. The literal gives them 2 and 1 on purpose, so mixing them up would fail.
        const Quanzi q = Quanzi::initWithAttributes(object(R"({
            "WeiBo": {"Id": 9, "UserId": 4, "Content": "嗨", "Reviews": 2, "Like": "3",
                      "UserBase": {"Username": "阿青"}, "DataCount": {"Level": 5},
                      "NewBodyParam": {"Weight": 50.5},
                      "Images": [{"Id": 1, "SmallImage": "s1"}, {"Id": 2, "SmallImage": "s2"}]},
            "IsFav": true, "IsLike": "true",
            "Likes": [{"Id": 11, "UserBase": {"Username": "甲"}}, {"Id": 12}],
            "Reviews": [{"Id": 21, "Content": "好"}]})"));
        QCOMPARE(q.thisId(), 9);
        QCOMPARE(q.userId(), 4);
        // Sent as the text "3".
        QCOMPARE(q.like(), 3);
        // The count comes from the inner object; it is not the length of the list, which has one
        // entry.
        QCOMPARE(q.reviews(), 2);
        QVERIFY(q.isFav());
        QVERIFY(q.isLike());
        QCOMPARE(q.userBase().username(), QStringLiteral("阿青"));
        QCOMPARE(q.userDataCount().level(), 5);
        QCOMPARE(q.userNewBodyParam().weight(), 50.5f);
        QCOMPARE(q.images().size(), 2);
        QCOMPARE(q.images().at(1).smallImage(), QStringLiteral("s2"));
        QCOMPARE(q.weiboLikes().size(), 2);
        QCOMPARE(q.weiboLikes().at(0).thisId(), 11);
        // The author of a like or a review is optional, and the second like has none. Check
        // has_value() before reading it, whereas the author of the post itself can be read
        // directly.
        QVERIFY(q.weiboLikes().at(0).userBase().has_value());
        QVERIFY(!q.weiboLikes().at(1).userBase().has_value());
        QCOMPARE(q.weiboReviews().size(), 1);
        QCOMPARE(q.weiboReviews().at(0).content(), QStringLiteral("好"));
        QVERIFY(!q.weiboReviews().at(0).userBase().has_value());
    }

    void flatForm()
    {
        // Without the WeiBo wrapper the post's fields lie at the top level, so Reviews is the
        // count here and there is no review list. Reading the number 5 as a list must give an
        // empty one.
        const Quanzi q = Quanzi::initWithAttributes(object(R"({"Id": 9, "Reviews": 5, "Likes": [], "Images": null})"));
        QCOMPARE(q.reviews(), 5);
        QVERIFY(q.weiboReviews().isEmpty());
        QVERIFY(q.weiboLikes().isEmpty());
        QVERIFY(q.images().isEmpty());
        // Sub-records of the post itself are always there.
        QCOMPARE(q.userBase().thisId(), 0);
        QVERIFY(!q.isFav());
    }

    void imageIds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");
        QTest::newRow("whole") << QByteArray(R"({"Id": 12345})") << 12345;
        QTest::newRow("fraction") << QByteArray(R"({"Id": 7.9})") << 7;
        // Exact above 2^24, where a 32-bit float would round.
        QTest::newRow("above 2^24") << QByteArray(R"({"Id": 16777217})") << 16777217;
        QTest::newRow("text") << QByteArray(R"({"Id": "42"})") << 42;
    }

    void imageIds()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, id);
        QCOMPARE(QuanziImage::initWithAttributes(QJsonDocument::fromJson(json).object()).thisId(), id);
    }
};
ZELVARA_TEST(RecordsQuanziTest)

// The user state from the fixture of a whole reply, and its edge cases.
class RecordsUserStateTest : public QObject
{
    Q_OBJECT
private slots:
    void fullReply()
    {
        const QJsonObject content = zt::jsonFixtureValue("userstate_content.json").toObject();
        // Stops here when the fixture is missing or empty; otherwise the checks below would fail
        // one by one on default values and hide the cause.
        QVERIFY(!content.isEmpty());
        const UserState s = UserState::initWithAttributes(content);

        QCOMPARE(s.userInfo().thisId(), 1024);
        QCOMPARE(s.userInfo().state(), 1);
        QCOMPARE(s.userInfo().area1(), QStringLiteral("浙江"));
        QCOMPARE(s.userInfo().userBase().thisId(), 1024);
        QCOMPARE(s.userInfo().userBase().username(), QStringLiteral("小美"));
        QCOMPARE(s.userInfo().userBase().vipDatetime(), QString(""));
        QCOMPARE(s.userInfo().userDataCount().follow(), 8);
        QCOMPARE(s.userInfo().userNewBodyParam().weight(), 62.5f);
        QCOMPARE(s.userInfo().userNewBodyParam().shengao(), 160.5f);
        // The same total that leaves out new fans, reached here through the nested user record.
        QCOMPARE(s.userInfo().noticeCount().messageTotal(), 10);

        QCOMPARE(s.userFitnessWay().userFitnessWayId(), 88);
        QCOMPARE(s.userFitnessWay().thisDay(), 4);
        QCOMPARE(s.userFitnessWay().fitnessWayTitle(), QStringLiteral("轻断食-第一阶段"));
        QVERIFY(s.userFitnessWay().topic().isEmpty());

        // The sizes are checked before at() is used: a failed comparison ends the test function,
        // so no index past the end is read.
        QCOMPARE(s.redPointNotices().size(), 2);
        QCOMPARE(s.redPointNotices().at(0).name(), QStringLiteral("Pelmor"));
        QCOMPARE(s.redPointNotices().at(1).name(), QStringLiteral("上传头像"));

        QCOMPARE(s.clocks().size(), 2);
        QCOMPARE(s.clocks().at(0).clockWeeks(), QStringLiteral("周一,周三"));
        // The two clocks differ on purpose: the first has no start date, the second has one.
        QVERIFY(!s.clocks().at(0).hasClockStartDatetime());
        QVERIFY(s.clocks().at(1).clockEnable());
        QCOMPARE(s.clocks().at(1).clockNumber(), 1);
        QCOMPARE(s.clocks().at(1).clockStartDatetime(), QStringLiteral("2015-03-05"));

        QCOMPARE(s.defaultTextAndImages().size(), 1);
        QCOMPARE(s.defaultTextAndImages().at(0).title(), QStringLiteral("App启动广告"));
        // The optional is tested before it is opened with ->, since a failed QVERIFY leaves the
        // function.
        QVERIFY(s.appVersion().has_value());
        QCOMPARE(s.appVersion()->version(), QStringLiteral("2.1.0"));
        QVERIFY(s.newestWeiBo().has_value());
        QCOMPARE(s.newestWeiBo()->datetime(), QStringLiteral("2015-03-04T08:15:00"));
        QCOMPARE(s.newestWeiBo()->images().size(), 1);
        QVERIFY(s.emergencyNotice().has_value());
        QCOMPARE(s.emergencyNotice()->title(), QStringLiteral("维护通知"));
    }

    void listsAndOptionalRecords_data()
    {
        // Each row gives a reply, the three list sizes and whether each of the three optional
        // records is present.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("clocks");
        QTest::addColumn<int>("redPoints");
        QTest::addColumn<int>("texts");
        QTest::addColumn<bool>("appVersion");
        QTest::addColumn<bool>("newestWeiBo");
        QTest::addColumn<bool>("emergencyNotice");

        // Null is how a reply says that there is no such record, so all three optionals stay
        // empty.
        QTest::newRow("empty lists, null records")
            << QByteArray(R"({"Clocks": [], "RedPointNotices": [], "DefaultTextAndImages": [],
                              "AppVersion": null, "NewestWeiBo": null, "EmergencyNotice": null})")
            << 0 << 0 << 0 << false << false << false;
        // Missing is not null: those records are built, empty.
        QTest::newRow("everything missing") << QByteArray("{}") << 0 << 0 << 0 << true << true << true;
        // For lists null and missing mean the same, an empty list. The three records are missing
        // in this row, so they are built.
        QTest::newRow("null lists") << QByteArray(R"({"Clocks": null, "RedPointNotices": null})") << 0 << 0 << 0 << true
                                    << true << true;
        // Empty objects still count as items: three of them make three clocks. An empty AppVersion
        // object also gives a record, because it is not null.
        QTest::newRow("items in order") << QByteArray(
            R"({"Clocks": [{}, {}, {}], "RedPointNotices": [{"Name": "Dorvik"}],
                              "DefaultTextAndImages": [{}, {}], "AppVersion": {}})")
                                        << 3 << 1 << 2 << true << true << true;
    }

    void listsAndOptionalRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, clocks);
        QFETCH(int, redPoints);
        QFETCH(int, texts);
        QFETCH(bool, appVersion);
        QFETCH(bool, newestWeiBo);
        QFETCH(bool, emergencyNotice);

        const UserState s = UserState::initWithAttributes(QJsonDocument::fromJson(json).object());
        QCOMPARE(s.clocks().size(), clocks);
        QCOMPARE(s.redPointNotices().size(), redPoints);
        QCOMPARE(s.defaultTextAndImages().size(), texts);
        QCOMPARE(s.appVersion().has_value(), appVersion);
        QCOMPARE(s.newestWeiBo().has_value(), newestWeiBo);
        QCOMPARE(s.emergencyNotice().has_value(), emergencyNotice);
        // Always-built records exist whatever the reply lacks.
        QCOMPARE(s.userInfo().noticeCount().messageTotal(), 0);
        // Holds for every row, since none of the replies contains user data or a fitness way.
        QCOMPARE(s.userFitnessWay().userFitnessWayId(), 0);
    }

    void missingRecordIsEmpty()
    {
        // A record built from a missing key is present but blank. has_value() alone therefore does
        // not prove that there is a newest post; its fields have to be looked at as well.
        const UserState s = UserState::initWithAttributes({});
        QVERIFY(s.newestWeiBo().has_value());
        QVERIFY(s.newestWeiBo()->datetime().isEmpty());
        QVERIFY(s.newestWeiBo()->images().isEmpty());
    }
};
ZELVARA_TEST(RecordsUserStateTest)

#include "tst_Records.moc"
