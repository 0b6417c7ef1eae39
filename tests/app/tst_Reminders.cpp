// The reminder table and the local notifications scheduled from it, end to
// end: a user state's clocks go through the real SQLite file in the documents
// folder and come out as scheduled notifications.
#include "TestRegistry.h"

#include "app/store/CDbManger.h"
#include "app/store/ClockFunction.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/records/UserState.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LocalNotification.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Wednesday 4 March 2015, early enough that every 08:00 reminder is still ahead.
const QDateTime kWednesdayMorning(QDate(2015, 3, 4), QTime(7, 0));

// Titles and contents carry the entry's position counted from 1, so an expected text such as
// "21:30 2" tells which entry a row or notification came from, even after sorting. Malformed times
// take a number too.
QJsonArray times(const QStringList &timesOfDay)
{
    QJsonArray details;
    int n = 0;
    for (const QString &time : timesOfDay) {
        ++n;
        details.append(QJsonObject{{"Time", time},
                                   {"Title", QStringLiteral("提醒%1").arg(n)},
                                   {"Content", QStringLiteral("%1 %2").arg(time).arg(n)}});
    }
    return details;
}

// A clock holds its details as JSON text inside a string value, not as a nested array, so the
// reader of the state has to parse twice.
QString detailsText(const QJsonArray &details)
{
    return QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact));
}

// A switched-on repeating clock.
QJsonObject repeating(const QString &weeks, const QJsonArray &details)
{
    // ClockNumber follows the size of the details, so an empty list also sets the count to 0, and
    // a clock with count 0 is no longer taken as repeating. Cases that need another count
    // overwrite it afterwards.
    return {{"ClockEnable", true},
            {"ClockNumber", int(details.size())},
            {"ClockWeeks", weeks},
            {"ClockDetails", detailsText(details)},
            {"StartDatetime", QJsonValue::Null}};
}

// Mirror image of repeating(): the weekday text is null and the start text is set. The start text
// goes in as given, so a test can pass an empty, unreadable or hostile one.
QJsonObject oneOff(const QString &start, const QJsonArray &details)
{
    return {{"ClockEnable", true},
            {"ClockNumber", int(details.size())},
            {"ClockWeeks", QJsonValue::Null},
            {"ClockDetails", detailsText(details)},
            {"StartDatetime", start}};
}

// The default ThisDay of 5 stands for a plan already under way; 0 is the not-started case, which
// moves today's repeating reminders. The default sex is the one that can get a period reminder,
// but that also needs a stored period date and cycle, which resetState() removes.
QJsonObject content(const QJsonArray &clocks, int thisDay = 5, const QString &sex = QStringLiteral("女"))
{
    return {{"UserInfo", QJsonObject{{"UserBase", QJsonObject{{"Sex", sex}}}}},
            {"UserFitnessWay", QJsonObject{{"ThisDay", thisDay}}},
            {"Clocks", clocks}};
}

// What a refresh does: store the state's text, then rebuild from it.
void rebuild(const QJsonObject &stateContent)
{
    // The order matters: state() must return what this line stored, so the clocks pass through the
    // text form before they reach the table. The result is dereferenced without a check, so the
    // content has to be one that yields a state.
    CurrentUser::setStateContent(stateContent);
    ClockFunction::rebuildWithUserState(*CurrentUser::state());
}

CDbManger::Rows tableRows()
{
    // A new CDbManger for each read, so the rows come from the file and not from an object a test
    // still holds. A query without rows and a failed query both end as an empty list here; a test
    // that must tell them apart has to query directly. Sorting by id gives the order of insertion.
    CDbManger db(ClockFunction::kDbName);
    return db.querryTable(QStringLiteral("select * from localclocks order by id")).value_or(CDbManger::Rows());
}

// "week ringtime startdatetime clockname" per row, "-" for a missing cell.
QStringList rowTexts()
{
    // Cells are joined with '|' so that a NULL and an empty text look different: "0|08:00:00||8:00
    // 1" has an empty start text, while "99|08:00:00|-|8:00 1" has no start date at all.
    QStringList out;
    for (const CDbManger::Row &row : tableRows()) {
        QStringList cells;
        for (const char *key : {"week", "ringtime", "startdatetime", "clockname"})
            cells << (row.contains(key) ? row.value(key).toString() : QStringLiteral("-"));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The notification centre is one shared instance, so this list also holds what earlier code
// scheduled and nobody cancelled. Its order is kept, and many expectations below depend on it.
QList<sys::LocalNotification> scheduled()
{
    return sys::NotificationCenter::instance()->scheduled();
}

// Picks the reminders that come from the clock table by their action text and keeps their order,
// so period reminders don't disturb the comparison.
QList<sys::LocalNotification> taskReminders()
{
    QList<sys::LocalNotification> out;
    for (const sys::LocalNotification &n : scheduled()) {
        if (n.alertAction == QStringLiteral("任务提醒"))
            out << n;
    }
    return out;
}

QList<sys::LocalNotification> periodReminders()
{
    QList<sys::LocalNotification> out;
    for (const sys::LocalNotification &n : scheduled()) {
        if (n.alertAction == QStringLiteral("月经提醒"))
            out << n;
    }
    return out;
}

// "yyyy-MM-dd HH:mm body interval" per notification.
QStringList plan(const QList<sys::LocalNotification> &notifications)
{
    QStringList out;
    for (const sys::LocalNotification &n : notifications) {
        // Whatever is neither daily nor weekly prints as "once", so a further interval value would
        // need its own branch to show up in a comparison.
        const char *interval = n.repeatInterval == sys::RepeatInterval::Day    ? "day"
                               : n.repeatInterval == sys::RepeatInterval::Week ? "week"
                                                                               : "once";
        out << QStringLiteral("%1 %2 %3")
                   .arg(n.fireDate.toString("yyyy-MM-dd HH:mm"), n.alertBody, QString::fromLatin1(interval));
    }
    return out;
}

// Collects the console messages while it lives (the failure messages of the
// database wrapper), instead of printing them.
class WarningCatcher
{
public:
    WarningCatcher()
    {
        // The texts live in a static list shared by all catchers, so each new one starts by
        // emptying it. Two catchers alive at once would mix their messages.
        store().clear();
        // Qt takes a plain function pointer as message handler. A lambda converts to one only
        // without captures, which is why the messages go to a static list and not to a member.
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { store() << text; });
    }
    // Puts the earlier handler back at the end of the scope. The tests keep the catcher in a block
    // of its own, so this also happens when a failing QVERIFY returns from the middle of it.
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return store(); }

private:
    static QStringList &store()
    {
        static QStringList messages;
        return messages;
    }
    QtMessageHandler m_previous;
};

// Settings, notifications and the clock are shared by the whole process, so each test has to begin
// from the same point. The table itself is not emptied here, because a rebuild replaces its rows.
void resetState()
{
    for (const QString &key : {SaveData::kCloseClock, SaveData::kMcLastData, SaveData::kMcCycle, SaveData::kUserState})
        SaveData::removeValueFromSettingWithName(key);
    // Has to follow the removals: reloading earlier would still find the user state stored by the
    // previous test.
    CurrentUser::reload();
    sys::NotificationCenter::instance()->cancelAll();
    sys::Clock::setNow(kWednesdayMorning);
}

} // namespace

Q_DECLARE_METATYPE(QJsonObject)

// ---------------------------------------------------------------------------

class ReminderTableTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and, for data-driven ones, before each data
    // row, so no row sees the settings or notifications of another.
    void init() { resetState(); }

    void fileAndSchema()
    {
        // Even a state without clocks must create the file and the table.
        rebuild(content({}));
        const QString path = sys::Paths::documents() + "/zelvara.sqlite3";
        QVERIFY(QFile::exists(path));
        CDbManger db(ClockFunction::kDbName);
        // SQLite keeps the spelling of a CREATE TABLE statement after its opening words, so the
        // comparison below also fails on a change of spacing or letter case in the column list.
        const auto schema = db.querryTable("select sql from sqlite_master where name = ?", {"localclocks"});
        QVERIFY(schema);
        QCOMPARE(schema->first().value("sql").toString(),
                 QStringLiteral("CREATE TABLE localclocks(id INTEGER PRIMARY KEY autoincrement,clockname TEXT,"
                                "week INTEGER, ringtime TIME, startdatetime TEXT)"));
        QVERIFY(tableRows().isEmpty());
    }

    // Expected rows read week|ringtime|startdatetime|clockname. The week cell is 1 for Monday up
    // to 7 for Sunday, 0 for daily and 99 for a one-off.
    void rowsOfOneClock_data()
    {
        QTest::addColumn<QJsonObject>("clock");
        QTest::addColumn<QStringList>("rows");

        // Two weekdays by two times make four rows, with the weekday as the outer loop. "7:5" is
        // padded to 07:05:00 in the ring time, while the clock name keeps the content text "7:5 1"
        // unchanged.
        QTest::newRow("two weekdays, two times: weekday by weekday")
            << repeating("周一,周三", times({"7:5", "21:30"}))
            << QStringList{"1|07:05:00||7:5 1", "1|21:30:00||21:30 2", "3|07:05:00||7:5 1", "3|21:30:00||21:30 2"};
        // A full week collapses to one row with week 0 per time, so 2 rows are stored instead of
        // 14 and fewer notifications are needed.
        QTest::newRow("all seven names: daily")
            << repeating("周日,周一,周二,周三,周四,周五,周六", times({"8:00", "20:00"}))
            << QStringList{"0|08:00:00||8:00 1", "0|20:00:00||20:00 2"};
        QTest::newRow("empty weekday text: daily")
            << repeating("", times({"9:15"})) << QStringList{"0|09:15:00||9:15 1"};
        // An unknown weekday name doesn't drop the row. It gets week 0, the same value a daily
        // clock has.
        QTest::newRow("Sunday is 7, an unknown name 0")
            << repeating("周日,星期八", times({"6:00"})) << QStringList{"7|06:00:00||6:00 1", "0|06:00:00||6:00 1"};
        // Only a text with exactly one colon between two parts counts as a time: "8" has one part,
        // "8:00:00" three. The surviving row is named "12:30 4" because the number is the position
        // in the input.
        QTest::newRow("malformed times give no row")
            << repeating("周二", times({"8", "8:00:00", "", "12:30"})) << QStringList{"2|12:30:00||12:30 4"};
        // "25:00" has the right shape and so gets its row, but SQLite's time() yields NULL for
        // hour 25. The row stays in the table without a ring time and can't be scheduled.
        QTest::newRow("a time SQLite cannot read: row without ring time")
            << repeating("周二", times({"25:00"})) << QStringList{"2|-||25:00 1"};
        QTest::newRow("one-off keeps its start text")
            << oneOff("2015-03-10", times({"8:00", "18:00"}))
            << QStringList{"99|08:00:00|2015-03-10|8:00 1", "99|18:00:00|2015-03-10|18:00 2"};
        // The start text is stored exactly as received, with its time part. Whether it can be read
        // as a date matters only when notifications are scheduled.
        QTest::newRow("one-off with a server date text")
            << oneOff("2015-03-10T00:00:00", times({"8:00"})) << QStringList{"99|08:00:00|2015-03-10T00:00:00|8:00 1"};

        QJsonObject off = repeating("周一", times({"8:00"}));
        off["ClockEnable"] = false;
        QTest::newRow("switched off: no rows") << off << QStringList{};
        // The switch can also arrive as text, and "false" must count as off just like the boolean.
        QJsonObject offOneOff = oneOff("2015-03-10", times({"8:00"}));
        offOneOff["ClockEnable"] = "false";
        QTest::newRow("switched-off one-off: no rows") << offOneOff << QStringList{};

        // The text is valid JSON but holds an object where an array is expected, so there are no
        // entries to turn into rows.
        QJsonObject notArray = repeating("周一", {});
        notArray["ClockDetails"] = "{\"Time\":\"8:00\"}";
        QTest::newRow("details not an array: no rows") << notArray << QStringList{};

        // Neither repeating nor dated: treated as a one-off without a date.
        QJsonObject noCount = repeating("周一", times({"8:00"}));
        // The count decides the kind of clock, not the number of rows: with 0 the single detail
        // still gives one row, but as week 99 with a NULL start date, and the weekday is ignored.
        noCount["ClockNumber"] = 0;
        QTest::newRow("count 0: one-off row without a date") << noCount << QStringList{"99|08:00:00|-|8:00 1"};
        QJsonObject noWeeks = repeating("周一", times({"8:00"}));
        // A missing key differs from an empty text: "" means daily, while no ClockWeeks makes the
        // clock a one-off.
        noWeeks.remove("ClockWeeks");
        QTest::newRow("no weekday text: one-off row without a date") << noWeeks << QStringList{"99|08:00:00|-|8:00 1"};
    }
    void rowsOfOneClock()
    {
        QFETCH(QJsonObject, clock);
        QFETCH(QStringList, rows);
        rebuild(content({clock}));
        QCOMPARE(rowTexts(), rows);
    }

    void clocksInOrderAndRebuildReplaces()
    {
        // The three kinds are mixed on purpose: rows follow the order of the clocks in the state,
        // unlike notifications, which are sorted by kind and time.
        const QJsonArray clocks{oneOff("2015-03-09", times({"9:00"})), repeating("周五", times({"8:00"})),
                                repeating("", times({"7:00"}))};
        rebuild(content(clocks));
        const QStringList expected{"99|09:00:00|2015-03-09|9:00 1", "5|08:00:00||8:00 1", "0|07:00:00||7:00 1"};
        QCOMPARE(rowTexts(), expected);
        const QString firstId = tableRows().first().value("id").toString();

        rebuild(content(clocks));
        QCOMPARE(rowTexts(), expected);
        // An autoincrement key is not reused after a delete, so a changed id proves that the rows
        // were deleted and inserted again and did not merely stay in place.
        QVERIFY(tableRows().first().value("id").toString() != firstId);

        // No clocks at all empties the table.
        rebuild(content({}));
        QVERIFY(tableRows().isEmpty());
    }

    void hostileTextsStayValues()
    {
        // The quote and bracket would end the literal if the text were pasted into the INSERT
        // statement. Bound as a value, it comes back character for character.
        const QString evil = QStringLiteral("'); DROP TABLE localclocks;--");
        QJsonArray details{QJsonObject{{"Time", "8:00"}, {"Title", evil}, {"Content", evil}}};
        QJsonObject repeatingClock = repeating("周三", details);
        QJsonObject dated = oneOff("2015-03-09'); DELETE FROM localclocks;--", details);
        rebuild(content({repeatingClock, dated}));

        const QStringList rows = rowTexts();
        QCOMPARE(rows,
                 (QStringList{"3|08:00:00||" + evil, "99|08:00:00|2015-03-09'); DELETE FROM localclocks;--|" + evil}));
        // Scheduled with the text intact (the one-off's date is unreadable).
        QCOMPARE(plan(taskReminders()), QStringList{"2015-03-04 08:00 " + evil + " week"});
    }

    void failingRowIsReportedAndTheNextFollows()
    {
        // The table has to exist before a trigger can be attached to it, and this test may be the
        // first to touch the file.
        ClockFunction::initDatabase();
        CDbManger db(ClockFunction::kDbName);
        // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the surrounding
        // transaction open, so the rows before and after the refused one can still be committed.
        QVERIFY(db.updateTable("CREATE TRIGGER refuse BEFORE INSERT ON localclocks WHEN NEW.clockname = 'refused' "
                               "BEGIN SELECT RAISE(ABORT, 'refused row'); END"));
        const QJsonArray details{QJsonObject{{"Time", "8:00"}, {"Content", "before"}},
                                 QJsonObject{{"Time", "9:00"}, {"Content", "refused"}},
                                 QJsonObject{{"Time", "10:00"}, {"Content", "after"}}};
        {
            const WarningCatcher catcher;
            rebuild(content({repeating("", details)}));
            QVERIFY(catcher.messages().contains(QStringLiteral("更新表失败:refused row")));
        }
        QCOMPARE(rowTexts(), (QStringList{"0|08:00:00||before", "0|10:00:00||after"}));
        // The 9:00 entry is in the user state but not in the table, and it doesn't ring:
        // notifications are built from the stored rows, not from the state.
        QCOMPARE(plan(scheduled()), (QStringList{"2015-03-04 08:00 before day", "2015-03-04 10:00 after day"}));
        // The database file outlives this test, so a trigger left behind would still act on later
        // inserts.
        QVERIFY(db.updateTable("DROP TRIGGER refuse"));
    }

    void failureHalfWayKeepsTheOldTable()
    {
        // Gives the table known contents first, so that a rollback has something to bring back.
        rebuild(content({repeating("周五", times({"8:00"}))}));
        const QStringList before = rowTexts();
        QCOMPARE(before, QStringList{"5|08:00:00||8:00 1"});

        // 300 rows, so the fault strikes in the second batch, after the delete
        // and the first 250 rows: the whole rebuild is undone, as after a kill.
        QJsonArray details;
        for (int i = 1; i <= 300; ++i)
            details.append(QJsonObject{{"Time", "9:00"}, {"Content", i == 260 ? QString("stop") : QString::number(i)}});
        CDbManger db(ClockFunction::kDbName);
        // Unlike ABORT, RAISE(ROLLBACK) ends the whole transaction. The delete at its start is
        // undone as well, which is why the old Friday row is back afterwards.
        QVERIFY(db.updateTable("CREATE TRIGGER stop AFTER INSERT ON localclocks WHEN NEW.clockname = 'stop' "
                               "BEGIN SELECT RAISE(ROLLBACK, 'stopped half way'); END"));
        {
            const WarningCatcher catcher;
            rebuild(content({repeating("", details)}));
            QVERIFY(catcher.messages().contains(QStringLiteral("更新表失败:stopped half way")));
        }
        QCOMPARE(rowTexts(), before);
        // The reminders of the kept table still ring.
        QCOMPARE(plan(taskReminders()), QStringList{"2015-03-06 08:00 8:00 1 week"});

        // With the trigger gone the same state goes through, so the failed attempt left no open
        // transaction or lock behind. The table takes all 300 rows; the limit of 59 applies only
        // to notifications.
        QVERIFY(db.updateTable("DROP TRIGGER stop"));
        rebuild(content({repeating("", details)}));
        QCOMPARE(tableRows().size(), 300);
    }

    void unopenableDatabase()
    {
        // A folder where the file should be: every statement fails.
        const QString path = sys::Paths::documents() + "/zelvara.sqlite3";
        // SQLite can't open a folder as a database, and the folder can only take this name once
        // the file is gone.
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path));
        SaveData::setValueToSettingWithName(SaveData::kMcLastData, "2015-02-12"); // 20 days ago
        SaveData::setValueToSettingWithName(SaveData::kMcCycle, "28天");
        {
            const WarningCatcher catcher;
            rebuild(content({repeating("", times({"8:00"}))}));
            QVERIFY(catcher.messages().contains(QStringLiteral("创建数据库失败")));
        }
        QVERIFY(taskReminders().isEmpty());
        // The period reminder is worked out from the settings alone, so it is scheduled even
        // though the table can't be read.
        QCOMPARE(periodReminders().size(), 1);
        // Without this the folder would keep blocking the path, and later tests could not create
        // their database.
        QDir(path).removeRecursively();
    }
};
ZELVARA_TEST(ReminderTableTest)

// ---------------------------------------------------------------------------

class CDbMangerTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once for the class, not before each test. The file may still hold rows from other test
    // classes, and the first test needs an empty table. The tests after it share the table and run
    // in the order declared.
    void initTestCase()
    {
        ClockFunction::initDatabase();
        CDbManger db(ClockFunction::kDbName);
        QVERIFY(db.updateTable("delete from localclocks"));
    }

    void queriesAnswerNoneForNoRows()
    {
        CDbManger db(ClockFunction::kDbName);
        // The two query methods report no rows differently: this one returns an optional without a
        // value, the callback form an empty list. Callers must check the optional before reading
        // it.
        QVERIFY(!db.querryTable("select * from localclocks"));
        QVERIFY(db.querryTableByCallBack("select * from localclocks").isEmpty());

        // The quotes in the name check the binding of values, time(?) turns "08:00" into 08:00:00,
        // and the invalid QVariant is stored as NULL.
        QVERIFY(db.updateTable("INSERT INTO localclocks (clockname,week,ringtime,startdatetime) values (?,?,time(?),?)",
                               {QStringLiteral("喝水 'a'"), 0, QStringLiteral("08:00"), QVariant()}));
        const auto rows = db.querryTable("select * from localclocks where clockname = ?", {QStringLiteral("喝水 'a'")});
        QVERIFY(rows);
        QCOMPARE(rows->size(), 1);
        // The NULL cell is left out; the others are texts.
        QVERIFY(!rows->first().contains("startdatetime"));
        QCOMPARE(rows->first().value("week").toString(), QStringLiteral("0"));
        QCOMPARE(rows->first().value("ringtime").toString(), QStringLiteral("08:00:00"));
        // The inserted row is the only one in the table, so the query without a filter must give
        // the same result as the filtered one.
        QCOMPARE(db.querryTableByCallBack("select * from localclocks"), *rows);
    }

    void refusesSecondStatementAndBadValues()
    {
        CDbManger db(ClockFunction::kDbName);
        // The expected message has to be announced before the call that prints it. Each
        // announcement covers one message, and the test fails if that message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^更新表失败:"));
        // The first statement alone would be valid, as no row has id 0. The call must fail because
        // of the second one, and the count at the end shows that the table was not dropped.
        QVERIFY(!db.updateTable("delete from localclocks where id = 0; drop table localclocks"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^更新表失败:"));
        // One placeholder but no value. SQLite treats an unbound placeholder as NULL, which would
        // match nothing and look like success, so the mismatch has to be reported as a failure.
        QVERIFY(!db.updateTable("delete from localclocks where id = ?", {}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^更新表失败:"));
        QVERIFY(!db.updateTable("delete from nothere"));
        QVERIFY(db.querryTable("select count(*) as n from localclocks"));
    }

    void transactionIsAllOrNothing()
    {
        CDbManger db(ClockFunction::kDbName);
        QVERIFY(db.updateTable("delete from localclocks"));
        const QString insert = "INSERT INTO localclocks (clockname,week) values (?,0)";
        // count(*) gives one row even for an empty table, so the optional holds a value and
        // first() has something to read.
        auto count
            = [&db] { return db.querryTable("select count(*) as n from localclocks")->first().value("n").toInt(); };

        // Given up half way: the first insert goes too.
        int seenInside = -1;
        // The return value of the function decides: false rolls back, and runInTransaction then
        // returns false too. seenInside stays at -1 if the insert itself fails, which keeps that
        // case apart from a count of 0.
        QVERIFY(!db.runInTransaction([&] {
            seenInside = db.updateTable(insert, {"a"}) ? count() : -1;
            return false;
        }));
        QCOMPARE(seenInside, 1); // on the transaction's own connection
        QCOMPARE(count(), 0);
        QVERIFY(!db.transactionOpen());

        // The second insert runs only if the first succeeded, and the pair is committed together.
        QVERIFY(db.runInTransaction([&] { return db.updateTable(insert, {"a"}) && db.updateTable(insert, {"b"}); }));
        QCOMPARE(count(), 2);
        // Nested transactions are refused; statements outside open the file anew.
        QVERIFY(db.runInTransaction([&] { return !db.runInTransaction([] { return true; }); }));
        // Works only if the outer transaction was closed properly after the nested one was
        // refused.
        QVERIFY(db.updateTable("delete from localclocks"));
        QCOMPARE(count(), 0);
    }
};
ZELVARA_TEST(CDbMangerTest)

// ---------------------------------------------------------------------------

class ReminderSchedulingTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { resetState(); }

    void orderForWednesday()
    {
        // The daily clock is last in the state but first in the plan. The weekly ones follow by
        // distance from today: Wednesday today, Friday in two days, Monday in five, on the 9th.
        rebuild(content({repeating("周一", times({"8:00"})), repeating("周三", times({"8:00"})),
                         repeating("周五", times({"8:00"})), repeating("", times({"8:00"}))}));
        QCOMPARE(plan(scheduled()), (QStringList{"2015-03-04 08:00 8:00 1 day", "2015-03-04 08:00 8:00 1 week",
                                                 "2015-03-06 08:00 8:00 1 week", "2015-03-09 08:00 8:00 1 week"}));
    }

    void oneOffsFirstByTimeOfDayThenDailyByTime()
    {
        // One-offs sort by time of day, not by date: 10:00 on 20 March comes before 18:00 on 5
        // March. Daily rows follow by ring time, so "9:00 2" precedes "21:00 1", and the weekly
        // row comes last.
        rebuild(content({repeating("", times({"21:00", "9:00"})), oneOff("2015-03-20", times({"10:00"})),
                         oneOff("2015-03-05", times({"18:00"})), repeating("周日", times({"6:00"}))}));
        QCOMPARE(plan(scheduled()), (QStringList{"2015-03-20 10:00 10:00 1 once", "2015-03-05 18:00 18:00 1 once",
                                                 "2015-03-04 09:00 9:00 2 day", "2015-03-04 21:00 21:00 1 day",
                                                 "2015-03-08 06:00 6:00 1 week"}));
    }

    void notificationShape()
    {
        rebuild(content({repeating("", times({"8:00"}))}, 5, QStringLiteral("男")));
        QCOMPARE(scheduled().size(), 1);
        // Taken as a copy, because scheduled() returns a temporary list and a reference into it
        // would dangle after this line.
        const sys::LocalNotification n = scheduled().first();
        QCOMPARE(n.alertAction, QStringLiteral("任务提醒"));
        QCOMPARE(n.alertBody, QStringLiteral("8:00 1"));
        QCOMPARE(n.userInfo,
                 (QVariantMap{{"alertAction", QStringLiteral("任务提醒")}, {"alertBody", QStringLiteral("8:00 1")}}));
        QCOMPARE(n.applicationIconBadgeNumber, 1);
        QCOMPARE(n.soundName, QStringLiteral("default"));
        QCOMPARE(n.timeZone, QTimeZone::systemTimeZone());
        QCOMPARE(n.fireDate, QDateTime(QDate(2015, 3, 4), QTime(8, 0)));
    }

    // At most 59 task reminders are scheduled. One-offs are served first and daily rows fill the
    // rest by ring time, so 10 one-offs leave 59 - 10 = 49. One-offs already past are skipped
    // without using up a place.
    void capOf59_data()
    {
        QTest::addColumn<int>("oneOffs");
        QTest::addColumn<int>("pastOneOffs");
        QTest::addColumn<int>("expectedOneOffs");
        QTest::addColumn<int>("expectedDaily");
        QTest::newRow("70 daily rows") << 0 << 0 << 0 << 59;
        QTest::newRow("10 one-offs first, then 49 daily") << 10 << 0 << 10 << 49;
        QTest::newRow("past one-offs take no number") << 0 << 5 << 0 << 59;
    }
    void capOf59()
    {
        QFETCH(int, oneOffs);
        QFETCH(int, pastOneOffs);
        QFETCH(int, expectedOneOffs);
        QFETCH(int, expectedDaily);
        QStringList daily;
        // Gives 70 distinct times from 8:0 to 9:9, left unpadded. As plain text "8:10" would sort
        // before "8:5", so the expected order holds only if sorting uses the padded ring time.
        for (int i = 0; i < 70; ++i)
            daily << QStringLiteral("%1:%2").arg(8 + i / 60).arg(i % 60);
        // The daily clock goes in first, so one-offs can lead the plan only because the scheduling
        // puts them there.
        QJsonArray clocks{repeating("", times(daily))};
        for (int i = 0; i < oneOffs; ++i)
            clocks.append(oneOff("2015-03-10", times({"12:00"})));
        for (int i = 0; i < pastOneOffs; ++i)
            clocks.append(oneOff("2015-03-01", times({"12:00"})));
        rebuild(content(clocks));

        const QList<sys::LocalNotification> all = scheduled();
        QCOMPARE(all.size(), expectedOneOffs + expectedDaily);
        for (int i = 0; i < all.size(); ++i) {
            const bool once = i < expectedOneOffs;
            // The first expectedOneOffs entries must be one-offs and the rest daily. With 10
            // one-offs, index 10 is daily entry 0, whose body is "8:0 1".
            QCOMPARE(all.at(i).repeatInterval, once ? sys::RepeatInterval::None : sys::RepeatInterval::Day);
            if (!once) // the first daily rows by ring time
                QCOMPARE(all.at(i).alertBody,
                         QStringLiteral("%1 %2").arg(daily.at(i - expectedOneOffs)).arg(i - expectedOneOffs + 1));
        }
    }

    void planNotStarted()
    {
        const QJsonArray clocks{repeating("", times({"20:00"})), repeating("周三", times({"9:00"})),
                                repeating("周五", times({"10:00"})), oneOff("2015-03-04", times({"21:00"}))};
        // With ThisDay 0, repeating reminders due today move on by one interval: the daily one to
        // 5 March, the Wednesday one to 11 March. Friday's is not due today and stays, and a
        // one-off keeps its own date.
        rebuild(content(clocks, 0));
        QCOMPARE(plan(scheduled()), (QStringList{"2015-03-04 21:00 21:00 1 once", "2015-03-05 20:00 20:00 1 day",
                                                 "2015-03-11 09:00 9:00 1 week", "2015-03-06 10:00 10:00 1 week"}));

        // Once the plan runs, today's reminders are today's again.
        sys::NotificationCenter::instance()->cancelAll();
        rebuild(content(clocks, 1));
        QCOMPARE(plan(scheduled()), (QStringList{"2015-03-04 21:00 21:00 1 once", "2015-03-04 20:00 20:00 1 day",
                                                 "2015-03-04 09:00 9:00 1 week", "2015-03-06 10:00 10:00 1 week"}));
    }

    void pastAndUndatedOneOffs()
    {
        // Noon instead of the usual 07:00, so that today's one-offs fall on both sides of the
        // present: 11:59 has passed, 12:30 is still ahead.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 4), QTime(12, 0)));
        rebuild(content({oneOff("2015-03-04", times({"11:59", "12:30"})), oneOff("2015-03-03", times({"23:00"})),
                         oneOff("2015-03-04T00:00:00", times({"13:00"})), oneOff("", times({"14:00", "9:00"})),
                         oneOff("2016-01-01", times({"25:00"}))}));
        // Today's 12:30 and the empty start text (dated today) at 14:00 ring;
        // the passed times, the unreadable date and the missing ring time do not.
        QCOMPARE(plan(scheduled()), (QStringList{"2015-03-04 12:30 12:30 2 once", "2015-03-04 14:00 14:00 1 once"}));
        // 2 + 1 + 1 + 2 + 1 rows: a one-off that can't ring any more is still stored and is only
        // left out when notifications are scheduled.
        QCOMPARE(tableRows().size(), 7);
    }

    void closeClockKeepsRowsAndPeriodReminder()
    {
        // This setting silences the task reminders only. The rows are still written, and the
        // period reminder doesn't depend on it.
        SaveData::setValueToSettingWithName(SaveData::kCloseClock, "ok");
        SaveData::setValueToSettingWithName(SaveData::kMcLastData, "2015-02-12");
        SaveData::setValueToSettingWithName(SaveData::kMcCycle, "28天");
        rebuild(content({repeating("", times({"8:00"})), oneOff("2015-03-10", times({"9:00"}))}));
        QCOMPARE(tableRows().size(), 2);
        QVERIFY(taskReminders().isEmpty());
        QCOMPARE(periodReminders().size(), 1);

        // Removing the key is what switches the reminders on again; they return with the next
        // rebuild.
        SaveData::removeValueFromSettingWithName(SaveData::kCloseClock);
        rebuild(content({repeating("", times({"8:00"})), oneOff("2015-03-10", times({"9:00"}))}));
        QCOMPARE(taskReminders().size(), 2);
        // The period reminder comes first, scheduled right after the cancel.
        QCOMPARE(scheduled().first().alertAction, QStringLiteral("月经提醒"));
    }

    void switchedOffClockSchedulesNothing()
    {
        QJsonObject off = repeating("", times({"8:00"}));
        off["ClockEnable"] = false;
        rebuild(content({off, repeating("周三", times({"9:00"}))}));
        QCOMPARE(plan(scheduled()), QStringList{"2015-03-04 09:00 9:00 1 week"});
    }

    void rebuildCancelsEverythingEarlier()
    {
        sys::LocalNotification foreign;
        foreign.fireDate = kWednesdayMorning.addDays(1);
        foreign.alertBody = "old";
        // Scheduled directly, without the table, to show that a rebuild clears the whole centre
        // and not just its own reminders.
        sys::NotificationCenter::instance()->schedule(foreign);
        // The same state is rebuilt twice: reminders from the first run must be cancelled, or each
        // would appear double.
        const QJsonObject state = content({repeating("周一,周三", times({"8:00"}))});
        rebuild(state);
        rebuild(state);
        QCOMPARE(plan(scheduled()), (QStringList{"2015-03-04 08:00 8:00 1 week", "2015-03-09 08:00 8:00 1 week"}));
    }
};
ZELVARA_TEST(ReminderSchedulingTest)

// ---------------------------------------------------------------------------

class PeriodReminderTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { resetState(); }

    // The expected dates follow ahead = cycle - days since the last period - 2, counted from
    // today, with a reminder only if ahead is at least 1. Days beyond one cycle are first reduced
    // by whole cycles. For 20 days into 28 that gives 6, so 4 March becomes 10 March.
    void fireDate_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QVariant>("lastData"); // invalid: not stored
        QTest::addColumn<QVariant>("cycle");
        QTest::addColumn<QDateTime>("expected"); // invalid: no reminder

        const QDateTime now(QDate(2015, 3, 4), QTime(10, 0));
        const QString woman = QStringLiteral("女");
        // The reminder rings at 18:10 whatever the time of day now is; only the date is
        // calculated.
        auto at1810 = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(18, 10)); };
        auto daysBefore = [&](int days) { return QVariant(now.date().addDays(-days).toString("yyyy-MM-dd")); };

        QTest::newRow("20 days into 28: six days ahead")
            << now << woman << daysBefore(20) << QVariant("28天") << at1810(2015, 3, 10);
        // 28 - 26 - 2 = 0 would mean today, and that gives no reminder. One day earlier in the
        // cycle, in the next row, gives 1 and so tomorrow.
        QTest::newRow("26 days: ahead 0") << now << woman << daysBefore(26) << QVariant("28天") << QDateTime();
        QTest::newRow("25 days: ahead 1") << now << woman << daysBefore(25) << QVariant("28天") << at1810(2015, 3, 5);
        QTest::newRow("50 days wraps to 22: ahead 4")
            << now << woman << daysBefore(50) << QVariant("28天") << at1810(2015, 3, 8);
        // Only more days than the cycle wrap. Exactly 28 stays 28, ahead becomes -2 and nothing is
        // scheduled; wrapped to 0 it would have given 26 days ahead.
        QTest::newRow("exactly one cycle: not wrapped")
            << now << woman << daysBefore(28) << QVariant("28天") << QDateTime();
        // 57 days reduce to 1, so ahead is 28 - 1 - 2 = 25 and the date 29 March. Subtracting a
        // single cycle would leave 29, which is still too many.
        QTest::newRow("two cycles and a day")
            << now << woman << daysBefore(57) << QVariant("28天") << at1810(2015, 3, 29);
        // A negative distance is raised to 0, giving 30 - 0 - 2 = 28 days from 4 March, which is 1
        // April.
        QTest::newRow("last period in the future counts as 0")
            << now << woman << QVariant("2015-03-20") << QVariant("30天") << at1810(2015, 4, 1);
        // From 10 to 27 February are 17 days, so ahead is 9 and the date 8 March. The late hour
        // must not add a day: whole calendar days are counted.
        QTest::newRow("across February's end") << QDateTime(QDate(2015, 2, 27), QTime(23, 30)) << woman
                                               << QVariant("2015-02-10") << QVariant("28天") << at1810(2015, 3, 8);
        QTest::newRow("into a leap day") << QDateTime(QDate(2016, 2, 27), QTime(9, 0)) << woman
                                         << QVariant("2016-02-01") << QVariant("30天") << at1810(2016, 2, 29);
        QTest::newRow("across the year's end") << QDateTime(QDate(2015, 12, 30), QTime(0, 5)) << woman
                                               << QVariant("2015-12-15") << QVariant("30天") << at1810(2016, 1, 12);
        // The cycle is stored with or without its unit, and both forms must give the same date.
        QTest::newRow("cycle as a plain number")
            << now << woman << daysBefore(20) << QVariant("28") << at1810(2015, 3, 10);
        QTest::newRow("no cycle stored") << now << woman << daysBefore(20) << QVariant() << QDateTime();
        QTest::newRow("no period date stored") << now << woman << QVariant() << QVariant("28天") << QDateTime();
        QTest::newRow("a man") << now << QStringLiteral("男") << daysBefore(20) << QVariant("28天") << QDateTime();
        QTest::newRow("no sex given") << now << QString() << daysBefore(20) << QVariant("28天") << QDateTime();
    }
    void fireDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, sex);
        QFETCH(QVariant, lastData);
        QFETCH(QVariant, cycle);
        QFETCH(QDateTime, expected);
        sys::Clock::setNow(now);
        // An invalid value is not written at all, so these rows test a missing key and not a
        // stored null.
        if (lastData.isValid())
            SaveData::setValueToSettingWithName(SaveData::kMcLastData, lastData);
        if (cycle.isValid())
            SaveData::setValueToSettingWithName(SaveData::kMcCycle, cycle);
        // No clocks are passed, so whatever gets scheduled can only be the period reminder. That
        // is why the checks below may look at the whole list.
        rebuild(content({}, 5, sex));

        const QList<sys::LocalNotification> period = periodReminders();
        if (!expected.isValid()) {
            QVERIFY(scheduled().isEmpty());
            return;
        }
        QCOMPARE(scheduled().size(), 1);
        const sys::LocalNotification &n = period.first();
        QCOMPARE(n.fireDate, expected);
        QCOMPARE(n.repeatInterval, sys::RepeatInterval::None);
        QCOMPARE(n.alertBody, QStringLiteral("最近几天，你的大姨妈快要来了，请提前做好准备。"));
        QCOMPARE(n.userInfo,
                 (QVariantMap{{"alertAction", QStringLiteral("月经提醒")},
                              {"alertBody", QStringLiteral("最近几天，你的大姨妈快要来了，请提前做好准备。")}}));
        QCOMPARE(n.applicationIconBadgeNumber, 1);
        // The stored date is read, never moved forward here.
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kMcLastData), lastData);
    }
};
ZELVARA_TEST(PeriodReminderTest)

#include "tst_Reminders.moc"
