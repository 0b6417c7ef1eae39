// The devserver's plans over HTTP as the plan screens read them: each plan
// has one record of its days, which its day rows, each day's page and its
// end summary show alike (her results of the run in it); a deleted plan is
// gone from the history, and a running one leaves her without a plan; a
// new plan's day 1 is the one the method's and the task preview show.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

const std::string kDemo = "demo-ticket-10086";    // day 8 of 21
const std::string kXiaoyu = "demo-ticket-10087";  // no plan
const std::string kXiaoman = "demo-ticket-10088"; // day 3 of 21
const std::string kAqing = "demo-ticket-10089";   // a plan ended three days ago

// The date comes out as yyyy-MM-dd, the same form as the first ten characters the tests cut from
// the server's timestamps. Plain string comparison therefore puts days in calendar order. day(-1)
// is yesterday.
std::string day(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// Good, normal and bad.
using Counts = QList<int>;

// A missing key reads as 0, so an empty reply gives {0, 0, 0}. That is not equal to a default
// Counts(), which has no elements at all.
Counts countsOf(const QJsonObject &o)
{
    return {o.value("Good").toInt(), o.value("Normal").toInt(), o.value("Bad").toInt()};
}

// The results of a day's page ("ImportantTasks" ...), counted as the rows count them.
Counts pageCounts(const QJsonObject &page)
{
    Counts counts{0, 0, 0};
    for (const char *group : {"ImportantTasks", "RepeatTasks", "DefineTasks"})
        for (const QJsonValue &t : page.value(QLatin1String(group)).toArray()) {
            const int rank = t.toObject().value("Rank").toInt();
            // Rank runs from 1 (bad) to 3 (good), while Counts starts with good, hence the
            // reversed index: rank 3 goes to slot 0, rank 2 to slot 1, rank 1 to slot 2. A task
            // without a result reads as rank 0 and is not counted.
            if (rank >= 1 && rank <= 3)
                ++counts[3 - rank];
        }
    return counts;
}

// Order and duplicates are kept, so callers that only care about the set of titles sort the lists
// before comparing them.
QStringList titles(const QJsonArray &tasks)
{
    QStringList out;
    for (const QJsonValue &t : tasks)
        out << t.toObject().value("Title").toString();
    return out;
}

// Reads the server as one of the app's users would, the ticket saying which. Nothing is cached:
// each call sends a new request, so calling the same method before and after a change shows what
// the change did.
class Client
{
public:
    explicit Client(const DevServerProcess &server) : m_server(server) { }

    // Gives the whole reply, for tests that need "Result" as well as "Content". A non-empty form
    // goes out as the request body; without one the call carries an empty list of parts, which is
    // how the GET and DELETE requests here are sent.
    QJsonObject envelope(const char *method, const std::string &path, const std::string &ticket,
                         const std::string &form = {}) const
    {
        if (!form.empty())
            return m_server.send(method, path, form, ticket);
        return m_server.send(method, path, httplib::MultipartFormDataItems{}, ticket);
    }
    // "Result" is dropped here. A reply without content turns into an empty object or array in the
    // callers, so a refused request looks like "nothing there"; use envelope() where the refusal
    // itself matters.
    QJsonValue content(const std::string &path, const std::string &ticket) const
    {
        return envelope("GET", path, ticket).value("Content");
    }
    // The plan she is on now, from her user state. Without one the object has no usable id and
    // "UserFitnessWayId" reads as 0, which the delete tests rely on. Rows of the history carry the
    // same number under "Id".
    QJsonObject plan(const std::string &ticket) const
    {
        return content("/api/Mobile_ReadUserInfo", ticket).toObject().value("UserFitnessWay").toObject();
    }
    // Her history: every plan ("UserFitnessWay" of each row), newest first.
    QList<QJsonObject> history(const std::string &ticket) const
    {
        QList<QJsonObject> plans;
        // Pages are read until one comes back empty, and nine at most, so a server that kept
        // answering with rows could not hold the test in this loop.
        for (int page = 1; page < 10; ++page) {
            const QJsonArray rows = content("/api/Mobile_UserFitnessWay?page=" + std::to_string(page), ticket).toArray();
            for (const QJsonValue &row : rows)
                plans << row.toObject().value("UserFitnessWay").toObject();
            if (rows.isEmpty())
                break;
        }
        return plans;
    }
    // An empty object means that the plan is not in her history; the tests check isEmpty() for
    // "gone" as well as for "there".
    QJsonObject planInHistory(const std::string &ticket, int id) const
    {
        for (const QJsonObject &p : history(ticket))
            if (p.value("Id").toInt() == id)
                return p;
        return {};
    }
    // The plan's day rows, as its page asks for them.
    QJsonArray rows(const std::string &ticket, const QJsonObject &plan) const
    {
        // One route answers three questions, told apart by its parameters: "page" gives the
        // history, a start and an end date give the day rows, and "datetime" gives a single day's
        // page. The times are cut off so that only dates are sent.
        return content("/api/Mobile_UserFitnessWay?startDatetime="
                           + plan.value("StartDateTime").toString().left(10).toStdString()
                           + "&endDatetime=" + plan.value("EndDateTime").toString().left(10).toStdString(),
                       ticket)
            .toObject()
            .value("ExecuteTaskCounts")
            .toArray();
    }
    QJsonObject dayPage(const std::string &ticket, const QString &date) const
    {
        return content("/api/Mobile_UserFitnessWay?datetime=" + date.left(10).toStdString(), ticket).toObject();
    }
    QJsonObject summary(const std::string &ticket, int planId) const
    {
        return content("/api/Mobile_UserFitnessWayComplete?userFitnessWayId=" + std::to_string(planId), ticket)
            .toObject();
    }

private:
    // Only a reference is held, so the server must outlive the client. Copies of a client talk to
    // the same server.
    const DevServerProcess &m_server;
};

} // namespace

// All cases share one server, and Qt Test runs them in the order they are declared. That order
// counts: the first two only read, the third overwrites results of plan 5031, and the last starts
// a plan for an account that had none.
class PlanRecordRoutesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DevServerProcess> m_server;
    // Declared after the server it refers to, so it is also destroyed before it.
    std::unique_ptr<Client> m_client;

    Client &client() { return *m_client; }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<DevServerProcess>();
        // A failure here makes Qt Test skip the cases, so none of them gets to use a client that
        // was never made.
        QVERIFY(m_server->waitListening());
        m_client = std::make_unique<Client>(*m_server);
    }
    void cleanupTestCase()
    {
        m_client.reset();
        m_server.reset();
    }

    // Every day row of a plan is the day its page shows, and the end summary
    // adds the rows up to today.
    void aPlansRowsPagesAndSummaryAreOneRecord_data()
    {
        QTest::addColumn<std::string>("ticket");
        QTest::addColumn<int>("planId");
        QTest::newRow("running plan, day 8") << kDemo << 5021;
        QTest::newRow("a past plan") << kDemo << 5020;
        QTest::newRow("running plan, day 3") << kXiaoman << 5031;
        QTest::newRow("ended plan") << kAqing << 5041;
    }
    void aPlansRowsPagesAndSummaryAreOneRecord()
    {
        QFETCH(std::string, ticket);
        QFETCH(int, planId);
        const QJsonObject plan = client().planInHistory(ticket, planId);
        QVERIFY(!plan.isEmpty());
        Counts total{0, 0, 0};
        int past = 0;
        for (const QJsonValue &v : client().rows(ticket, plan)) {
            const QJsonObject row = v.toObject();
            const QString date = row.value("Datetime").toString().left(10);
            // Rows of days still to come are skipped, since the summary being checked adds up
            // results only as far as today. Today's own row is included.
            if (date > QString::fromStdString(day()))
                continue;
            const Counts counts = countsOf(row);
            QCOMPARE(pageCounts(client().dayPage(ticket, date)), counts);
            for (int i = 0; i < 3; ++i)
                total[i] += counts.at(i);
            // The comparison adds 1 for a day before today and 0 for today itself.
            past += date < QString::fromStdString(day());
        }
        // Guards against an empty success: with no rows, or with zeros everywhere, the comparisons
        // would agree without proving anything. Two is the most that the youngest plan can offer,
        // as on its day 3 only days 1 and 2 are past.
        QVERIFY(past >= 2);
        QVERIFY(total.at(0) > 0);
        const QJsonObject summary = client().summary(ticket, planId);
        QCOMPARE(summary.value("UserFitnessWay").toObject().value("Id").toInt(), planId);
        QCOMPARE(countsOf(summary), total);
        QCOMPARE(summary.value("UserFitnessWay").toObject().value("LossWeight"), plan.value("LossWeight"));
    }

    // The made-up past is each account's and plan's own, and the same at
    // every start.
    void madeUpDaysBelongToTheirPlanAndStay()
    {
        // Two plans running over the same days.
        const auto pastRows = [this](const std::string &ticket, int planId, const DevServerProcess *other) {
            // Without another server this copies the shared client, which still points at the
            // shared server.
            const Client c = other ? Client(*other) : client();
            QMap<QString, Counts> out;
            for (const QJsonValue &v : c.rows(ticket, c.planInHistory(ticket, planId))) {
                const QString date = v.toObject().value("Datetime").toString().left(10);
                // Today is left out, so the maps hold finished days only, keyed by date so that
                // two plans can be compared day by day.
                if (date < QString::fromStdString(day()))
                    out.insert(date, countsOf(v.toObject()));
            }
            return out;
        };
        // These maps must be taken before any case gives results on the shared server, because
        // further down they are compared with a newly started one that knows nothing of such
        // results.
        const QMap<QString, Counts> demo = pastRows(kDemo, 5021, nullptr);
        const QMap<QString, Counts> xiaoman = pastRows(kXiaoman, 5031, nullptr);
        // On day 3 the finished days are days 1 and 2. For the demo user, on day 8, the same dates
        // are days 6 and 7, so both maps have an entry for them.
        QCOMPARE(xiaoman.size(), 2);
        bool differ = false;
        // One differing day is enough; two plans may well agree on a single day by chance.
        for (auto it = xiaoman.cbegin(); it != xiaoman.cend(); ++it)
            differ |= demo.value(it.key()) != it.value();
        QVERIFY2(differ, "two accounts' plans show the same made-up days");

        DevServerProcess again;
        QVERIFY(again.waitListening());
        QCOMPARE(pastRows(kDemo, 5021, &again), demo);
        QCOMPARE(pastRows(kXiaoman, 5031, &again), xiaoman);
    }

    // A result she gives for a day is the record's: its row, its page and
    // the summary count it.
    void aResultSheGivesIsPartOfTheRecord()
    {
        const QJsonObject plan = client().planInHistory(kXiaoman, 5031);
        const QString yesterday = QString::fromStdString(day(-1));
        const auto yesterdaysRow = [&] {
            for (const QJsonValue &v : client().rows(kXiaoman, plan))
                if (v.toObject().value("Datetime").toString().left(10) == yesterday)
                    return countsOf(v.toObject());
            // No row for yesterday gives an empty list rather than three zeros, so a missing row
            // cannot pass for a day without results.
            return Counts();
        };
        const QJsonObject page = client().dayPage(kXiaoman, yesterday);
        QJsonArray tasks;
        for (const char *group : {"ImportantTasks", "RepeatTasks", "DefineTasks"})
            for (const QJsonValue &t : page.value(QLatin1String(group)).toArray())
                tasks.append(t);
        QVERIFY(!tasks.isEmpty());
        // Both counts are taken before the first PUT, as the expected summary is worked out from
        // the difference.
        const Counts rowBefore = yesterdaysRow();
        const Counts summaryBefore = countsOf(client().summary(kXiaoman, 5031));
        // Every task of yesterday gets rank 1, bad, whatever result it had before, so the day's
        // new counts are known without looking at the old ones.
        for (const QJsonValue &t : tasks)
            QVERIFY(client()
                        .envelope("PUT",
                                  "/api/Mobile_TodayTask?taskId=" + std::to_string(t.toObject().value("Id").toInt())
                                      + "&datetime=" + day(-1),
                                  kXiaoman, "Rank=1")
                        .value("Result")
                        .toBool());
        const Counts allBad{0, 0, int(tasks.size())};
        QCOMPARE(pageCounts(client().dayPage(kXiaoman, yesterday)), allBad);
        QCOMPARE(yesterdaysRow(), allBad);
        // A new result replaces the old one instead of being added to it. With made-up numbers: if
        // yesterday's row was {2, 1, 0} and the summary {4, 2, 1}, three bad results make the row
        // {0, 0, 3} and the summary {2, 1, 4}.
        Counts expected = summaryBefore;
        for (int i = 0; i < 3; ++i)
            expected[i] += allBad.at(i) - rowBefore.at(i);
        QCOMPARE(countsOf(client().summary(kXiaoman, 5031)), expected);
    }

    // A plan started today lists on its first day the tasks that the
    // method's preview and the task preview give for day 1.
    void aNewPlansDayOneIsThePreviewsDayOne()
    {
        // This account has no plan in the fixtures, so the tasks listed for today can be traced to
        // the plan started here. It stays on the shared server afterwards.
        QVERIFY(client().envelope("POST", "/api/Mobile_UserFitnessWay", kXiaoyu, "fitnesswayId=44&addDays=0")
                    .value("Result")
                    .toBool());
        const QJsonObject method = client().content("/api/Mobile_FitnessWay?fitnesswayId=44", kXiaoyu).toObject();
        const QJsonObject preview = client().content("/api/Mobile_TaskPreview?fitnesswayId=44", kXiaoyu).toObject();
        QCOMPARE(preview.value("Title"), method.value("Title"));
        const QJsonObject methodDay = method.value("PreviewTasks").toArray().first().toObject();
        const QJsonObject previewDay = preview.value("DayTasks").toArray().first().toObject();
        QCOMPARE(methodDay.value("Day").toInt(), 1);
        QCOMPARE(previewDay.value("Day").toInt(), 1);
        QStringList today;
        // The group names are singular in this route's reply, but plural in the day page that
        // pageCounts() reads.
        for (const char *group : {"ImportantTask", "RepeatTask", "DefineTask"})
            today += titles(client()
                                .content("/api/Mobile_TodayTask?datetime=" + day(), kXiaoyu)
                                .toObject()
                                .value(QLatin1String(group))
                                .toArray());
        QVERIFY(!today.isEmpty());
        const QStringList fromMethod = titles(methodDay.value("Tasks").toArray());
        // The two previews must agree in order too, so these lists are compared unsorted.
        QCOMPARE(titles(previewDay.value("Tasks").toArray()), fromMethod);
        // Today's titles were collected group by group, which need not be the preview's order.
        // Sorting removes that difference but keeps duplicates, so a task listed twice would still
        // show.
        today.sort();
        QStringList sortedMethod = fromMethod;
        sortedMethod.sort();
        QCOMPARE(today, sortedMethod);
        // Tomorrow, day 2, adds the preview's second day.
        QStringList tomorrow;
        for (const char *group : {"ImportantTask", "RepeatTask"})
            tomorrow += titles(client()
                                   .content("/api/Mobile_TodayTask?datetime=" + day(1), kXiaoyu)
                                   .toObject()
                                   .value(QLatin1String(group))
                                   .toArray());
        const QStringList dayTwo
            = titles(method.value("PreviewTasks").toArray().at(1).toObject().value("Tasks").toArray());
        QVERIFY(!dayTwo.isEmpty());
        // Day 1's tasks are expected to carry on into day 2 beside the new ones. Only their
        // presence is checked; tomorrow may list more.
        for (const QString &title : fromMethod + dayTwo)
            QVERIFY2(tomorrow.contains(title), qPrintable(title));
    }
};
ZELVARA_TEST(PlanRecordRoutesTest)

// Deleting plans, each case on a server of its own (a deleted plan stays
// deleted for the run).
class PlanDeleteRoutesTest : public QObject
{
    Q_OBJECT
private slots:
    void aDeletedPlanIsGone_data()
    {
        QTest::addColumn<std::string>("ticket");
        QTest::addColumn<int>("planId"); // 0: the plan she starts first
        QTest::addColumn<bool>("running");
        QTest::newRow("a past plan") << kAqing << 5040 << false;
        QTest::newRow("the running plan of the fixtures") << kDemo << 5021 << true;
        QTest::newRow("a plan started in the run") << kXiaoyu << 0 << true;
    }
    void aDeletedPlanIsGone()
    {
        QFETCH(std::string, ticket);
        QFETCH(int, planId);
        QFETCH(bool, running);
        DevServerProcess server;
        QVERIFY(server.waitListening());
        const Client c(server);
        if (!planId) {
            QVERIFY(c.envelope("POST", "/api/Mobile_UserFitnessWay", ticket, "fitnesswayId=12&addDays=0")
                        .value("Result")
                        .toBool());
            // The id of a plan started in the run is not known beforehand, so it is read back from
            // her user state.
            planId = c.plan(ticket).value("UserFitnessWayId").toInt();
        }
        const int runningBefore = c.plan(ticket).value("UserFitnessWayId").toInt();
        // Checks the data row's own claim first: "running" must mean that the plan about to be
        // deleted is the one she is on.
        QCOMPARE(runningBefore == planId, running);
        const qsizetype plansBefore = c.history(ticket).size();
        QVERIFY(!c.planInHistory(ticket, planId).isEmpty());

        QVERIFY(c.envelope("DELETE", "/api/Mobile_UserFitnessWay?userFitnessWayId=" + std::to_string(planId), ticket)
                    .value("Result")
                    .toBool());
        QVERIFY(c.planInHistory(ticket, planId).isEmpty());
        // Exactly one plan fewer, so the deletion took no other plan with it.
        QCOMPARE(c.history(ticket).size(), plansBefore - 1);
        // The summary must refuse the deleted id outright, so the envelope's "Result" is read here
        // and not just its content.
        QVERIFY(!c.envelope("GET", "/api/Mobile_UserFitnessWayComplete?userFitnessWayId=" + std::to_string(planId),
                            ticket)
                     .value("Result")
                     .toBool());
        const QJsonObject home = c.content("/api/Mobile_Home", ticket).toObject();
        if (!running) {
            // Deleting a past plan must leave her current state as it was, whether she is on a
            // plan or not.
            QCOMPARE(c.plan(ticket).value("UserFitnessWayId").toInt(), runningBefore);
            return;
        }
        // No plan: the user state, the home, today's tasks and the reminders;
        // her own tasks stay hers, as they do without any plan.
        QCOMPARE(c.plan(ticket).value("UserFitnessWayId").toInt(), 0);
        QCOMPARE(home.value("AllTaskCount").toInt(), 0);
        QVERIFY(home.value("NextTask").isNull());
        const QJsonObject todays = c.content("/api/Mobile_TodayTask?datetime=" + day(), ticket).toObject();
        for (const char *group : {"ImportantTask", "RepeatTask"})
            QVERIFY2(todays.value(QLatin1String(group)).toArray().isEmpty(), group);
        // The ids of the tasks listed as her own, against which what is left of today is checked:
        // a leftover of the plan among the "DefineTask" entries would not be in this set.
        QSet<int> own;
        for (const QJsonValue &t :
             c.content("/api/Mobile_Task?taskcategoryId=4", ticket).toObject().value("Tasks").toArray())
            own.insert(t.toObject().value("Id").toInt());
        // Her own tasks may have reminders, so the reminder list need not be empty. It must hold
        // as many as her remaining tasks have clocks; a higher number would mean that reminders of
        // the deleted plan survived.
        int ownClocks = 0;
        for (const QJsonValue &t : todays.value("DefineTask").toArray()) {
            QVERIFY(own.contains(t.toObject().value("Id").toInt()));
            ownClocks += t.toObject().value("Clock").isObject() ? 1 : 0;
        }
        QCOMPARE(c.content("/api/Mobile_ReadUserInfo", ticket).toObject().value("Clocks").toArray().size(), ownClocks);
    }

    // Only her own plans: another's, or none, is refused and nothing goes.
    void deletingAPlanNotHersIsRefused()
    {
        DevServerProcess server;
        QVERIFY(server.waitListening());
        const Client c(server);
        const qsizetype before = c.history(kAqing).size();
        // The running plan of the demo user, an id that belongs to no plan, and one that is not a
        // number. All three get the same answer, so the reply does not tell whether a plan exists
        // for somebody else.
        for (const char *id : {"5021", "0", "x"}) {
            const QJsonObject reply
                = c.envelope("DELETE", "/api/Mobile_UserFitnessWay?userFitnessWayId=" + std::string(id), kAqing);
            QCOMPARE(reply.value("Result").toBool(), false);
            QCOMPARE(reply.value("Content").toObject().value("ErrorMessage").toString(), QString("没有这个计划。"));
        }
        // Both sides are checked: her own history keeps its length, and the demo user still has
        // the plan she named.
        QCOMPARE(c.history(kAqing).size(), before);
        QVERIFY(!c.planInHistory(kDemo, 5021).isEmpty());
    }
};
ZELVARA_TEST(PlanDeleteRoutesTest)

#include "tst_PlanRecordRoutes.moc"
