// The devserver's demo logins for walking the task home by hand, read over
// HTTP the way the app reads them: each login's plan standing, the day-3
// user's day with every marker case, and the ended plan that the end
// summary closes.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include "app/records/UserState.h"
#include "plans/HomeFigures.h"
#include "plans/IndexInfo.h"
#include "plans/RenwuViewController.h"
#include "plans/TaskState.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace {

using Marker = RenwuViewController::Marker;

// The demo users' requests, each with its own ticket.
class DemoServer : public DevServerProcess
{
public:
    // GET, or PUT with a form.
    QJsonObject send(const char *method, const std::string &pathAndQuery, const std::string &ticket,
                     const std::string &form = {}) const
    {
        if (std::string(method) == "PUT")
            return DevServerProcess::send(method, pathAndQuery, form, ticket);
        return DevServerProcess::send(method, pathAndQuery, httplib::MultipartFormDataItems{}, ticket);
    }
    QJsonObject content(const std::string &pathAndQuery, const std::string &ticket) const
    {
        return send("GET", pathAndQuery, ticket).value("Content").toObject();
    }
};

std::string encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text).toStdString();
}

std::string day(int offset)
{
    return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd").toStdString();
}

QList<TaskState> tasksOf(const QJsonObject &content)
{
    QList<TaskState> tasks;
    for (const char *group : {"ImportantTask", "RepeatTask", "DefineTask"})
        for (const QJsonValue &t : content.value(QLatin1String(group)).toArray())
            tasks << TaskState::initWithAttributes(t.toObject());
    return tasks;
}

// Now, to the minute, as the server reads its clock for the next reminder.
QDateTime minuteNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
}

std::set<Marker> markersOf(const QList<TaskState> &tasks, bool tomorrow, const QDateTime &now)
{
    std::set<Marker> markers;
    for (const TaskState &t : tasks)
        markers.insert(RenwuViewController::markerForTask(t, tomorrow, now));
    return markers;
}

} // namespace

class DemoPlanUsersTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DemoServer> m_server;

    // Logs in as the README gives it and returns the ticket.
    std::string logIn(const QString &nickname)
    {
        const QJsonObject reply
            = m_server->content("/api/Mobile_Login?username=" + encoded(nickname) + "&password=123456", std::string());
        return reply.value("Ticket").toString().toStdString();
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<DemoServer>();
        QVERIFY(m_server->waitListening());
    }
    void cleanupTestCase() { m_server.reset(); }

    void eachLoginStandsWhereItsRowSays_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("thisDay");
        QTest::newRow("mid-plan") << "演示用户" << int(HomeFigures::PlanStatus::Running) << 8;
        QTest::newRow("day 3") << "小满" << int(HomeFigures::PlanStatus::Running) << 3;
        QTest::newRow("no plan") << "小雨" << int(HomeFigures::PlanStatus::None) << 0;
        QTest::newRow("ended unfinished") << "阿青" << int(HomeFigures::PlanStatus::EndedUnfinished) << 7;
    }
    void eachLoginStandsWhereItsRowSays()
    {
        QFETCH(QString, nickname);
        QFETCH(int, status);
        QFETCH(int, thisDay);
        const std::string ticket = logIn(nickname);
        QVERIFY(!ticket.empty());
        const QJsonObject content = m_server->content("/api/Mobile_ReadUserInfo", ticket);
        const UserState state = UserState::initWithAttributes(content);
        QCOMPARE(state.userInfo().userBase().username(), nickname);
        QCOMPARE(int(HomeFigures::planStatus(&state, QDate::currentDate())), status);
        const UserFitnessWay &plan = state.userFitnessWay();
        QCOMPARE(plan.thisDay(), thisDay);
        if (status == int(HomeFigures::PlanStatus::None))
            return;
        // The plan day agrees with the dates, and the history lists the plan.
        const QDate start = HomeFigures::readDay(plan.fitnessWayStartDatetime());
        const QDate end = HomeFigures::readDay(plan.fitnessWayEndDatetime());
        QCOMPARE(int(start.daysTo(end)) + 1, plan.days());
        if (status == int(HomeFigures::PlanStatus::Running))
            QCOMPARE(int(start.daysTo(QDate::currentDate())) + 1, thisDay);
        const QJsonArray history
            = m_server->send("GET", "/api/Mobile_UserFitnessWay?page=1", ticket).value("Content").toArray();
        QVERIFY(!history.isEmpty());
        const QJsonObject newest = history.first().toObject().value("UserFitnessWay").toObject();
        QCOMPARE(newest.value("Id").toInt(), plan.userFitnessWayId());
        QCOMPARE(newest.value("IsComplete").toBool(), false);
    }

    // Today every marker shows at any hour but the ten minutes around
    // midnight; tomorrow has reminders and dots and no results yet. The home
    // counts the same tasks and names the one still to come.
    void dayThreeShowsEveryMarkerCase()
    {
        const std::string ticket = logIn(QStringLiteral("小满"));
        for (const QTime time : {QTime(0, 10), QTime(12, 0), QTime(23, 50)}) {
            const QDateTime now(QDate::currentDate(), time);
            const QList<TaskState> today
                = tasksOf(m_server->content("/api/Mobile_TodayTask?datetime=" + day(0), ticket));
            QCOMPARE(markersOf(today, false, now),
                     (std::set<Marker>{Marker::Dot, Marker::Done, Marker::Warning, Marker::ClockOn}));
        }
        const QList<TaskState> today = tasksOf(m_server->content("/api/Mobile_TodayTask?datetime=" + day(0), ticket));
        const QList<TaskState> tomorrow
            = tasksOf(m_server->content("/api/Mobile_TodayTask?datetime=" + day(1), ticket));
        QCOMPARE(tomorrow.size(), today.size());
        const QDateTime noon(QDate::currentDate(), QTime(12, 0));
        QCOMPARE(markersOf(tomorrow, true, noon), (std::set<Marker>{Marker::Dot, Marker::Clock}));
        for (const TaskState &t : tomorrow)
            QCOMPARE(t.rank(), 0);

        // The home is read at the server's own clock: read it again until
        // the minute it was read in is known, then name the reminder that
        // rings next from that minute: the earliest still to come today,
        // else tomorrow's first.
        IndexInfo home;
        QList<TaskState> todayAtHome;
        QList<TaskState> tomorrowAtHome;
        QDateTime readAt;
        for (;;) {
            readAt = minuteNow();
            todayAtHome = tasksOf(m_server->content("/api/Mobile_TodayTask?datetime=" + day(0), ticket));
            tomorrowAtHome = tasksOf(m_server->content("/api/Mobile_TodayTask?datetime=" + day(1), ticket));
            home = IndexInfo::initWithAttributes(m_server->content("/api/Mobile_Home", ticket));
            if (minuteNow() == readAt)
                break;
        }
        QCOMPARE(home.allTaskCount(), int(todayAtHome.size()));
        QCOMPARE(home.executedTaskCount(), int(std::count_if(todayAtHome.cbegin(), todayAtHome.cend(),
                                                             [](const TaskState &t) { return t.rank() != 0; })));
        const auto earliest = [&readAt](const QList<TaskState> &tasks, bool tomorrow, Marker wanted) {
            std::optional<std::pair<QTime, QString>> best;
            for (const TaskState &t : tasks) {
                QString text;
                if (RenwuViewController::markerForTask(t, tomorrow, readAt, &text) != wanted)
                    continue;
                const QTime at = QTime::fromString(text, QStringLiteral("H:mm"));
                if (!best || at < best->first)
                    best = std::make_pair(at, t.title());
            }
            return best;
        };
        auto coming = earliest(todayAtHome, false, Marker::ClockOn);
        if (!coming)
            coming = earliest(tomorrowAtHome, true, Marker::Clock);
        QVERIFY(coming);
        QVERIFY(home.nextTask());
        QCOMPARE(home.nextTask()->title(), coming->second);
        QCOMPARE(HomeFigures::clockText(home.nextTask()->hour(), home.nextTask()->minute()),
                 coming->first.toString(QStringLiteral("HH:mm")));

        // The goods list and the end summary are of this user's plan.
        const int planId = UserState::initWithAttributes(m_server->content("/api/Mobile_ReadUserInfo", ticket))
                               .userFitnessWay()
                               .userFitnessWayId();
        QVERIFY(!m_server->content("/api/Mobile_GoodsReady?userFitnessWayId=" + std::to_string(planId), ticket)
                     .value("MallChannelGoodCategories")
                     .toArray()
                     .isEmpty());
        QCOMPARE(
            m_server->content("/api/Mobile_UserFitnessWayComplete?userFitnessWayId=" + std::to_string(planId), ticket)
                .value("UserFitnessWay")
                .toObject()
                .value("Id")
                .toInt(),
            planId);
    }

    // Every plan of her history shows its own method's title and picture,
    // and claims the loss its days' weights hold: from the first day's
    // weight to the last one up to today, none when no day holds one. Its
    // end summary claims the same.
    void eachPlanShowsItsMethodAndItsWeights_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::newRow("演示用户") << "演示用户";
        QTest::newRow("小满") << "小满";
        QTest::newRow("阿青") << "阿青";
    }
    void eachPlanShowsItsMethodAndItsWeights()
    {
        QFETCH(QString, nickname);
        const std::string ticket = logIn(nickname);
        QVERIFY(!ticket.empty());
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        int plans = 0;
        int weighed = 0;
        for (int page = 1; page <= 3; ++page)
            for (const QJsonValue &v :
                 m_server->send("GET", "/api/Mobile_UserFitnessWay?page=" + std::to_string(page), ticket)
                     .value("Content")
                     .toArray()) {
                const QJsonObject row = v.toObject();
                const QJsonObject plan = row.value("UserFitnessWay").toObject();
                const QString what = row.value("Title").toString() + " " + plan.value("StartDateTime").toString();
                ++plans;
                const QJsonObject method = m_server->send(
                    "GET", "/api/Mobile_FitnessWay?fitnesswayId=" + std::to_string(plan.value("FitnessWayId").toInt()),
                    ticket);
                if (method.value("Result").toBool()) {
                    QVERIFY2(row.value("Title") == method.value("Content").toObject().value("Title"), qPrintable(what));
                    QVERIFY2(row.value("Image") == method.value("Content").toObject().value("Image"), qPrintable(what));
                }
                QList<double> weights;
                for (const QJsonValue &d :
                     m_server
                         ->content("/api/Mobile_UserFitnessWay?startDatetime="
                                       + plan.value("StartDateTime").toString().left(10).toStdString()
                                       + "&endDatetime=" + plan.value("EndDateTime").toString().left(10).toStdString(),
                                   ticket)
                         .value("ExecuteTaskCounts")
                         .toArray())
                    if (!d.toObject().value("Weight").isNull()
                        && d.toObject().value("Datetime").toString().left(10) <= today)
                        weights << d.toObject().value("Weight").toDouble();
                const double loss = weights.isEmpty() ? 0.0 : std::round((weights.first() - weights.last()) * 10) / 10;
                QVERIFY2(plan.value("LossWeight").toDouble() == loss,
                         qPrintable(what
                                    + QStringLiteral(": claims %1, its days hold %2")
                                          .arg(plan.value("LossWeight").toDouble())
                                          .arg(loss)));
                weighed += weights.isEmpty() ? 0 : 1;
                const QJsonObject summary = m_server->content("/api/Mobile_UserFitnessWayComplete?userFitnessWayId="
                                                                  + std::to_string(plan.value("Id").toInt()),
                                                              ticket);
                QCOMPARE(summary.value("UserFitnessWay").toObject().value("LossWeight").toDouble(), loss);
            }
        QVERIFY(plans > 0);
        // Her history's plans are weighed: the demo world claims no loss
        // out of thin air, nor shows none where she lost.
        QCOMPARE(weighed, plans);
    }

    // The end screen reads the ended plan; its summary closes the plan, so
    // the next user state has none and the home is not taken over again.
    void theSummaryClosesTheEndedPlan()
    {
        const std::string ticket = logIn(QStringLiteral("阿青"));
        const int planId = UserState::initWithAttributes(m_server->content("/api/Mobile_ReadUserInfo", ticket))
                               .userFitnessWay()
                               .userFitnessWayId();
        const std::string query = "?userFitnessWayId=" + std::to_string(planId);
        const QJsonObject summary = m_server->content("/api/Mobile_UserFitnessWayComplete" + query, ticket);
        QCOMPARE(summary.value("UserFitnessWay").toObject().value("Id").toInt(), planId);
        QVERIFY(HomeFigures::readDay(summary.value("UserFitnessWay").toObject().value("EndDateTime").toString())
                < QDate::currentDate());

        const QJsonObject put = m_server->send("PUT", "/api/Mobile_UserFitnessWayComplete" + query, ticket,
                                               "Summary=" + encoded(QStringLiteral("下次一定坚持到底")));
        QCOMPARE(put.value("Result").toBool(), true);
        const UserState after = UserState::initWithAttributes(m_server->content("/api/Mobile_ReadUserInfo", ticket));
        QCOMPARE(int(HomeFigures::planStatus(&after, QDate::currentDate())), int(HomeFigures::PlanStatus::None));
        const QJsonObject listed = m_server->send("GET", "/api/Mobile_UserFitnessWay?page=1", ticket)
                                       .value("Content")
                                       .toArray()
                                       .first()
                                       .toObject()
                                       .value("UserFitnessWay")
                                       .toObject();
        QCOMPARE(listed.value("Id").toInt(), planId);
        QCOMPARE(listed.value("Summary").toString(), QString("下次一定坚持到底"));
        // Another user's plan standing is untouched.
        const UserState other = UserState::initWithAttributes(
            m_server->content("/api/Mobile_ReadUserInfo", logIn(QStringLiteral("小满"))));
        QCOMPARE(other.userFitnessWay().thisDay(), 3);
    }
};
ZELVARA_TEST(DemoPlanUsersTest)

#include "tst_DemoPlanUsers.moc"
