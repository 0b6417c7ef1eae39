// The devserver's demo world hangs together: what one route saves, every
// route that shows it reads back (the plan, tasks and reminders, body
// records, the diary and the home, posts and the notices they make), every
// person the fixtures name has a space, every notice names a post or thread
// that exists with its own text, and every picture a fixture names is served.
#include "DevServerProcess.h"
#include "app/util/Bmr.h"
#include "TestRegistry.h"

#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <cmath>

namespace {

// The default ticket of get() and change(), so a call without a ticket acts as the demo user, id
// 10086. The two below belong to 小雨, id 10087, and 小满, id 10088; the tests use those ids when one
// user looks at another's space or posts.
const std::string kDemo = "demo-ticket-10086";
const std::string kXiaoyu = "demo-ticket-10087";  // no plan
const std::string kXiaoman = "demo-ticket-10088"; // day 3, her own plan fixtures

// The macro is a string literal, joined to the relative path while compiling. cleanPath then folds
// the ".." steps, so the result does not depend on the directory the test is run from.
QString fixturesDir()
{
    return QDir::cleanPath(QStringLiteral(ZELVARA_TEST_DATA "/../../tools/devserver/fixtures"));
}

// Reads a fixture straight from disk, past the server, for tests that need the source figures. A
// file that cannot be opened, or whose root is not an object, gives an empty object, so callers
// check that they found enough. Files with an array at the root have to be read another way.
QJsonObject fixtureFile(const QString &name)
{
    QFile file(fixturesDir() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Form bodies and queries are joined by hand with & and =, so Chinese text, commas, quotes and
// JSON must be percent-encoded first. For example 女 becomes %E5%A5%B3, and the comma in 周二,周四
// becomes %2C.
std::string encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text).toStdString();
}

// The local date moved by offset days, in the form the routes take and in which their datetimes
// begin. Tests therefore compare it with the first 10 characters of a reply's datetime.
QString today(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

// A day's reply splits its tasks into three groups; this joins them in a fixed order, so the first
// entry is an important task when there is one. A group that is missing adds nothing.
QJsonArray dayTasks(const QJsonObject &content)
{
    QJsonArray all;
    for (const char *group : {"ImportantTask", "RepeatTask", "DefineTask"})
        for (const QJsonValue &task : content.value(group).toArray())
            all.append(task);
    return all;
}

// Returns the first match, or an empty object when there is none. Reading a field of that empty
// object gives 0 or an empty string, so a missing item shows up as a wrong value in the caller's
// comparison.
QJsonObject withId(const QJsonArray &items, int id)
{
    for (const QJsonValue &v : items)
        if (v.toObject().value("Id").toInt() == id)
            return v.toObject();
    return {};
}

} // namespace

// The tests share one server process, and Qt Test runs the slots in the order they are declared,
// so what one test saves is still there for the next. 小雨 has to reach the first test without a
// plan and the diary test without entries. Tests that need an untouched account make one with
// signUp(). Keep this in mind when moving a slot or adding a write to one of the three fixed
// accounts.
class DemoWorldTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DevServerProcess> m_server;

    // Gives the reply's Content as an object and drops the Result flag. A refused request, or a
    // Content that is an array, reads as an empty object, so tests that need either of those call
    // send() themselves. The empty form items stand for a request without a body.
    QJsonObject get(const std::string &path, const std::string &ticket = kDemo)
    {
        return m_server->send("GET", path, httplib::MultipartFormDataItems{}, ticket).value("Content").toObject();
    }
    // The demo user's posts in her circle, the first four pages.
    QList<QJsonObject> demoPosts()
    {
        QList<QJsonObject> posts;
        // Each list item wraps its post under "WeiBo" beside other data, so the post is unwrapped
        // here and callers read Id, Content and Datetime directly. A page without posts adds
        // nothing.
        for (int page = 1; page <= 4; ++page)
            for (const QJsonValue &item :
                 get("/api/Mobile_WeiBo?type=all&userId=10086&page=" + std::to_string(page)).value("WeiBos").toArray())
                posts.append(item.toObject().value("WeiBo").toObject());
        return posts;
    }
    // Sends a URL-encoded form and returns the reply's Result, which reads as false when it is
    // missing. The return value has to be checked, since a refused write is otherwise noticed only
    // by a later read.
    bool change(const char *method, const std::string &path, const std::string &form, const std::string &ticket = kDemo)
    {
        return m_server->send(method, path, form, ticket).value("Result").toBool();
    }
    // Without a userId this route answers the ticket owner's own state: her UserInfo, plan,
    // reminders and newest post. With a userId the same route answers that person's space, which
    // has a different layout.
    QJsonObject state(const std::string &ticket) { return get("/api/Mobile_ReadUserInfo", ticket); }
    // A new account, weighing 60 kg: its ticket and id (empty and 0 when refused).
    std::pair<std::string, int> signUp(const QString &nickname)
    {
        // Static, so the number goes on rising across tests and data rows and each sign-up has its
        // own address: new1, new2 and so on. The "%40" in the form is an @ that is already
        // encoded.
        static int accounts = 0;
        const QJsonObject reply = m_server->send(
            "POST", "/api/Mobile_Register",
            "username=" + encoded(nickname) + "&password=secret99&email=new" + std::to_string(++accounts)
                + "%40example.com&sex=" + encoded("女") + "&birthday=1995-01-01&area1=" + encoded("浙江省")
                + "&area2=" + encoded("杭州市") + "&height=160&weight=60",
            "");
        const QJsonObject content = reply.value("Content").toObject();
        // Callers see a refusal only as an empty ticket, so the server's whole reply is logged
        // here to show the reason.
        if (!reply.value("Result").toBool())
            qWarning("sign-up refused: %s", QJsonDocument(reply).toJson().constData());
        return {content.value("Ticket").toString().toStdString(), content.value("UserId").toInt()};
    }
    // Fetches the state again on each call, so it gives the count at that moment. A key that does
    // not exist reads as 0, like a counter with nothing new, so tests also check that it rises.
    int counter(const std::string &ticket, const char *key)
    {
        return state(ticket).value("UserInfo").toObject().value("NoticeCount").toObject().value(key).toInt();
    }

private slots:
    // Runs once, before the other slots. Requests can only be answered once the server is
    // listening, and when this check fails Qt Test skips the tests instead of letting each of them
    // fail.
    void initTestCase()
    {
        m_server = std::make_unique<DevServerProcess>();
        QVERIFY(m_server->waitListening());
    }
    void cleanupTestCase() { m_server.reset(); }

    // A user without a plan starts one: her state, home, day, history and
    // space all show it; her task results and reminders follow.
    void aStartedPlanBecomesTheUsersPlan()
    {
        // Id 0 means no plan. This is the starting point the rest of the test needs, so no earlier
        // slot may start a plan for 小雨.
        QCOMPARE(state(kXiaoyu).value("UserFitnessWay").toObject().value("UserFitnessWayId").toInt(), 0);
        QCOMPARE(get("/api/Mobile_Home", kXiaoyu).value("AllTaskCount").toInt(), 0);
        QVERIFY(change("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=0", kXiaoyu));

        const QJsonObject plan = state(kXiaoyu).value("UserFitnessWay").toObject();
        QVERIFY(plan.value("UserFitnessWayId").toInt() > 0);
        QCOMPARE(plan.value("FitnessWayId").toInt(), 12);
        QCOMPARE(plan.value("ThisDay").toInt(), 1);
        QCOMPARE(plan.value("FitnessWayStartDatetime").toString().left(10), today());
        // The end day is the last day of the plan itself: day 1 is today, so today plus 20 is day
        // 21.
        QCOMPARE(plan.value("FitnessWayEndDatetime").toString().left(10), today(20));
        QVERIFY(!state(kXiaoyu).value("Clocks").toArray().isEmpty());

        // This route's Content is an array, which get() would turn into an empty object, so the
        // reply is unpacked here. One row is expected, because the plan just started is her first,
        // and it must carry the same id as the one in her state.
        const QJsonArray rows
            = m_server->send("GET", "/api/Mobile_UserFitnessWay?page=1", httplib::MultipartFormDataItems{}, kXiaoyu)
                  .value("Content")
                  .toArray();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toObject().value("UserFitnessWay").toObject().value("Id"),
                 plan.value("UserFitnessWayId"));

        // A fresh day: every task without a result, none of another user's own tasks.
        const QJsonObject day = get("/api/Mobile_TodayTask?datetime=" + today().toStdString(), kXiaoyu);
        const QJsonArray tasks = dayTasks(day);
        QVERIFY(!tasks.isEmpty());
        for (const QJsonValue &t : tasks)
            QCOMPARE(t.toObject().value("Rank").toInt(), 0);
        QVERIFY(day.value("DefineTask").toArray().isEmpty());
        QJsonObject home = get("/api/Mobile_Home", kXiaoyu);
        // The home's count must equal the length of the day's three groups together, so both have
        // to be built from the same list of tasks.
        QCOMPARE(home.value("AllTaskCount").toInt(), tasks.size());
        QCOMPARE(home.value("ExecutedTaskCount").toInt(), 0);

        // A result counts on the day and on the home.
        const int first = tasks.first().toObject().value("Id").toInt();
        // The task and the day are named in the query and only the result goes in the body. Rank 2
        // differs from the 0 checked above, so the read that follows proves that this write was
        // kept.
        QVERIFY(change("PUT",
                       "/api/Mobile_TodayTask?taskId=" + std::to_string(first) + "&datetime=" + today().toStdString(),
                       "Rank=2", kXiaoyu));
        QCOMPARE(withId(dayTasks(get("/api/Mobile_TodayTask?datetime=" + today().toStdString(), kXiaoyu)), first)
                     .value("Rank")
                     .toInt(),
                 2);
        QCOMPARE(get("/api/Mobile_Home", kXiaoyu).value("ExecutedTaskCount").toInt(), 1);

        // Her space shows the plan on its first day.
        const QJsonObject space = get("/api/Mobile_ReadUserInfo?userId=10087");
        QCOMPARE(space.value("UserFitnessWayTitle"), plan.value("FitnessWayTitle"));
        QCOMPARE(space.value("UserFitnessWayDay").toString(), QString("第1天"));
    }

    // A reminder saved on a task is the task's, today's and the user
    // state's; an own task shows in the own-task category and on the day.
    void savedRemindersAndOwnTasksAreReadBack()
    {
        // The reminder times travel as JSON text inside a string field. The test compares that
        // text character by character, so the server has to give it back as it was sent, without
        // parsing and rewriting it.
        const QString details = QStringLiteral("[{\"Time\":\"06:40\",\"Title\":\"晨跑\",\"Content\":\"出门跑步\"}]");
        QVERIFY(change("PUT", "/api/Mobile_Task?taskId=201",
                       "ClockEnable=true&ClockWeeks=" + encoded("周二,周四") + "&ClockDetails=" + encoded(details),
                       kXiaoman));
        const QJsonObject task = get("/api/Mobile_Task?taskId=201", kXiaoman).value("Task").toObject();
        QCOMPARE(task.value("Clock").toObject().value("ClockDetails").toString(), details);
        QCOMPARE(task.value("Clock").toObject().value("ClockWeeks").toString(), QString("周二,周四"));
        // withId() gives an empty object when task 201 is not on today's list, so this checks both
        // that the task is there and that it carries the new reminder.
        QCOMPARE(withId(dayTasks(get("/api/Mobile_TodayTask?datetime=" + today().toStdString(), kXiaoman)), 201)
                     .value("Clock")
                     .toObject()
                     .value("ClockDetails")
                     .toString(),
                 details);
        // The user state lists reminders without regard to this task alone, so the test looks for
        // the saved text among them and does not rely on a position.
        QStringList clocks;
        for (const QJsonValue &c : state(kXiaoman).value("Clocks").toArray())
            clocks << c.toObject().value("ClockDetails").toString();
        QVERIFY(clocks.contains(details));

        const QString ownDetails = QStringLiteral("[{\"Title\":\"时间\",\"Time\":\"21:00\",\"Content\":\"泡脚\"}]");
        QVERIFY(change("POST", "/api/Mobile_DefineTask",
                       "Title=" + encoded("泡脚") + "&Summary=" + encoded("睡前") + "&Content=" + encoded("热水泡脚")
                           + "&ClockEnable=true&ClockWeeks=&ClockDetails=" + encoded(ownDetails),
                       kXiaoman));
        // The category for own tasks is recognised by its IsDefine flag, not by a fixed id. It
        // stays 0 when no category has the flag, which the check below catches before the id is
        // used in a path.
        int ownCategory = 0;
        for (const QJsonValue &c : get("/api/Mobile_TaskCategory", kXiaoman).value("TaskCategories").toArray())
            if (c.toObject().value("IsDefine").toBool())
                ownCategory = c.toObject().value("Id").toInt();
        QVERIFY(ownCategory > 0);
        QStringList titles;
        for (const QJsonValue &t :
             get("/api/Mobile_Task?taskcategoryId=" + std::to_string(ownCategory), kXiaoman).value("Tasks").toArray())
            titles << t.toObject().value("Title").toString();
        QVERIFY2(titles.contains("泡脚"), qPrintable(titles.join(',')));
        QStringList todays;
        for (const QJsonValue &t :
             get("/api/Mobile_TodayTask?datetime=" + today().toStdString(), kXiaoman).value("DefineTask").toArray())
            todays << t.toObject().value("Title").toString();
        QVERIFY(todays.contains("泡脚"));
    }

    // One reminder per task, whichever route shows it: the catalogue, the
    // task's read (its editor), today's list and the user state's reminders
    // (the phone's) agree, for the fixtures' days, a plan started in the
    // run, and reminders saved in the run (on a task of her day, on one off
    // it, on an own task).
    void oneReminderPerTaskEverywhere_data()
    {
        // The text in each row is a key the test branches on: "demo" and "xiaoman" use the fixed
        // accounts, while "started" and "saved" sign up a new one.
        QTest::addColumn<QString>("who");
        QTest::newRow("演示用户") << "demo";
        QTest::newRow("小满") << "xiaoman";
        QTest::newRow("a plan started in the run") << "started";
        QTest::newRow("reminders saved in the run") << "saved";
    }
    void oneReminderPerTaskEverywhere()
    {
        QFETCH(QString, who);
        // The rows that sign up start with the demo ticket here too, and it is replaced a few
        // lines further down before any request is made.
        std::string ticket = who == QLatin1String("xiaoman") ? kXiaoman : kDemo;
        QMap<int, QString> saved; // task id -> the details saved on it
        // A new account with a plan started today keeps these rows free of reminders that other
        // tests saved on the fixed accounts. The "saved" row needs the plan as well, so that task
        // 201 falls on her day.
        if (who == QLatin1String("started") || who == QLatin1String("saved")) {
            ticket = signUp(who == QLatin1String("saved") ? QStringLiteral("存提醒") : QStringLiteral("新计划")).first;
            QVERIFY(!ticket.empty());
            QVERIFY(change("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=0", ticket));
        }
        if (who == QLatin1String("saved")) {
            QVERIFY(change("POST", "/api/Mobile_DefineTask",
                           "Title=" + encoded("拉筋") + "&Summary=" + encoded("睡前") + "&Content=" + encoded("十分钟")
                               + "&ClockEnable=true&ClockWeeks=&ClockDetails="
                               + encoded("[{\"Time\":\"21:00\",\"Title\":\"拉筋\",\"Content\":\"拉筋\"}]"),
                           ticket));
            // Creating a task answers only success or failure here, so its id is looked up in the
            // catalogue by the IsDefine flag. The account is new, so the own task found is the one
            // just made.
            int own = 0;
            for (const QJsonValue &t : get("/api/Mobile_Task", ticket).value("Tasks").toArray())
                if (t.toObject().value("IsDefine").toBool())
                    own = t.toObject().value("Id").toInt();
            QVERIFY(own > 0);
            // On her day, off it (the catalogue's and the editor's only), an own task.
            for (const int id : {201, 202, own}) {
                // The minute comes from the task's id, so a reminder that ends up on the wrong
                // task can be noticed: 201 % 50 is 1 and gives 06:01, 202 gives 06:02. The
                // remainder also stays below 60, and the padding keeps two digits.
                saved.insert(id, QStringLiteral("[{\"Time\":\"06:%1\",\"Title\":\"早\",\"Content\":\"起来\"}]")
                                     .arg(id % 50, 2, 10, QLatin1Char('0')));
                // For the own task this replaces the 21:00 reminder it was created with, so the
                // comparison at the end also shows that an edit wins over the first value.
                QVERIFY(change("PUT", "/api/Mobile_Task?taskId=" + std::to_string(id),
                               "ClockEnable=true&ClockWeeks=" + encoded("周一,周四")
                                   + "&ClockDetails=" + encoded(saved.value(id)),
                               ticket));
            }
        }
        // Asks the server again on each call, with whichever ticket the row ended up using, so it
        // gives what the task's editor would show now.
        const auto editor = [&](int id) {
            return get("/api/Mobile_Task?taskId=" + std::to_string(id), ticket).value("Task").toObject();
        };
        // Turns a reminder into text so that lists of them can be sorted and compared. QJsonObject
        // keeps its keys in sorted order, so two equal reminders give the same text whatever order
        // the server wrote their fields in.
        const auto text = [](const QJsonValue &clock) {
            return QString::fromUtf8(QJsonDocument(clock.toObject()).toJson(QJsonDocument::Compact));
        };

        // Today's list and each task's editor.
        const QJsonArray listed = dayTasks(get("/api/Mobile_TodayTask?datetime=" + today().toStdString(), ticket));
        QVERIFY(!listed.isEmpty());
        // Keeps each listed task's reminder by id for the catalogue check below, including the
        // null of a task that has none.
        QHash<int, QJsonValue> onList;
        QStringList ringing;
        for (const QJsonValue &v : listed) {
            const QJsonObject day = v.toObject();
            const int id = day.value("Id").toInt();
            onList.insert(id, day.value("Clock"));
            // A task without a reminder has no object here and must not be expected on the phone.
            // A reminder that is switched off is still an object, so it does count.
            if (day.value("Clock").isObject())
                ringing << text(day.value("Clock"));
            const QJsonObject task = editor(id);
            // A task carries its reminder in the single field Clock. A list named Clocks beside it
            // would be a second place to read reminders from, and the two could disagree.
            QVERIFY2(!task.contains("Clocks"), qPrintable(day.value("Title").toString()));
            QVERIFY2(task.value("Clock") == day.value("Clock"), qPrintable(day.value("Title").toString()));
        }
        // The catalogue's, with and without a category.
        int checked = 0;
        // Asked once for the whole catalogue and once for a single category, because a filtered
        // reply must show the same reminders as the full one.
        for (const std::string &path :
             {std::string("/api/Mobile_Task"), std::string("/api/Mobile_Task?taskcategoryId=2")})
            for (const QJsonValue &v : get(path, ticket).value("Tasks").toArray()) {
                const QJsonObject task = v.toObject();
                const int id = task.value("Id").toInt();
                const QString what = task.value("Title").toString() + " in " + QString::fromStdString(path);
                QVERIFY2(!task.contains("Clocks"), qPrintable(what));
                QVERIFY2(task.value("Clock") == editor(id).value("Clock"), qPrintable(what));
                // The catalogue also holds tasks that are not on today's list. Those have nothing
                // to compare with here and are checked against the editor alone.
                if (onList.contains(id))
                    QVERIFY2(task.value("Clock") == onList.value(id), qPrintable(what));
                ++checked;
            }
        // Guards against passing on empty lists, since the loop above checks nothing when the
        // catalogue is empty. A task found under both paths counts twice.
        QVERIFY(checked > 5);
        // The phone's: the reminders of the tasks on her list, none more.
        QStringList phone;
        for (const QJsonValue &c : state(ticket).value("Clocks").toArray())
            phone << text(c);
        // The order of reminders is not part of the promise, so both sides are sorted. Duplicates
        // stay in, so a reminder sent twice to the phone makes the lists differ.
        phone.sort();
        ringing.sort();
        QCOMPARE(phone, ringing);

        // The map is filled only in the "saved" row; for the others this loop does nothing.
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            QCOMPARE(editor(it.key()).value("Clock").toObject().value("ClockDetails").toString(), it.value());
        if (who == QLatin1String("demo")) {
            // Her bedtime stretch has none, her early night one switched off.
            QVERIFY(onList.value(202).isNull());
            QCOMPARE(onList.value(301).toObject().value("ClockEnable").toBool(), false);
        }
    }

    // A task has one look (picture, title, summary) wherever it is listed:
    // the catalogue's. Her own tasks of the fixtures and of the run too.
    void oneLookPerTaskEverywhere_data()
    {
        QTest::addColumn<QString>("who");
        QTest::newRow("演示用户") << "demo";
        QTest::newRow("小满") << "xiaoman";
        QTest::newRow("a plan and an own task of the run") << "started";
    }
    void oneLookPerTaskEverywhere()
    {
        QFETCH(QString, who);
        std::string ticket = who == QLatin1String("xiaoman") ? kXiaoman : kDemo;
        // The new account gets a task of its own as well as a plan, because the catalogue read
        // below must contain at least one own task.
        if (who == QLatin1String("started")) {
            ticket = signUp(QStringLiteral("一个样子")).first;
            QVERIFY(!ticket.empty());
            QVERIFY(change("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=0", ticket));
            QVERIFY(change("POST", "/api/Mobile_DefineTask",
                           "Title=" + encoded("泡脚") + "&Summary=" + encoded("睡前")
                               + "&Content=" + encoded("二十分钟") + "&ClockEnable=true&ClockWeeks=&ClockDetails="
                               + encoded("[{\"Time\":\"21:30\",\"Title\":\"泡脚\",\"Content\":\"泡脚\"}]"),
                           ticket));
        }
        // The three fields that make up a task's look, in a fixed order so that two looks can be
        // compared as lists and joined for the message.
        const auto look = [](const QJsonObject &task) {
            return QStringList{task.value("Image").toString(), task.value("Title").toString(),
                               task.value("Summary").toString()};
        };
        QHash<int, QStringList> catalogue;
        // The home's next task is checked by its title, not by an id, so the catalogue's pictures
        // are also kept by title.
        QHash<QString, QString> pictureByTitle;
        bool ownTask = false;
        for (const QJsonValue &v : get("/api/Mobile_Task", ticket).value("Tasks").toArray()) {
            const QJsonObject task = v.toObject();
            catalogue.insert(task.value("Id").toInt(), look(task));
            pictureByTitle.insert(task.value("Title").toString(), task.value("Image").toString());
            ownTask = ownTask || task.value("IsDefine").toBool();
        }
        // Without an own task in the catalogue, the comparisons below would say nothing about own
        // tasks.
        QVERIFY(ownTask);

        int checked = 0;
        QStringList differing;
        // Collects differences instead of stopping at the first, so one run names each place that
        // disagrees. A task whose id the catalogue lacks is compared with an empty list and is
        // reported too, as is an empty reply, which reads as id 0.
        const auto same = [&](const QJsonObject &task, const QString &where) {
            const int id = task.value("Id").toInt();
            if (look(task) != catalogue.value(id))
                differing << QStringLiteral("%1 in %2: %3, the catalogue's: %4")
                                 .arg(id)
                                 .arg(where, look(task).join(" | "), catalogue.value(id).join(" | "));
            ++checked;
        };
        // Yesterday, today and tomorrow, because a day gone by, the current day and a day ahead
        // may be put together in different ways.
        for (const int offset : {-1, 0, 1}) {
            const QString day = today(offset);
            QJsonArray listed = dayTasks(get("/api/Mobile_TodayTask?datetime=" + day.toStdString(), ticket));
            // A past day is read as her plan's record.
            if (offset < 0) {
                // The plan's record names its groups in the plural, unlike the day's reply that
                // dayTasks() reads, so they are joined here. Yesterday's tasks are then checked
                // from both routes.
                const QJsonObject past = get("/api/Mobile_UserFitnessWay?datetime=" + day.toStdString(), ticket);
                for (const char *group : {"ImportantTasks", "RepeatTasks", "DefineTasks"})
                    for (const QJsonValue &task : past.value(group).toArray())
                        listed.append(task);
            }
            for (const QJsonValue &task : listed)
                same(task.toObject(), QStringLiteral("the day ") + day);
        }
        // Checked before the catalogue loop below raises the count, so it proves that the three
        // days themselves listed tasks.
        QVERIFY(checked > 3);
        for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it)
            same(get("/api/Mobile_Task?taskId=" + std::to_string(it.key()), ticket).value("Task").toObject(),
                 QStringLiteral("the task's page"));
        for (const QJsonValue &d : get("/api/Mobile_TaskPreview?fitnesswayId=12", ticket).value("DayTasks").toArray())
            for (const QJsonValue &task : d.toObject().value("Tasks").toArray())
                same(task.toObject(), QStringLiteral("the preview"));
        // The home may have no next task, and an empty one is accepted. A title the catalogue does
        // not know looks up an empty picture, so a next task with a picture is then reported.
        const QJsonObject next = get("/api/Mobile_Home", ticket).value("NextTask").toObject();
        if (!next.isEmpty() && next.value("Image").toString() != pictureByTitle.value(next.value("Title").toString()))
            differing << QStringLiteral("the home's next task %1: %2")
                             .arg(next.value("Title").toString(), next.value("Image").toString());
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join('\n')));
    }

    // Weight and girths saved for a day are in the histories, the charts,
    // the day's read and the user state.
    void bodyRecordsAreReadBack_data()
    {
        QTest::addColumn<std::string>("form");
        QTest::addColumn<std::string>("history");
        // The routes name the same figure differently, so each row carries the names to look
        // under: listKey and field for the history, series for the chart.
        QTest::addColumn<QString>("listKey");
        QTest::addColumn<QString>("field");
        QTest::addColumn<std::string>("chart");
        QTest::addColumn<QString>("series");
        QTest::addColumn<double>("value");
        QTest::newRow("weight") << std::string("Weight=54.3") << std::string("/api/Mobile_Weight") << "Weight"
                                << "Value" << std::string("/api/Mobile_WeightChart") << "Weight" << 54.3;
        // Six girths are sent but only Yaowei is followed. The chart spells it YaoWei, which is
        // why field and series are separate columns.
        QTest::newRow("girths") << std::string("Xiongwei=84&Yaowei=66.5&Tunwei=90&Datuiwei=50&Xiaotuiwei=33&"
                                               "Shoubiwei=25")
                                << std::string("/api/Mobile_WeiDu") << "WeiDus"
                                << "Yaowei" << std::string("/api/Mobile_SanWeiChart") << "YaoWei" << 66.5;
    }
    void bodyRecordsAreReadBack()
    {
        QFETCH(std::string, form);
        QFETCH(std::string, history);
        QFETCH(QString, listKey);
        QFETCH(QString, field);
        QFETCH(std::string, chart);
        QFETCH(QString, series);
        QFETCH(double, value);
        // The demo user already has a long history, and 小雨 has none, so the save is tested both on
        // top of older records and as a first record.
        for (const std::string &ticket : {kDemo, kXiaoyu}) {
            QVERIFY(change("PUT", "/api/Mobile_BodyParam?Datetime=" + today().toStdString(), form, ticket));
            // The history lists the newest day first, so the record just saved has to be its first
            // entry.
            const QJsonObject newest = get(history + "?page=1", ticket).value(listKey).toArray().first().toObject();
            QCOMPARE(newest.value("Datetime").toString().left(10), today());
            QCOMPARE(newest.value(field).toDouble(), value);
            // The chart runs the other way, from oldest to newest, so today's point is the last
            // one.
            const QJsonObject last = get(chart, ticket).value(series).toArray().last().toObject();
            QCOMPARE(last.value("Datetime").toString().left(10), today());
            QCOMPARE(last.value("Value").toDouble(), value);
            // The weight history calls its figure "Value", while the user state and the day's read
            // call it "Weight". The girths keep their name in all three.
            const QString key = field == QLatin1String("Value") ? QStringLiteral("Weight") : field;
            QCOMPARE(state(ticket).value("UserInfo").toObject().value("NewBodyParam").toObject().value(key).toDouble(),
                     value);
        }
        // Only the demo user has the long history behind her records.
        QVERIFY(get(history + "?page=2", kDemo).value(listKey).toArray().size() > 0);
        // Expects exactly one record for 小雨. The weight row and the girth row write to different
        // histories, so each of them finds one; a save for another day in an earlier test would
        // break this.
        QCOMPARE(get(history + "?page=1", kXiaoyu).value(listKey).toArray().size(), 1);
        QCOMPARE(get("/api/Mobile_BodyParam?Datetime=" + today().toStdString(), kXiaoyu)
                     .value(field == QLatin1String("Value") ? QStringLiteral("Weight") : field)
                     .toDouble(),
                 value);
    }

    // What she lost follows her weights: since she joined, and since her
    // plan started (the home's two lines).
    void lostWeightFollowsHerWeights()
    {
        const std::string ticket = signUp(QStringLiteral("称重的人")).first;
        QVERIFY(!ticket.empty());
        QVERIFY(change("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=0", ticket));
        // The first figure is the loss since she joined, the second the loss since her plan
        // started. She joined at 60 kg and started the plan the same day, so both count from 60
        // and must move together.
        const auto losses = [&] {
            const QJsonObject s = state(ticket);
            return std::make_pair(
                s.value("UserInfo").toObject().value("NewBodyParam").toObject().value("LossWeight").toDouble(),
                s.value("UserFitnessWay").toObject().value("LossWeight").toDouble());
        };
        QCOMPARE(losses(), std::make_pair(0.0, 0.0));
        QVERIFY(change("PUT", "/api/Mobile_BodyParam?Datetime=" + today().toStdString(), "Weight=59.2", ticket));
        // 60 - 59.2 gives 0.8. Pairs are compared exactly, without the tolerance QCOMPARE has for
        // plain doubles, and the raw subtraction in doubles falls slightly short of 0.8, so the
        // server has to send a rounded figure.
        QCOMPARE(losses(), std::make_pair(0.8, 0.8));
        QVERIFY(change("PUT", "/api/Mobile_BodyParam?Datetime=" + today().toStdString(), "Weight=61", ticket));
        // 60 - 61 gives -1: a gain is shown as a negative loss and is not cut off at 0. The second
        // weight for the same day has also taken the place of 59.2.
        QCOMPARE(losses(), std::make_pair(-1.0, -1.0));
    }

    // Someone who has just joined has written nothing in the diary: her day
    // and her history are empty until she adds to them.
    void aNewUsersDiaryStartsEmpty()
    {
        const std::string fresh = signUp(QStringLiteral("新日记")).first;
        QVERIFY(!fresh.empty());
        // 小雨 is checked beside the new account because she comes from the fixtures and must not be
        // given the demo user's diary either. By now she has a plan and body records, and neither
        // may put anything in her diary.
        for (const std::string &ticket : {fresh, kXiaoyu}) {
            const QJsonObject day = get("/api/Mobile_CalRecord?dateTime=" + today().toStdString(), ticket);
            QVERIFY(day.value("FoodItems").toArray().isEmpty());
            QVERIFY(day.value("SportItems").toArray().isEmpty());
            QCOMPARE(get("/api/Mobile_Home", ticket).value("FoodHeat").toInt(), 0);
            // The history may list days or none at all; what matters is that no listed day has any
            // calories.
            for (const QJsonValue &record : get("/api/Mobile_CalRecord?page=1", ticket).value("CalRecords").toArray())
                QCOMPARE(record.toObject().value("AllShowFoodHeat").toInt(), 0);
        }
        QVERIFY(change("POST", "/api/Mobile_CalRecordFood",
                       "FoodId=101&Type=0&Weight=100&Datetime=" + today().toStdString(), fresh));
        QCOMPARE(get("/api/Mobile_CalRecord?dateTime=" + today().toStdString(), fresh)
                     .value("FoodItems")
                     .toArray()
                     .size(),
                 1);
        // A sport burns by her own weight (60 kg here), as the app reckons it.
        QVERIFY(change("POST", "/api/Mobile_CalRecordSport",
                       "SportId=201&Time=60&Datetime=" + today().toStdString(), fresh));
        // The factor is taken from the fixture, not written into the test, so the expected figure
        // follows when the fixture is edited.
        const double meituo = withId(fixtureFile("Mobile_Diary.json").value("Sports").toArray(), 201)
                                  .value("Meituo")
                                  .toDouble();
        // One 60 is her weight in kg, the other the Time sent with the sport. A factor of 0.1, for
        // example, would give 0.1 * 60 * 60 = 360. The product is rounded, because the server
        // answers a whole number.
        QCOMPARE(get("/api/Mobile_CalRecord?dateTime=" + today().toStdString(), fresh)
                     .value("CalRecord")
                     .toObject()
                     .value("SportHeat")
                     .toInt(),
                 int(std::lround(meituo * 60 * 60)));
        // Her day's budget is her basal rate, as the home reckons it: born
        // 1995, 160 cm, 60 kg, a woman.
        QCOMPARE(get("/api/Mobile_CalRecord?dateTime=" + today().toStdString(), fresh)
                     .value("CalRecord")
                     .toObject()
                     .value("Bmr")
                     .toInt(),
                 Bmr::kcalPerDay(QDate::currentDate().year() - 1995, false, 160, 60));
        // The demo user keeps the diary she is shown with.
        QVERIFY(!get("/api/Mobile_CalRecord?dateTime=" + today(-1).toStdString()).value("FoodItems").toArray().isEmpty());
    }

    // A good ticked or unticked on the checklist stays so when it is read again.
    void goodsTicksAreKept()
    {
        // The checklist belongs to the user's own run of a plan, so it is addressed by
        // UserFitnessWayId and not by the id of the plan she chose.
        const int plan
            = state(kDemo).value("UserFitnessWay").toObject().value("UserFitnessWayId").toInt();
        const std::string path = "/api/Mobile_GoodsReady?userFitnessWayId=" + std::to_string(plan);
        // Reads the checklist from the server each time, so it shows what was kept and not what
        // was sent. A good that is not on the list reads as not ticked.
        const auto ready = [&](int id) {
            for (const QJsonValue &c : get(path).value("MallChannelGoodCategories").toArray())
                for (const QJsonValue &g : c.toObject().value("MallChannelGoods").toArray())
                    if (g.toObject().value("Id").toInt() == id)
                        return g.toObject().value("IsReady").toBool();
            return false;
        };
        // The fixtures start with good 11 ticked and good 12 not. The test swaps them, so it
        // covers both directions, and a server that ignored the writes would fail.
        QVERIFY(ready(11) && !ready(12));
        const std::string good = "&mallChannelGoodId=";
        // POST ticks a good and DELETE unticks it; the query names the good and the body stays
        // empty.
        QVERIFY(change("POST", path + good + "12", ""));
        QVERIFY(change("DELETE", path + good + "11", ""));
        QVERIFY(!ready(11) && ready(12));
    }

    // The home's calories are the diary's day, before and after an entry.
    void homeFiguresAreTheDiarysDay()
    {
        for (const std::string &ticket : {kDemo, kXiaoman}) {
            // Asks again at each use, so the comparison after the new entry sees the day as it is
            // then.
            auto diary = [&]() {
                return get("/api/Mobile_CalRecord?dateTime=" + today().toStdString(), ticket)
                    .value("CalRecord")
                    .toObject();
            };
            QJsonObject home = get("/api/Mobile_Home", ticket);
            QCOMPARE(home.value("FoodHeat").toInt(), diary().value("AllShowFoodHeat").toInt());
            QCOMPARE(home.value("SportHeat").toInt(), diary().value("SportHeat").toInt());
            const int before = home.value("FoodHeat").toInt();
            QVERIFY(change("POST", "/api/Mobile_CalRecordFood",
                           "FoodId=101&Type=0&Weight=100&Datetime=" + today().toStdString(), ticket));
            home = get("/api/Mobile_Home", ticket);
            // The figure must rise, not only match: home and diary could also agree if both
            // ignored the entry. Comparing with the earlier figure keeps the test valid whatever
            // earlier tests have already put in the diary.
            QVERIFY(home.value("FoodHeat").toInt() > before);
            QCOMPARE(home.value("FoodHeat").toInt(), diary().value("AllShowFoodHeat").toInt());
        }
    }

    // Every demo account and every person a fixture names has a space; an
    // account's space agrees with her own state.
    void everyoneNamedHasASpace()
    {
        // A set, because the same person can be named in several fixtures and needs to be asked
        // for only once.
        QSet<int> people;
        for (const QJsonValue &u : fixtureFile("Mobile_WeiBo.json").value("Users").toArray())
            people << u.toObject().value("Id").toInt();
        for (const QJsonValue &t : fixtureFile("forum/Mobile_BBS.json").value("Threads").toArray())
            people << t.toObject().value("UserId").toInt();
        // These two files hold an array at the root, which fixtureFile() would read as empty, so
        // they are opened and parsed here.
        for (const char *list : {"accounts.json", "people.json"}) {
            QFile file(fixturesDir() + QLatin1Char('/') + QLatin1String(list));
            QVERIFY(file.open(QIODevice::ReadOnly));
            for (const QJsonValue &a : QJsonDocument::fromJson(file.readAll()).array())
                people << a.toObject().value("Id").toInt();
        }
        // A fixture that failed to load would add nobody and leave the loop below with little to
        // check, so a minimum is required first.
        QVERIFY(people.size() > 20);
        for (int id : people) {
            // Calls send() and not get(), because the Result flag is needed to tell a refused
            // request from a space that is merely sparse.
            const QJsonObject reply = m_server->send("GET", "/api/Mobile_ReadUserInfo?userId=" + std::to_string(id));
            QVERIFY2(reply.value("Result").toBool(), qPrintable(QString::number(id)));
            QCOMPARE(reply.value("Content").toObject().value("Id").toInt(), id);
        }

        const QJsonObject own = state(kDemo);
        // Read as 小雨, so this compares what others see of the demo user with what she sees
        // herself. Earlier tests have changed some of the figures, so the two replies are compared
        // with each other and not with fixed numbers.
        const QJsonObject space = get("/api/Mobile_ReadUserInfo?userId=10086", kXiaoyu);
        QCOMPARE(space.value("UserBase").toObject().value("Username").toString(), QString("演示用户"));
        QCOMPARE(space.value("UserFitnessWayDay").toString(),
                 QStringLiteral("第%1天").arg(own.value("UserFitnessWay").toObject().value("ThisDay").toInt()));
        QCOMPARE(space.value("NewBodyParam").toObject().value("Weight"),
                 own.value("UserInfo").toObject().value("NewBodyParam").toObject().value("Weight"));
        QCOMPARE(space.value("DataCount").toObject().value("Fans"),
                 own.value("UserInfo").toObject().value("DataCount").toObject().value("Fans"));
    }

    // A notice's subject is a post or thread that exists, with its text.
    void everyNoticeNamesWhatItSays()
    {
        QHash<int, QString> posts;
        for (const QJsonObject &w : demoPosts())
            posts.insert(w.value("Id").toInt(), w.value("Content").toString());
        int checked = 0;
        for (const char *list : {"/api/Mobile_AtMe?page=1", "/api/Mobile_AtMe?page=2", "/api/Mobile_WeiBoLike?page=1",
                                 "/api/Mobile_WeiBoLike?page=2"})
            for (const QJsonValue &v : get(list).value("Notices").toArray()) {
                const QJsonObject notice = v.toObject();
                const QJsonObject subject = notice.value("ContentJson").toObject().value("Subject").toObject();
                const int id = subject.value("Id").toInt();
                QString text;
                // Types 0 and 1 are about a post, higher ones about a forum thread. The two have
                // separate ids, so the type decides where the subject is looked up.
                if (notice.value("NoticeType").toInt() <= 1) {
                    QVERIFY2(posts.contains(id), qPrintable(QString::number(id)));
                    text = posts.value(id);
                } else {
                    // The thread sits two levels deep under the same name: the outer BBSSubject is
                    // the page's entry, the inner one the thread itself.
                    const QJsonObject thread
                        = get("/api/Mobile_BBSSubject?bbsSubjectId=" + std::to_string(id) + "&page=1&isDesc=false")
                              .value("BBSSubject")
                              .toObject()
                              .value("BBSSubject")
                              .toObject();
                    QVERIFY2(!thread.isEmpty(), qPrintable(QString::number(id)));
                    // A thread's notice quotes its title, where a post's notice quotes the post's
                    // text.
                    text = thread.value("Title").toString();
                }
                QCOMPARE(subject.value("Content").toString(), text);
                ++checked;
            }
        QVERIFY(checked >= 10);
        // The newest post in her state must also be found in her circle under the same id. An
        // unknown id looks up an empty text, which then differs from the post's own.
        const QJsonObject newest = state(kDemo).value("NewestWeiBo").toObject();
        QCOMPARE(newest.value("Content").toString(), posts.value(newest.value("Id").toInt()));
    }

    // Each like under 消息 -> 赞 carries the time it was made: none later
    // than now (which the app shows as "刚刚"), the newest first, each after
    // the post it likes, the older ones from the days they were made.
    void eachLikeCarriesTheTimeItWasMade()
    {
        // The text has no time zone, so it is read as local time and can be compared with the
        // clock below. Text in another form gives an invalid time, which the checks further down
        // reject.
        const auto time = [](const QJsonValue &v) {
            return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        };
        QHash<int, QDateTime> posted;
        for (const QJsonObject &w : demoPosts())
            posted.insert(w.value("Id").toInt(), time(w.value("Datetime")));
        const QDateTime now = QDateTime::currentDateTime();
        // Starts at now, so the first like only has to be no later than the present. It is carried
        // over from page 1 to page 2, so the order has to hold across the page break too.
        QDateTime previous = now;
        QSet<QDateTime> times;
        int likes = 0;
        for (const char *list : {"/api/Mobile_WeiBoLike?page=1", "/api/Mobile_WeiBoLike?page=2"})
            for (const QJsonValue &v : get(list).value("Notices").toArray()) {
                const QJsonObject notice = v.toObject();
                const QJsonObject parts = notice.value("ContentJson").toObject();
                const QDateTime at = time(notice.value("Datetime"));
                const QString which = QString::number(notice.value("Id").toInt());
                QVERIFY2(at.isValid() && at <= now && at <= previous, qPrintable(which));
                // The time is given twice, on the notice and on the like inside it, and the two
                // must agree.
                QCOMPARE(time(parts.value("Post").toObject().value("Datetime")), at);
                const int post = parts.value("Subject").toObject().value("Id").toInt();
                // A post that is not among those read above gives an invalid time and fails here,
                // so this also checks that the liked post exists.
                QVERIFY2(posted.value(post).isValid() && posted.value(post) <= at, qPrintable(which));
                previous = at;
                times.insert(at);
                ++likes;
            }
        QVERIFY(likes >= 10);
        // A set drops repeats, so equal sizes mean that no two likes share a time, as they would
        // if all were stamped at the moment of the request.
        QCOMPARE(times.size(), likes);
        // After the loop previous holds the oldest like, which must be from before today.
        QVERIFY(previous.date() < now.date());
    }

    // A like, a review and a forum floor that names someone reach her
    // lists and counters.
    void likesReviewsAndMentionsReachTheirOwner()
    {
        // 小满 posts; 小雨 likes it and reviews it naming 小满.
        QVERIFY(change("POST", "/api/Mobile_WeiBo", "Content=" + encoded("第一次发动态，今天走了八千步"), kXiaoman));
        // Her own posts come newest first, so the first one is the post just made.
        const QJsonObject post = get("/api/Mobile_WeiBo?type=my&userId=10088&page=1", kXiaoman)
                                     .value("WeiBos")
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value("WeiBo")
                                     .toObject();
        QCOMPARE(post.value("UserBase").toObject().value("Username").toString(), QString("小满"));
        const std::string id = std::to_string(post.value("Id").toInt());
        // The counts are taken before 小雨 acts, so the checks below look at the rise by one and do
        // not depend on what the fixtures or earlier tests left unread.
        const int likes = counter(kXiaoman, "WeiBoLikeNotice");
        const int reviews = counter(kXiaoman, "WeiBoReviewNotice");
        QVERIFY(change("POST", "/api/Mobile_WeiBoLike", "weiBoId=" + id + "&From=1", kXiaoyu));
        QVERIFY(change("POST", "/api/Mobile_WeiBoReview?weiBoId=" + id, "Content=" + encoded("@小满 真棒！"), kXiaoyu));
        // Has to come before the list of likes is read, because reading that list sets this
        // counter back to 0.
        QCOMPARE(counter(kXiaoman, "WeiBoLikeNotice"), likes + 1);
        QCOMPARE(counter(kXiaoman, "WeiBoReviewNotice"), reviews + 1);
        const QJsonObject like
            = get("/api/Mobile_WeiBoLike?page=1", kXiaoman).value("Notices").toArray().first().toObject();
        QCOMPARE(like.value("ContentJson").toObject().value("Subject").toObject().value("Id").toInt(),
                 post.value("Id").toInt());
        QCOMPARE(like.value("ContentJson")
                     .toObject()
                     .value("Post")
                     .toObject()
                     .value("UserBase")
                     .toObject()
                     .value("Username")
                     .toString(),
                 QString("小雨"));
        QCOMPARE(counter(kXiaoman, "WeiBoLikeNotice"), 0); // read
        const QJsonObject mention
            = get("/api/Mobile_AtMe?page=1", kXiaoman).value("Notices").toArray().first().toObject();
        // Type 1 marks a mention made in a review. The review names 小满 and is also on her own
        // post, so it both raises her review counter and appears among her mentions.
        QCOMPARE(mention.value("NoticeType").toInt(), 1);
        QCOMPARE(mention.value("ContentJson").toObject().value("Post").toObject().value("Content").toString(),
                 QString("@小满 真棒！"));
        // Her counters moved in her space and her state alike.
        QCOMPARE(get("/api/Mobile_ReadUserInfo?userId=10088", kXiaoyu).value("DataCount").toObject().value("WeiBo"),
                 state(kXiaoman).value("UserInfo").toObject().value("DataCount").toObject().value("WeiBo"));

        // A forum floor naming 小雨 is one of her mentions.
        const int floors = counter(kXiaoyu, "BBSPostNotice");
        // The floor goes into a thread the fixtures already hold. Type 3, checked below, marks a
        // mention in a floor, and its subject is the thread and not the floor.
        QVERIFY(
            change("POST", "/api/Mobile_BBSPost", "BBSSubjectId=61002&Content=" + encoded("@小雨 一起加油"), kXiaoman));
        QCOMPARE(counter(kXiaoyu, "BBSPostNotice"), floors + 1);
        const QJsonObject floor = get("/api/Mobile_AtMe?page=1", kXiaoyu).value("Notices").toArray().first().toObject();
        QCOMPARE(floor.value("NoticeType").toInt(), 3);
        QCOMPARE(floor.value("ContentJson").toObject().value("Subject").toObject().value("Id").toInt(), 61002);
        // Notices are their owner's: the demo user's fixture ones are not 小雨's.
        for (const QJsonValue &n : get("/api/Mobile_AtMe?page=1", kXiaoyu).value("Notices").toArray())
            QVERIFY(n.toObject().value("Id").toInt() >= 20000);
    }

    // A message to a registered user is hers, under her name.
    void registeredUsersTakePartInTheCommunity()
    {
        // The ticket is for reading as the new user; the id is for addressing her as the receiver
        // of the message and the owner of the space.
        const auto [ticket, id] = signUp(QStringLiteral("新来的"));
        QVERIFY(!ticket.empty() && id > 0);
        // No ticket is given, so the demo user is the sender, and the counter and topic read with
        // the new user's ticket must come from this message.
        QVERIFY(change("POST", "/api/Mobile_PrivateMessage",
                       "Content=" + encoded("你好呀") + "&FriendUserId=" + std::to_string(id)));
        QCOMPARE(counter(ticket, "UnReadPrivateMessage"), 1);
        const QJsonObject topic = get("/api/Mobile_PrivateMessage?page=1", ticket)
                                      .value("PrivateMessageTopics")
                                      .toArray()
                                      .first()
                                      .toObject();
        QCOMPARE(topic.value("Content").toString(), QString("你好呀"));
        const QJsonObject space = get("/api/Mobile_ReadUserInfo?userId=" + std::to_string(id));
        QCOMPARE(space.value("UserBase").toObject().value("Username").toString(), QString("新来的"));
    }

    // Every picture address a fixture names answers a picture.
    void everyPictureAFixtureNamesIsServed()
    {
        // Fixtures write picture addresses with a {{BASE}} placeholder for the server's own
        // address. Only the path after it is captured: {{BASE}}/images/food_101.png gives
        // /images/food_101.png, which can be asked for directly.
        static const QRegularExpression address(QStringLiteral("\\{\\{BASE\\}\\}(/images/[A-Za-z0-9_]+\\.png)"));
        QSet<QString> paths;
        // Searches subdirectories as well, since some fixtures, such as the forum's, lie one level
        // down.
        QDirIterator files(fixturesDir(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = address.globalMatch(text); it.hasNext();)
                paths << it.next().captured(1);
        }
        // Two pictures known to be named in the fixtures must be among the paths. If the pattern
        // stopped matching, the set would be empty and the loop below would pass without asking
        // for anything.
        QVERIFY(paths.contains("/images/food_101.png") && paths.contains("/images/sport_201.png"));
        httplib::Client client = m_server->client();
        for (const QString &path : paths) {
            const auto reply = client.Get(path.toStdString());
            // The reply is empty when the connection itself fails, so it is tested before its
            // status is read.
            QVERIFY2(reply && reply->status == 200, qPrintable(path));
            // A status of 200 alone could come with an error page or an empty body. Decoding the
            // bytes shows that they really are a picture.
            QVERIFY2(!QImage::fromData(QByteArray::fromStdString(reply->body)).isNull(), qPrintable(path));
        }
    }
};

ZELVARA_TEST(DemoWorldTest)
#include "tst_DemoWorld.moc"
