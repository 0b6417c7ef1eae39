// The devserver agrees with itself: the home's next task is one of her
// tasks, the catalogue's switches are her day's tasks, a new account owns no
// task, every list prints a user's figures from one source, a plan's days to
// come have no results, one weight history feeds every weight screen, and
// the diary's charts are her diary.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <cmath>

namespace {

// Each ticket signs a request in as one account, and its trailing number equals that account's
// user id, which everyListPrintsHerOwnFigures uses to pair the two. This one is the default of the
// class's helpers, so a call without a ticket speaks for the demo user.
const std::string kDemo = "demo-ticket-10086";
const std::string kXiaoyu = "demo-ticket-10087";  // a new user, no plan
const std::string kXiaoman = "demo-ticket-10088"; // day 3 of her plan
const std::string kAqing = "demo-ticket-10089";   // her plan has ended

// Form bodies are built by hand, so Chinese text and any "&" or "=" inside a value must be escaped
// first. The text is encoded as UTF-8: "女" becomes "%E5%A5%B3".
std::string encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text).toStdString();
}

// A negative offset is a day in the past. The year-first, zero-padded form sorts as text in date
// order, which lets the tests compare days with plain string operators.
QString day(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

std::string dayStd(int offset = 0)
{
    return day(offset).toStdString();
}

// The groups are joined in this fixed order, and a group missing from the reply reads as an empty
// array and adds nothing. A caller that picks a task by index depends on the order.
QJsonArray allTasks(const QJsonObject &content)
{
    QJsonArray all;
    for (const char *group : {"ImportantTask", "RepeatTask", "DefineTask"})
        for (const QJsonValue &task : content.value(group).toArray())
            all.append(task);
    return all;
}

// Subtracting two weights leaves binary residue, so a loss is rounded to one decimal before it is
// compared: 2.1999999 becomes 22 after scaling and rounding, then 2.2. Halves round away from
// zero, so a gain is treated like a loss.
double tenths(double value)
{
    return std::round(value * 10) / 10;
}

// The reminder times of a day task that rings on `date` ("7:5" reads 07:05).
QList<QTime> ringing(const QJsonObject &task, const QDate &date)
{
    // Monday comes first because dayOfWeek() counts from 1 for Monday to 7 for Sunday; the "- 1"
    // below turns that into an index.
    static const QStringList names{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    const QJsonObject clock = task.value("Clock").toObject();
    QList<QTime> times;
    // The weekdays are one comma-separated string, split so that a whole name has to match. A
    // clock that is switched off, or one that does not name this weekday, gives an empty list.
    if (!clock.value("ClockEnable").toBool()
        || !clock.value("ClockWeeks").toString().split(',').contains(names.value(date.dayOfWeek() - 1)))
        return times;
    // ClockDetails is a string that itself holds JSON, so it is parsed a second time. Text that
    // does not parse yields an empty array and therefore no times.
    for (const QJsonValue &d : QJsonDocument::fromJson(clock.value("ClockDetails").toString().toUtf8()).array()) {
        // The parts are read as numbers, so hours and minutes need no leading zero. An entry that
        // does not split into exactly two parts at the colon is passed over.
        const QStringList parts = d.toObject().value("Time").toString().split(':');
        if (parts.size() == 2)
            times << QTime(parts.at(0).toInt(), parts.at(1).toInt());
    }
    return times;
}

} // namespace

// One server process serves all the tests, and Qt Test runs the slots in the order they are
// declared, so a change made in one slot is still there in the later ones. Tests that switch tasks
// or finish a whole day sign up an account of their own; the others compare two reads of the same
// state instead of expecting fixed figures.
class DemoFiguresTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DevServerProcess> m_server;

    // A reply whose Content is missing or is not an object becomes an empty object, not an error.
    // A loop over such a reply runs zero times, which is why several tests count what they
    // compared.
    QJsonObject get(const std::string &path, const std::string &ticket = kDemo)
    {
        return m_server->send("GET", path, httplib::MultipartFormDataItems{}, ticket).value("Content").toObject();
    }
    // For the replies whose Content is itself an array; read through get() they would come out
    // empty.
    QJsonArray getArray(const std::string &path, const std::string &ticket = kDemo)
    {
        return m_server->send("GET", path, httplib::MultipartFormDataItems{}, ticket).value("Content").toArray();
    }
    // True only when the reply carries a boolean true in Result, so a refusal and a reply without
    // that field both read as false. The callers put ids and dates in the query or in the form, as
    // each request needs.
    bool change(const char *method, const std::string &path, const std::string &form, const std::string &ticket = kDemo)
    {
        return m_server->send(method, path, form, ticket).value("Result").toBool();
    }
    QJsonObject state(const std::string &ticket = kDemo) { return get("/api/Mobile_ReadUserInfo", ticket); }
    QJsonObject dayTasks(const std::string &ticket, int offset = 0)
    {
        return get("/api/Mobile_TodayTask?datetime=" + dayStd(offset), ticket);
    }
    // Registers through the same request for every account and returns the ticket of the new
    // session, or an empty string when the reply has none. The account starts without a plan; a
    // test that needs one chooses it afterwards.
    std::string signUp(const QString &nickname)
    {
        // Static, so the number keeps rising over all calls in the run and no two accounts share
        // an e-mail: the first gets figures1, the second figures2.
        static int accounts = 0;
        const QJsonObject reply = m_server->send("POST", "/api/Mobile_Register",
                                                 "username=" + encoded(nickname) + "&password=secret99&email=figures"
                                                     + std::to_string(++accounts) + "%40example.com&sex="
                                                     + encoded("女") + "&birthday=1995-01-01&area1=" + encoded("浙江省")
                                                     + "&area2=" + encoded("杭州市") + "&height=160&weight=60",
                                                 "");
        return reply.value("Content").toObject().value("Ticket").toString().toStdString();
    }
    // The next task by the rule the home promises: today's first reminder
    // still to come of a task without a result, else tomorrow's first.
    QJsonObject expectedNextTask(const std::string &ticket, bool today)
    {
        // The clock is read once, so the date and the minute used below belong to the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        // Seconds are dropped because reminders have none: at 07:05:40 a reminder for 07:05 still
        // counts as to come, and at 07:06:00 it no longer does.
        const QTime minute(now.time().hour(), now.time().minute());
        // Tomorrow is looked at only when today gave nothing. Callers pass false for `today` when
        // the plan has not started or when all of today's tasks have results.
        for (int offset : {0, 1}) {
            if (offset == 0 && !today)
                continue;
            QJsonObject best;
            QTime bestTime;
            const QDate date = now.date().addDays(offset);
            for (const QJsonValue &v : allTasks(dayTasks(ticket, offset))) {
                const QJsonObject task = v.toObject();
                // Rank 0 means no result yet; a task with any other rank is finished for that day
                // and cannot be next.
                if (task.value("Rank").toInt() != 0)
                    continue;
                // At 12:30 with reminders at 07:05, 13:00 and 18:00, the first is past, 13:00 is
                // taken and 18:00 is not earlier. For tomorrow every time counts. The strict "<"
                // keeps the first task in allTasks order when two ring at the same minute.
                for (const QTime &t : ringing(task, date))
                    if ((offset == 1 || t >= minute) && (!bestTime.isValid() || t < bestTime)) {
                        bestTime = t;
                        best = task;
                    }
            }
            // The caller compares whole objects, so these four keys have to be exactly the ones
            // the home sends, with the hour and minute as numbers.
            if (bestTime.isValid())
                return {{"Hour", bestTime.hour()},
                        {"Minute", bestTime.minute()},
                        {"Title", best.value("Title")},
                        {"Image", best.value("Image")}};
        }
        // No reminder on either day. Callers must not take a match with this empty object as
        // proof, since an empty reply would equal it.
        return {};
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<DevServerProcess>();
        // When this fails Qt Test skips all the other slots, so none of them has to check for a
        // running server.
        QVERIFY(m_server->waitListening());
    }
    // Ends the server while the test object still exists, not at some later point of its
    // destruction.
    void cleanupTestCase() { m_server.reset(); }

    // The home names the next of her own tasks by its reminder time, with
    // its picture: today's next, tomorrow's first when none is left today
    // or when the plan starts tomorrow.
    void theHomeNamesHerNextTask()
    {
        // Two fresh accounts, because the test finishes a whole day of tasks, which would change
        // what later slots read from a shared account.
        const std::string today = signUp(QStringLiteral("今天开始"));
        const std::string tomorrow = signUp(QStringLiteral("明天开始"));
        QVERIFY(!today.empty() && !tomorrow.empty());
        // Both take the same plan and differ only in the start: addDays=0 begins it today,
        // addDays=1 tomorrow.
        QVERIFY(change("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=0", today));
        QVERIFY(change("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=1", tomorrow));

        const auto next = [this](const std::string &ticket) {
            return get("/api/Mobile_Home", ticket).value("NextTask").toObject();
        };
        // Worked out before and after the home's read, so a minute passing
        // in between cannot fail it.
        for (const std::string &ticket : {today, kDemo, kXiaoman}) {
            // The two expectations differ only when a reminder drops out between them: read at
            // 13:00:59 the 13:00 task is still next, read at 13:01:00 it is the one after. The
            // home may answer with either.
            const QJsonObject before = expectedNextTask(ticket, true);
            const QJsonObject shown = next(ticket);
            const QJsonObject after = expectedNextTask(ticket, true);
            // Without this, an empty answer next to an empty expectation would pass.
            QVERIFY(!shown.isEmpty());
            QVERIFY2(shown == before || shown == after, QJsonDocument(shown).toJson().constData());
        }
        // Her plan has no day today, so the search starts with tomorrow.
        QCOMPARE(next(tomorrow), expectedNextTask(tomorrow, false));

        // Every task of today done: tomorrow's first.
        for (const QJsonValue &task : allTasks(dayTasks(today)))
            QVERIFY(change("PUT",
                           "/api/Mobile_TodayTask?taskId=" + std::to_string(task.toObject().value("Id").toInt())
                               + "&datetime=" + dayStd(),
                           "Rank=3", today));
        // With a result on every task of today none of them can be next, so `today` is false here
        // too.
        QCOMPARE(next(today), expectedNextTask(today, false));
        // A second check that does not rest on expectedNextTask: the title shown has to be one
        // from tomorrow's list. It also rules out two empty objects having matched above, as an
        // empty title is not in the list.
        QStringList tomorrows;
        for (const QJsonValue &task : allTasks(dayTasks(today, 1)))
            tomorrows << task.toObject().value("Title").toString();
        QVERIFY2(tomorrows.contains(next(today).value("Title").toString()), qPrintable(tomorrows.join(',')));
    }

    // The catalogue's switches are her plan's day: a task on her day is
    // switched on there, one switched off leaves both.
    void theCatalogueSwitchesAreHerDaysTasks()
    {
        // The test switches tasks on and off, so it works on an account of its own.
        const std::string ticket = signUp(QStringLiteral("任务开关"));
        QVERIFY(change("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=0", ticket));
        // Reads her day and the catalogue anew on each call and compares them by task id. It
        // reports through its return value, because QVERIFY leaves with a bare return, which does
        // not fit a lambda that returns a bool.
        const auto agree = [&](const std::string &who) {
            QSet<int> onDay;
            for (const QJsonValue &task : allTasks(dayTasks(who)))
                onDay << task.toObject().value("Id").toInt();
            int checked = 0;
            for (const QJsonValue &v : get("/api/Mobile_Task", who).value("Tasks").toArray()) {
                const QJsonObject task = v.toObject();
                // Tasks marked IsDefine are left out, so the comparison covers the catalogue's own
                // tasks.
                if (task.value("IsDefine").toBool())
                    continue;
                const int id = task.value("Id").toInt();
                // This catches both directions: a switch that is on for a task missing from her
                // day, and a task on her day whose switch is off.
                if (task.value("SelectedTask").toBool() != onDay.contains(id)) {
                    qWarning("task %d: switched %d, on her day %d", id, task.value("SelectedTask").toBool(),
                             onDay.contains(id));
                    return false;
                }
                ++checked;
            }
            // A catalogue that came back empty would agree with anything, so at least one task
            // must have been compared.
            return checked > 0;
        };
        QVERIFY(agree(ticket));
        QVERIFY(agree(kDemo));
        QVERIFY(agree(kXiaoman));
        // Her category read agrees too.
        QSet<int> onHerDay;
        for (const QJsonValue &task : allTasks(dayTasks(ticket)))
            onHerDay << task.toObject().value("Id").toInt();
        int switchedOn = 0;
        // The same comparison on the list narrowed to one category, which is a separate request
        // from the full catalogue read inside agree.
        for (const QJsonValue &v : get("/api/Mobile_Task?taskcategoryId=1", ticket).value("Tasks").toArray()) {
            QCOMPARE(v.toObject().value("SelectedTask").toBool(), onHerDay.contains(v.toObject().value("Id").toInt()));
            // The bool adds 1 for a switch that is on. The check after the loop needs at least
            // one, or a category with everything off could pass as agreement.
            switchedOn += v.toObject().value("SelectedTask").toBool();
        }
        QVERIFY(switchedOn > 0);
        // One task goes off and then another goes on. After each change agree reads both sides
        // again, so a change that reached only the catalogue or only her day makes them differ.
        QVERIFY(change("PUT", "/api/Mobile_Task?taskId=102&SelectedTask=false", "", ticket));
        QVERIFY(agree(ticket));
        QVERIFY(change("PUT", "/api/Mobile_Task?taskId=302&SelectedTask=true", "", ticket));
        QVERIFY(agree(ticket));
        // Without a plan no task is on.
        for (const QJsonValue &v : get("/api/Mobile_Task", kXiaoyu).value("Tasks").toArray())
            QVERIFY(!v.toObject().value("SelectedTask").toBool());
    }

    // Own tasks are their owner's: a new account has none.
    void aNewAccountOwnsNoTask()
    {
        const std::string ticket = signUp(QStringLiteral("没有任务"));
        // Three ways to have no own task: an account just made, a user without a plan, and one
        // whose plan has ended.
        for (const std::string &who : {ticket, kXiaoyu, kAqing}) {
            for (const QJsonValue &v : get("/api/Mobile_Task", who).value("Tasks").toArray())
                QVERIFY2(!v.toObject().value("IsDefine").toBool(), qPrintable(v.toObject().value("Title").toString()));
            // The category of own tasks is empty for them. The demo user's read after the loop
            // shows that the same category does hold tasks for someone who has them.
            QVERIFY(get("/api/Mobile_Task?taskcategoryId=4", who).value("Tasks").toArray().isEmpty());
            // Asking for one task directly by its id has to be refused as well, not just left out
            // of the lists.
            QVERIFY(!m_server->send("GET", "/api/Mobile_Task?taskId=401", httplib::MultipartFormDataItems{}, who)
                         .value("Result")
                         .toBool());
        }
        QVERIFY(!get("/api/Mobile_Task?taskcategoryId=4", kDemo).value("Tasks").toArray().isEmpty());
    }

    // Every list that shows a user's figures prints the ones of her space,
    // and an account's space prints her own state's.
    void everyListPrintsHerOwnFigures()
    {
        // Each space is fetched once and kept by user id, so all the lists are held against the
        // same copy. That holds because nothing in this test changes any figure.
        QHash<int, QJsonObject> spaces;
        const auto space = [&](int id) {
            if (!spaces.contains(id))
                spaces.insert(id, get("/api/Mobile_ReadUserInfo?userId=" + std::to_string(id)));
            return spaces.value(id);
        };
        // A failed QVERIFY2 returns from this lambda only; the failure is recorded and the loop
        // around it goes on to the next row.
        const auto compareFigures = [&](const QJsonObject &shown, int id, const char *where) {
            const QJsonObject own = space(id);
            const QJsonObject body = own.value("NewBodyParam").toObject();
            const QString what = QStringLiteral("%1 of %2").arg(where).arg(id);
            QVERIFY2(shown.value("DataCount").toObject().value("Level").toInt()
                         == own.value("DataCount").toObject().value("Level").toInt(),
                     qPrintable(what + " level"));
            // Compared with plain equality, not a tolerance: both sides should print the same
            // stored number, and a figure worked out separately could differ in its last digits.
            const QJsonObject shownBody = shown.value("NewBodyParam").toObject();
            for (const char *key : {"Weight", "Shengao"})
                QVERIFY2(shownBody.value(key).toDouble() == body.value(key).toDouble(), qPrintable(what + " " + key));
        };

        int rows = 0;
        // The same checks run on each ordering of the friend list, since each is a request of its
        // own.
        for (const char *type : {"active", "weight", "fitnessway"})
            for (const QJsonValue &v :
                 get("/api/Mobile_FindFriend?page=1&type=" + std::string(type)).value("Users").toArray()) {
                const QJsonObject user = v.toObject().value("User").toObject();
                const int id = user.value("UserBase").toObject().value("Id").toInt();
                compareFigures(user, id, "find friends");
                const QJsonObject body = space(id).value("NewBodyParam").toObject();
                // Shengao is in centimetres. With 160 and a weight of 60 the index is 60 / (1.6 *
                // 1.6) = 23.4375; a shown 23.4 is 0.0375 away and passes, so the tolerance leaves
                // room for a figure printed with one decimal.
                const double metres = body.value("Shengao").toDouble() / 100;
                // A missing Bmi reads as 0, which this reports before the comparison does.
                QVERIFY2(user.value("Bmi").toDouble() > 0, qPrintable(QString::number(id)));
                QVERIFY2(std::abs(user.value("Bmi").toDouble() - body.value("Weight").toDouble() / (metres * metres))
                             < 0.05,
                         qPrintable(QString::number(id)));
                QCOMPARE(user.value("NewBodyParam").toObject().value("LossWeight").toDouble(),
                         body.value("LossWeight").toDouble());
                ++rows;
            }
        QVERIFY(rows > 4);
        for (const QJsonValue &v : get("/api/Mobile_WeiBo?type=all&page=1").value("WeiBos").toArray()) {
            // A post carries its writer's level and body figures within itself, so the post is
            // compared as if it were the user, and UserId tells whose space to read.
            const QJsonObject post = v.toObject().value("WeiBo").toObject();
            compareFigures(post, post.value("UserId").toInt(), "post");
        }
        int floors = 0;
        for (const QJsonValue &v :
             get("/api/Mobile_BBSSubject?bbsSubjectId=61001&page=1").value("BBSPosts").toArray()) {
            const QJsonObject post = v.toObject().value("BBSPost").toObject();
            compareFigures(post, post.value("UserId").toInt(), "forum floor");
            // The answers under a floor carry figures too. They are compared but not counted,
            // since a floor may have none.
            for (const QJsonValue &review : v.toObject().value("BBSReviews").toArray())
                compareFigures(review.toObject(), review.toObject().value("UserId").toInt(), "forum review");
            ++floors;
        }
        QVERIFY(floors > 0);
        // An account's space is her state.
        const QList<std::pair<std::string, int>> accounts{
            {kDemo, 10086}, {kXiaoyu, 10087}, {kXiaoman, 10088}, {kAqing, 10089}};
        // The state is read with the account's own ticket and the space with the demo user's, so
        // the two views of one person come from different callers.
        for (const auto &[ticket, id] : accounts) {
            const QJsonObject info = state(ticket).value("UserInfo").toObject();
            // These are compared as JSON values, so the type counts as well: a level sent as text
            // in one place and as a number in the other would fail.
            QCOMPARE(space(id).value("DataCount").toObject().value("Level"),
                     info.value("DataCount").toObject().value("Level"));
            for (const char *key : {"Weight", "Shengao", "LossWeight"})
                QCOMPARE(space(id).value("NewBodyParam").toObject().value(key),
                         info.value("NewBodyParam").toObject().value(key));
        }
        // The ranking ends at each person's weight.
        for (const QJsonValue &v : get("/api/Mobile_WeightRank?days=30&pkFriend=false").value("Ranks").toArray()) {
            const QJsonObject row = v.toObject();
            // Wherever a row's period starts, it has to end at the weight her space shows.
            QCOMPARE(row.value("EndWeight").toDouble(),
                     space(row.value("UserId").toInt()).value("NewBodyParam").toObject().value("Weight").toDouble());
        }
    }

    // A running plan's page: days to come have no results and no weight;
    // today's row is her day, before and after a result.
    void aPlansDaysToComeHaveNoResults()
    {
        const QJsonObject plan = state(kXiaoman).value("UserFitnessWay").toObject();
        // The state's dates are cut to their first ten characters, the "yyyy-MM-dd" part, so the
        // request spans the plan from its first day to its last.
        const std::string range
            = "/api/Mobile_UserFitnessWay?startDatetime="
              + plan.value("FitnessWayStartDatetime").toString().left(10).toStdString()
              + "&endDatetime=" + plan.value("FitnessWayEndDatetime").toString().left(10).toStdString();
        // Asks the server again on every call, which lets the same expression be used before and
        // after a change. Without a row for the date the result is empty and its counts read as 0.
        const auto rowOf = [&](const QString &date) {
            for (const QJsonValue &v : get(range, kXiaoman).value("ExecuteTaskCounts").toArray())
                if (v.toObject().value("Datetime").toString().left(10) == date)
                    return v.toObject();
            return QJsonObject();
        };
        // Rank is used as the index and has to be 0 to 3. The result is in the order Good, Normal,
        // Bad, and tasks without a result are left out: ranks 3, 3, 1 and 0 give {2, 0, 1}.
        const auto counts = [&]() {
            int ranks[4] = {0, 0, 0, 0};
            for (const QJsonValue &t : allTasks(dayTasks(kXiaoman)))
                ++ranks[t.toObject().value("Rank").toInt()];
            return QList<int>{ranks[3], ranks[2], ranks[1]};
        };
        // The same order as in counts, so the two lists can be compared directly.
        const auto rowCounts = [](const QJsonObject &row) {
            return QList<int>{row.value("Good").toInt(), row.value("Normal").toInt(), row.value("Bad").toInt()};
        };
        int toCome = 0;
        for (const QJsonValue &v : get(range, kXiaoman).value("ExecuteTaskCounts").toArray()) {
            const QJsonObject row = v.toObject();
            // Skips the past and today; comparing the date texts is enough because they sort by
            // date.
            if (row.value("Datetime").toString().left(10) <= day())
                continue;
            QCOMPARE(rowCounts(row), (QList<int>{0, 0, 0}));
            // The key has to be present with a JSON null. A missing key would be undefined, for
            // which isNull() is false, and a 0 would fail too.
            QVERIFY(row.value("Weight").isNull());
            ++toCome;
        }
        // Makes sure the loop really saw a long stretch of days ahead.
        QVERIFY(toCome > 10);
        QCOMPARE(rowCounts(rowOf(day())), counts());
        // The second task of the joined list is given rank 1, which counts puts into its last
        // number, the one the row calls Bad.
        const int open = allTasks(dayTasks(kXiaoman)).at(1).toObject().value("Id").toInt();
        QVERIFY(change("PUT", "/api/Mobile_TodayTask?taskId=" + std::to_string(open) + "&datetime=" + dayStd(),
                       "Rank=1", kXiaoman));
        // Both sides are read again, so the plan's page has to follow a result entered through the
        // day's tasks.
        QCOMPARE(rowCounts(rowOf(day())), counts());
        QVERIFY(rowOf(day()).value("Bad").toInt() > 0);

        // A day to come opens without stars.
        const QJsonObject later = get("/api/Mobile_UserFitnessWay?datetime=" + dayStd(5), kXiaoman);
        int listed = 0;
        // This reply names its groups in the plural, unlike the day's tasks, so allTasks cannot
        // read it.
        for (const char *group : {"ImportantTasks", "RepeatTasks", "DefineTasks"})
            for (const QJsonValue &t : later.value(group).toArray()) {
                QCOMPARE(t.toObject().value("Rank").toInt(), 0);
                ++listed;
            }
        // A group name that did not match would read as an empty list, so at least one task must
        // have been seen.
        QVERIFY(listed > 0);
    }

    // One weight history per user: her state, the weight list, the chart,
    // a day's read, her plan's days, its loss in the state and the history
    // of plans, and the ranking all read it.
    void oneWeightHistoryFeedsEveryScreen()
    {
        // Both accounts have a running plan, which the second half of the loop needs.
        for (const std::string &ticket : {kDemo, kXiaoman}) {
            const QJsonObject s = state(ticket);
            const double weight
                = s.value("UserInfo").toObject().value("NewBodyParam").toObject().value("Weight").toDouble();
            // The list's first entry is taken as the newest and the chart's last one as the
            // latest, so the two have to run in opposite directions and meet on the same day and
            // value.
            const QJsonObject newest
                = get("/api/Mobile_Weight?page=1", ticket).value("Weight").toArray().first().toObject();
            QCOMPARE(newest.value("Value").toDouble(), weight);
            const QString latest = newest.value("Datetime").toString().left(10);
            // The newest weight may not lie in the future and may be at most seven days old.
            QVERIFY(latest <= day() && latest >= day(-7));
            const QJsonObject last = get("/api/Mobile_WeightChart", ticket).value("Weight").toArray().last().toObject();
            QCOMPARE(last.value("Datetime").toString().left(10), latest);
            QCOMPARE(last.value("Value").toDouble(), weight);
            QCOMPARE(get("/api/Mobile_BodyParam?Datetime=" + latest.toStdString(), ticket).value("Weight").toDouble(),
                     weight);

            // Her plan: its days' weights are her history's, its loss runs
            // from its first day's weight to her weight now.
            const QJsonObject plan = s.value("UserFitnessWay").toObject();
            const QString start = plan.value("FitnessWayStartDatetime").toString().left(10);
            const QJsonArray days
                = get("/api/Mobile_UserFitnessWay?startDatetime=" + start.toStdString()
                          + "&endDatetime=" + plan.value("FitnessWayEndDatetime").toString().left(10).toStdString(),
                      ticket)
                      .value("ExecuteTaskCounts")
                      .toArray();
            // The row's weight is the base of the loss below, so it has to belong to the plan's
            // first day.
            QCOMPARE(days.first().toObject().value("Datetime").toString().left(10), start);
            const double first = days.first().toObject().value("Weight").toDouble();
            // A day without a weight is null and reads as 0, which would turn the loss into her
            // whole weight with a minus sign.
            QVERIFY(first > 0);
            // Checks the row of the day she last weighed herself, when the plan covers that day.
            for (const QJsonValue &d : days)
                if (d.toObject().value("Datetime").toString().left(10) == latest)
                    QCOMPARE(d.toObject().value("Weight").toDouble(), weight);
            const double loss = plan.value("LossWeight").toDouble();
            // Positive when she got lighter: from 62.4 on the first day to 60.9 now the plan shows
            // 1.5. The history of plans has to print the same number.
            QCOMPARE(loss, tenths(first - weight));
            const QJsonArray plans = getArray("/api/Mobile_UserFitnessWay?page=1", ticket);
            bool found = false;
            for (const QJsonValue &p : plans) {
                const QJsonObject row = p.toObject().value("UserFitnessWay").toObject();
                // The history calls the plan's number Id, the state calls it UserFitnessWayId.
                // Finding no such row fails after the loop.
                if (row.value("Id") == plan.value("UserFitnessWayId")) {
                    QCOMPARE(row.value("LossWeight").toDouble(), loss);
                    found = true;
                }
            }
            QVERIFY(found);
        }
        // The ranking's demo row ends at her weight, and its 30-day loss is
        // her history's.
        const double demoWeight
            = state(kDemo).value("UserInfo").toObject().value("NewBodyParam").toObject().value("Weight").toDouble();
        // The ranking is asked for among friends and among everyone, as either list may hold her
        // row.
        for (const char *friends : {"true", "false"})
            for (const QJsonValue &v :
                 m_server->send("GET", "/api/Mobile_WeightRank?days=30&pkFriend=" + std::string(friends))
                     .value("Content")
                     .toObject()
                     .value("Ranks")
                     .toArray())
                if (v.toObject().value("UserId").toInt() == 10086) {
                    QCOMPARE(v.toObject().value("EndWeight").toDouble(), demoWeight);
                    // The loss has to follow from the row's own start weight: 61.2 at the start
                    // and 60.4 now make 0.8.
                    QCOMPARE(v.toObject().value("Day30LossWeight").toDouble(),
                             tenths(v.toObject().value("StartWeight").toDouble() - demoWeight));
                }
    }

    // The food and sport charts are her diary's days, and follow an edit.
    void theDiaryChartsAreHerDiary()
    {
        // Turns a chart into a map from day to value so that days can be looked up. If a day came
        // twice, the later point would replace the earlier one.
        const auto chart = [&](const char *path, const char *key) {
            QHash<QString, int> points;
            for (const QJsonValue &v : get(path).value(key).toArray())
                points.insert(v.toObject().value("Datetime").toString().left(10), v.toObject().value("Value").toInt());
            return points;
        };
        const auto record = [&](int offset) {
            return get("/api/Mobile_CalRecord?dateTime=" + dayStd(offset)).value("CalRecord").toObject();
        };
        // Both charts are read before the edit; the food one serves as the baseline for the
        // comparison at the end.
        const QHash<QString, int> foods = chart("/api/Mobile_FoodChart", "Foods");
        const QHash<QString, int> sports = chart("/api/Mobile_SportChart", "Sports");
        QVERIFY(foods.contains(day()) && foods.size() >= 7);
        // Today and the six days before it. A day missing from the chart gives -1, which cannot be
        // mistaken for a day recorded with 0.
        for (int offset = 0; offset > -7; --offset) {
            QCOMPARE(foods.value(day(offset), -1), record(offset).value("AllShowFoodHeat").toInt());
            QCOMPARE(sports.value(day(offset), -1), record(offset).value("SportHeat").toInt());
        }
        // Adds a food two days back, inside the week just compared, so the chart has to follow a
        // change to a past day as well.
        QVERIFY(change("POST", "/api/Mobile_CalRecordFood", "FoodId=101&Type=1&Weight=200&Datetime=" + dayStd(-2)));
        // The rise alone would not show that the amount is right, so the new point is then held
        // against the diary's own total for that day.
        QVERIFY(chart("/api/Mobile_FoodChart", "Foods").value(day(-2)) > foods.value(day(-2)));
        QCOMPARE(chart("/api/Mobile_FoodChart", "Foods").value(day(-2)), record(-2).value("AllShowFoodHeat").toInt());
    }
};

// Q_OBJECT in a .cpp needs moc's output included in the same file, below the finished class.
ZELVARA_TEST(DemoFiguresTest)
#include "tst_DemoFigures.moc"
