/*
 * Checks the plan records below the screens, in two halves. The reading half feeds JSON to the
 * records' factory functions and compares the fields, with odd input such as nulls, numbers sent
 * as text and absent keys. The sending half starts a fake server inside the test, calls a record's
 * request function, and looks at what arrived or at what the callback got. A reply must be
 * registered before the call, and the context object has to live until the callback has run.
 */
#include "FakeServer.h"
#include "FakeServices.h"
#include "TestRegistry.h"

#include "plans/FitnessWayCategories.h"
#include "plans/Period.h"
#include "plans/PeriodDayCount.h"
#include "plans/Task.h"
#include "plans/TaskCategory.h"
#include "plans/TaskPreview.h"
#include "plans/TaskState.h"
#include "plans/UserFitnessWayComplete.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace {

using Pairs = QList<QPair<QString, QString>>;
// Sends one request with a dummy context; the reply is not looked at.
using Sender = std::function<void(QObject *context)>;

// The envelope of a successful reply. A refusal has the same shape with Result false and the
// message inside Content, as listsFailInTheirThreeWays() builds it.
QJsonObject ok(const QJsonValue &content)
{
    return {{"Result", true}, {"Content", content}};
}

// Text that does not parse gives an empty object without complaint, so a typo in a test's JSON
// looks like a record with all its keys absent.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// A devserver fixture's "Content", whole.
QJsonValue devserverContent(const QString &name)
{
    // The data directory macro is a string literal joined to the rest at compile time. The path
    // climbs out of the test data to the fixtures that the development server uses.
    QFile file(QStringLiteral(ZELVARA_TEST_DATA "/../../tools/devserver/fixtures/") + name);
    // An unreadable file gives a null value, which becomes an empty object and then empty lists,
    // so the size checks of the caller fail.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("Content");
}

// A reminder as JSON text; a null weekday text leaves the key out, a null
// time gives an empty list of times.
QByteArray clockText(bool enable, const QString &weeks, int number, const QString &time)
{
    QJsonObject clock{{"ClockEnable", enable}, {"ClockNumber", number}};
    // Tells null from empty on purpose: {} leaves the key out, while "" writes an empty text, and
    // the sort key treats the two differently.
    if (!weeks.isNull())
        clock.insert("ClockWeeks", weeks);
    const QJsonArray times = time.isNull() ? QJsonArray() : QJsonArray{QJsonObject{{"Time", time}}};
    // The times are JSON text inside a JSON field, not a nested array. For "7:5" the field holds
    // the text [{"Time":"7:5"}], which has to be parsed a second time when read.
    clock.insert("ClockDetails", QString::fromUtf8(QJsonDocument(times).toJson(QJsonDocument::Compact)));
    return QJsonDocument(clock).toJson(QJsonDocument::Compact);
}

} // namespace

// Lets a Sender be stored in a test data column. It has to stand outside the unnamed namespace, at
// global scope, since it specialises a template of Qt.
Q_DECLARE_METATYPE(Sender)

// The plan records read from replies (nulls, missing keys, wrong types), and
// each request's method, path and parameters.
class PlanRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    // A reminder may come under either of two keys. Clocks is preferred, but a null there falls
    // back to Clock; a number sent as text still counts.
    void taskClockComesFromClocksThenClock_data()
    {
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<int>("clockNumber"); // -1: no reminder settings
        QTest::newRow("both: Clocks wins")
            << QByteArray(R"({"Clock":{"ClockNumber":1},"Clocks":{"ClockNumber":3}})") << 3;
        QTest::newRow("Clocks null") << QByteArray(R"({"Clock":{"ClockNumber":2},"Clocks":null})") << 2;
        QTest::newRow("Clock only") << QByteArray(R"({"Clock":{"ClockNumber":"2"}})") << 2;
        QTest::newRow("both null") << QByteArray(R"({"Clock":null,"Clocks":null})") << -1;
        QTest::newRow("neither") << QByteArray(R"({})") << -1;
    }
    void taskClockComesFromClocksThenClock()
    {
        QFETCH(QByteArray, task);
        QFETCH(int, clockNumber);
        const Task t = Task::initWithAttributes(QJsonDocument::fromJson(task).object());
        // A task without a reminder has no clock at all yet still answers 0 for the number, hence
        // -1 in the data becomes "no value" here and 0 in the next line.
        QCOMPARE(t.clock().has_value(), clockNumber >= 0);
        QCOMPARE(t.clockNumber(), std::max(clockNumber, 0));
    }

    void taskSectionsAndTextsReadLeniently()
    {
        const Task t = Task::initWithAttributes(json(R"({"Id":"42","Title":null,"Summary":7,"Image":null,
            "Highlights":null,"Content":"<p>x</p>","Video":"","Topic":3,"SelectedTask":"true",
            "JoinPersonNumber":null,"VideoCount":"2","IsDefine":1})"));
        // Sent as the text "42", read as a number.
        QCOMPARE(t.thisId(), 42);
        // Null or non-text where a text belongs: the empty text, never "null" or "7".
        QCOMPARE(t.title(), QString(""));
        // Needed beside the comparison above, because QString treats a null and an empty text as
        // equal.
        QVERIFY(!t.title().isNull());
        QCOMPARE(t.summary(), QString(""));
        QCOMPARE(t.image(), QString(""));
        // The optional sections: absent for null or non-text, present (even empty) for a text.
        QVERIFY(!t.highlights());
        QCOMPARE(t.content(), std::optional<QString>("<p>x</p>"));
        // An empty video text still counts as present, so a caller that needs an actual address
        // has to test for emptiness as well.
        QCOMPARE(t.video(), std::optional<QString>(""));
        QVERIFY(!t.topic());
        // The flags arrive in different forms, here as the text "true" and below as the number 1,
        // and both must read as true.
        QVERIFY(t.selectedTask());
        QVERIFY(t.isDefine());
        QCOMPARE(t.joinPersonNumber(), 0);
        QCOMPARE(t.videoCount(), 2);
    }

    // Ties the development server's fixtures to the readers, so that an edited fixture cannot
    // silently lose the cases that the screens are tried out with. The limits are minimums, which
    // leaves room for adding entries.
    void devserverFixturesReadAsTheScreensNeed()
    {
        const QList<Task> tasks = Json::list<Task>(devserverContent("Mobile_Task.json").toObject(), "Tasks");
        QVERIFY(tasks.size() >= 6);
        int withClock = 0, withVideo = 0;
        for (const Task &t : tasks) {
            QVERIFY(!t.title().isEmpty());
            // Adds a bool as 0 or 1, so this counts the tasks with at least one reminder.
            withClock += t.clockNumber() > 0;
            withVideo += t.video().has_value();
        }
        QVERIFY(withClock >= 3);
        QVERIFY(withVideo >= 1);
        const QList<TaskCategory> cats
            = Json::list<TaskCategory>(devserverContent("Mobile_TaskCategory.json").toObject(), "TaskCategories");
        // The wanted category may stand at any position; its mere presence is what matters.
        QVERIFY(std::any_of(cats.begin(), cats.end(), [](const TaskCategory &c) { return c.isDefine(); }));
        const QList<FitnessWayCategories> groups = Json::list<FitnessWayCategories>(
            devserverContent("Mobile_FitnessWay.json").toObject(), "FitnessWayCategories");
        QVERIFY(groups.size() >= 2);
        // The size check above makes the first group certain to exist, as a failed QVERIFY leaves
        // the function.
        QVERIFY(!groups.first().fitnessWayCategories().first().image().isEmpty());
        const TaskPreview preview
            = TaskPreview::initWithAttributes(devserverContent("Mobile_TaskPreview.json").toObject());
        QVERIFY(preview.dayTasks().size() >= 2);
    }

    // The days are served as 3, 1 and null and must come out in that order, so nothing may sort
    // them by number.
    void previewDaysKeepTheServersOrder()
    {
        const TaskPreview p = TaskPreview::initWithAttributes(json(R"({"Title":"轻断食","Image":null,
            "DayTasks":[{"Day":3,"Tasks":[{"Id":"9","Title":"喝水","Summary":null,"Image":"i"}]},
                        {"Day":1,"Tasks":[]},{"Day":null}]})"));
        QCOMPARE(p.dayTasks().size(), 3);
        QCOMPARE(p.dayTasks().at(0).day(), 3);
        // The id is named Id in the reply and sent as text, yet is read as the number 9.
        QCOMPARE(p.dayTasks().at(0).tasks().first().taskId(), 9);
        QCOMPARE(p.dayTasks().at(0).tasks().first().summary(), QString(""));
        QCOMPARE(p.dayTasks().at(1).day(), 1);
        QVERIFY(p.dayTasks().at(1).tasks().isEmpty());
        // A day without a number is kept and reads as 0; it is not dropped from the list.
        QCOMPARE(p.dayTasks().at(2).day(), 0);
        QVERIFY(TaskPreview::initWithAttributes(json(R"({"DayTasks":null})")).dayTasks().isEmpty());
    }

    void periodDayCountAndSummaryReadNullsAsZero()
    {
        // Mixes the cases in one record: a null weight, a count sent as text, an absent Normal and
        // a plain number.
        const PeriodDayCount d = PeriodDayCount::initWithAttributes(
            json(R"({"Datetime":"2015-03-02T00:00:00","Weight":null,"Good":"3","GoodPercent":75})"));
        QCOMPARE(d.weight(), 0.0f);
        QCOMPARE(d.good(), 3);
        QCOMPARE(d.normal(), 0);
        QCOMPARE(d.goodPercent(), 75);
        // The record keeps the time part. Cutting it down to the day is left to whoever shows or
        // sends it.
        QCOMPARE(d.datetime(), QString("2015-03-02T00:00:00"));

        // UserFitnessWay is a text where an object belongs, so the fields read from inside it fall
        // back to 0 and the empty text.
        const UserFitnessWayComplete s
            = UserFitnessWayComplete::initWithAttributes(json(R"({"Title":"计划","UserFitnessWay":"x","Good":null})"));
        QCOMPARE(s.lossWeight(), 0.0f);
        QCOMPARE(s.good(), 0);
        QCOMPARE(s.startDateTime(), QString(""));
    }

    // The key is a padded "HH:mm" text, so comparing keys as text orders them by time. Some rows
    // expect no key at all, which is different from the late "23:59".
    void taskStateSortKey_data()
    {
        QTest::addColumn<QByteArray>("clock");
        QTest::addColumn<QString>("key"); // "-": none
        // A null clock and an absent one give opposite results: null sorts to the end of the day,
        // absent has no key.
        QTest::newRow("null clock") << QByteArray("null") << "23:59";
        QTest::newRow("missing clock") << QByteArray() << "-";
        // Hour and minute are padded to two digits each; unpadded, "7:5" would sort after "23:59"
        // as text.
        QTest::newRow("one time 7:5") << clockText(true, "周一", 1, "7:5") << "07:05";
        // Without a colon the time cannot be split, so the key falls back to the end of the day,
        // as it does when the list of times is empty.
        QTest::newRow("one time 0715") << clockText(true, "周一", 1, "0715") << "23:59";
        QTest::newRow("one time, no list") << clockText(true, "周一", 1, {}) << "23:59";
        // With several reminders no single time is taken: the key is the start of the day, even
        // though the list of times is empty here.
        QTest::newRow("three times") << clockText(true, "周一", 3, {}) << "00:00";
        QTest::newRow("switched off") << clockText(false, "周一", 1, "8:00") << "-";
        // An empty weekday text is accepted as a setting, whereas the absent key in the next row
        // means no key.
        QTest::newRow("empty weekdays count") << clockText(true, "", 2, {}) << "00:00";
        QTest::newRow("no weekdays") << clockText(true, {}, 2, {}) << "-";
    }
    void taskStateSortKey()
    {
        QFETCH(QByteArray, clock);
        QFETCH(QString, key);
        // An empty column leaves the Clock key out altogether, while the column "null" writes a
        // JSON null. This keeps the first two data rows apart.
        const QByteArray text = clock.isEmpty() ? QByteArray(R"({"Rank":2})") : R"({"Rank":2,"Clock":)" + clock + "}";
        const TaskState s = TaskState::initWithAttributes(QJsonDocument::fromJson(text).object());
        QCOMPARE(s.rank(), 2);
        // "-" only marks the missing key for the comparison; the record itself returns an empty
        // optional.
        QCOMPARE(s.paixuClockTime().value_or("-"), key);
    }

    // Covers both ways of having no categories, an absent list and an empty one. Of the three
    // served groups only "饮食" is left.
    void fitnessWayGroupsWithoutCategoriesAreLeftOut()
    {
        auto server = zt::FakeServices::serve();
        server->json("GET", "/api/Mobile_FitnessWay",
                     ok(json(R"({"FitnessWayCategories":[{"FitnessWayCategoryTitle":"空"},
                        {"FitnessWayCategoryTitle":"饮食","FitnessWayCategories":[{"Id":11,"Title":"轻断食"}]},
                        {"FitnessWayCategoryTitle":"也空","FitnessWayCategories":[]}]})")));
        QObject context;
        // Stays without a value until the callback runs, so waiting on it means waiting for the
        // answer. A failed request would store an empty list, which the size check then catches.
        std::optional<QList<FitnessWayCategories>> got;
        FitnessWayCategories::getListWithParameters({}, &context, [&](const auto &list, const net::Error &) {
            got = list.value_or(QList<FitnessWayCategories>{});
        });
        QTRY_VERIFY(got.has_value());
        QCOMPARE(got->size(), 1);
        QCOMPARE(got->first().fitnessWayCategoryTitle(), QString("饮食"));
        QCOMPARE(got->first().fitnessWayCategories().first().thisId(), 11);
        QVERIFY(server->lastRequest().queryItems.isEmpty());
        zt::FakeServices::reset();
    }

    // One group is a text instead of an array and must read as empty without spoiling the other
    // two.
    void pastDayGroupsKeepTheirOrder()
    {
        auto server = zt::FakeServices::serve();
        server->json("GET", "/api/Mobile_UserFitnessWay",
                     ok(json(R"({"DefineTasks":[{"Title":"自定"}],"ImportantTasks":"x",
                                 "RepeatTasks":[{"Title":"喝水","Rank":1},{"Title":"快走","Rank":3}]})")));
        QObject context;
        std::optional<TaskState::DayGroups> got;
        TaskState::getDayWithDatetime("2015-03-02", &context, [&](const auto &day, const net::Error &) { got = day; });
        QTRY_VERIFY(got.has_value());
        QCOMPARE(server->lastRequest().queryItems, (Pairs{{"datetime", "2015-03-02"}}));
        QVERIFY((*got)[TaskState::ImportantTasks].isEmpty());
        QCOMPARE((*got)[TaskState::RepeatTasks].size(), 2);
        // The tasks within a group keep the order in which they were served: "喝水" first, then
        // "快走".
        QCOMPARE((*got)[TaskState::RepeatTasks].at(1).title(), QString("快走"));
        QCOMPARE((*got)[TaskState::DefineTasks].size(), 1);
        zt::FakeServices::reset();
    }

    // One row per request: the call, then the expected method, path, query and form. The trailing
    // {} in a call is an empty callback, since only the sent request is of interest.
    void requestsSendWhatTheServerExpects_data()
    {
        QTest::addColumn<Sender>("send");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Pairs>("query");
        QTest::addColumn<Pairs>("form");
        QTest::newRow("categories") << Sender([](QObject *c) { TaskCategory::getListWithParameters({}, c, {}); })
                                    << QByteArray("GET") << "/api/Mobile_TaskCategory" << Pairs{} << Pairs{};
        // Parameters are given as numbers and expected as text, so 4 arrives as "4".
        QTest::newRow("tasks") << Sender([](QObject *c) {
            Task::getListWithParameters({{"taskcategoryId", 4}}, c, {});
        }) << QByteArray("GET") << "/api/Mobile_Task"
                               << Pairs{{"taskcategoryId", "4"}} << Pairs{};
        // Shares its path and method with the list of tasks; the name of the parameter alone tells
        // the two apart.
        QTest::newRow("one task") << Sender([](QObject *c) { Task::getDetailWithTaskId(101, c, {}); })
                                  << QByteArray("GET") << "/api/Mobile_Task" << Pairs{{"taskId", "101"}} << Pairs{};
        // The new switch value travels in the query next to the id, and the form stays empty. The
        // reminder below does it the other way round.
        QTest::newRow("switch on") << Sender([](QObject *c) { Task::putSelectedTask(101, true, c, {}); })
                                   << QByteArray("PUT") << "/api/Mobile_Task"
                                   << Pairs{{"taskId", "101"}, {"SelectedTask", "true"}} << Pairs{};
        QTest::newRow("switch off") << Sender([](QObject *c) { Task::putSelectedTask(7, false, c, {}); })
                                    << QByteArray("PUT") << "/api/Mobile_Task"
                                    << Pairs{{"taskId", "7"}, {"SelectedTask", "false"}} << Pairs{};
        // Only the id is in the query; the settings go into the form. They arrive ordered by name,
        // not in the order of the arguments, and the weekday text passes through unchanged.
        QTest::newRow("reminder")
            << Sender([](QObject *c) { Task::putClock(201, false, "周日,周六", R"([{"Time":"07:05"}])", c, {}); })
            << QByteArray("PUT") << "/api/Mobile_Task" << Pairs{{"taskId", "201"}}
            << Pairs{{"ClockDetails", R"([{"Time":"07:05"}])"}, {"ClockEnable", "false"}, {"ClockWeeks", "周日,周六"}};
        QTest::newRow("method groups") << Sender(
            [](QObject *c) { FitnessWayCategories::getListWithParameters({}, c, {}); })
                                       << QByteArray("GET") << "/api/Mobile_FitnessWay" << Pairs{} << Pairs{};
        QTest::newRow("preview") << Sender([](QObject *c) {
            TaskPreview::getWithParameters({{"fitnesswayId", 12}}, c, {});
        }) << QByteArray("GET") << "/api/Mobile_TaskPreview"
                                 << Pairs{{"fitnesswayId", "12"}} << Pairs{};
        // Passed as start then end but expected as end then start, because the recorded order
        // follows the names.
        QTest::newRow("plan days") << Sender([](QObject *c) {
            PeriodDayCount::getListWithParameters({{"startDatetime", "2015-03-01"}, {"endDatetime", "2015-03-21"}}, c,
                                                  {});
        }) << QByteArray("GET") << "/api/Mobile_UserFitnessWay"
                                   << Pairs{{"endDatetime", "2015-03-21"}, {"startDatetime", "2015-03-01"}} << Pairs{};
        QTest::newRow("delete plan") << Sender([](QObject *c) {
            Period::deleteWithParameters({{"userFitnessWayId", 5020}}, c, {});
        }) << QByteArray("DELETE") << "/api/Mobile_UserFitnessWay"
                                     << Pairs{{"userFitnessWayId", "5020"}} << Pairs{};
        // The id is expected twice, and the comparison of whole lists would notice if one of them
        // went away.
        QTest::newRow("plan end") << Sender([](QObject *c) {
            UserFitnessWayComplete::getWithUserFitnessWayId(5021, c, {});
        }) << QByteArray("GET") << "/api/Mobile_UserFitnessWayComplete"
                                  << Pairs{{"userFitnessWayId", "5021"}, {"userFitnessWayId", "5021"}} << Pairs{};
        // An empty note must still produce a Summary field with an empty value.
        QTest::newRow("plan note, empty")
            << Sender([](QObject *c) { UserFitnessWayComplete::putSummary(5021, "", c, {}); }) << QByteArray("PUT")
            << "/api/Mobile_UserFitnessWayComplete" << Pairs{{"userFitnessWayId", "5021"}} << Pairs{{"Summary", ""}};
    }
    void requestsSendWhatTheServerExpects()
    {
        QFETCH(Sender, send);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(Pairs, query);
        QFETCH(Pairs, form);
        auto server = zt::FakeServices::serve();
        // One reply with an empty object as content serves all rows, as the test ends without
        // looking at what the records make of it.
        server->route(method, path, zt::Reply::json(ok(QJsonObject())));
        QObject context;
        send(&context);
        // Waits for the request to arrive at the server, not for the reply to be handled.
        QVERIFY(server->waitForRequests(1));
        const zt::RecordedRequest r = server->lastRequest();
        QCOMPARE(r.method, method);
        QCOMPARE(r.path, path);
        // Compares lists of pairs, so order and repeated names count, not just the set of
        // parameters.
        QCOMPARE(r.queryItems, query);
        QCOMPARE(r.formItems, form);
        zt::FakeServices::reset();
    }

    // The callback's two arguments together tell the outcome: a refusal gives no list and an
    // error, a lost reply an empty list and an error, and a success a list without error. An empty
    // list alone therefore does not prove success.
    void listsFailInTheirThreeWays()
    {
        auto server = zt::FakeServices::serve();
        server->json("GET", "/api/Mobile_Task",
                     QJsonObject{{"Result", false}, {"Content", QJsonObject{{"ErrorMessage", "不行"}}}});
        QObject context;
        bool called = false;
        Task::getListWithParameters({{"taskcategoryId", 1}}, &context, [&](const auto &list, const net::Error &e) {
            // A failed check inside the lambda leaves only the lambda, before called is set, so
            // the wait below then fails as well.
            QVERIFY(!list);
            QVERIFY(e);
            called = true;
        });
        QTRY_VERIFY(called);

        // No reply: an empty list with the transport error.
        server->route("GET", "/api/Mobile_Task", zt::Reply::dropped());
        // Must be cleared before the next request, or the following wait would pass at once on the
        // earlier answer.
        called = false;
        Task::getListWithParameters({{"taskcategoryId", 1}}, &context, [&](const auto &list, const net::Error &e) {
            QVERIFY(list && list->isEmpty());
            QVERIFY(e);
            called = true;
        });
        QTRY_VERIFY(called);

        // An empty array is a success.
        server->json("GET", "/api/Mobile_Task", ok(QJsonObject{{"Tasks", QJsonArray()}}));
        called = false;
        Task::getListWithParameters({{"taskcategoryId", 1}}, &context, [&](const auto &list, const net::Error &e) {
            QVERIFY(list && list->isEmpty());
            // The list looks the same as after the lost reply; the absent error is the only
            // difference.
            QVERIFY(!e);
            called = true;
        });
        QTRY_VERIFY(called);
        zt::FakeServices::reset();
    }
};

ZELVARA_TEST(PlanRecordsTest)

#include "tst_PlanRecords.moc"
