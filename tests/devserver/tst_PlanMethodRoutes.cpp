// The devserver's method and own-task routes over HTTP: the three reads of
// the method catalogue, the start of a plan, and own tasks whose reminders
// the next user state carries until they are deleted.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

namespace {

// Percent-encoding the UTF-8 bytes also escapes "&", "=", "+" and ",", so neither Chinese text nor
// embedded JSON can break up the form it is placed in.
std::string encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text).toStdString();
}

// Builds the form for both creating and changing an own task. weeks is a comma-separated list of
// weekday names such as "周一,周三". Summary and content are fixed, and the fixture test below
// compares against that content.
std::string ownTaskForm(const QString &title, const QString &weeks, const QString &time)
{
    // ClockDetails travels as JSON text inside a form field: an array with one entry whose Content
    // repeats the task title.
    const QString details = QString::fromUtf8(
        QJsonDocument(QJsonArray{QJsonObject{{"Title", "时间"}, {"Time", time}, {"Content", title}}})
            .toJson(QJsonDocument::Compact));
    return "Title=" + encoded(title) + "&Summary=" + encoded("简介") + "&Content=" + encoded("内容")
           + "&ClockEnable=true&ClockWeeks=" + encoded(weeks) + "&ClockDetails=" + encoded(details);
}

// Despite the name, each entry is the whole ClockDetails text of a reminder and not a bare time,
// so callers search it with contains() instead of comparing for equality.
QStringList clockTimes(const QJsonObject &state)
{
    QStringList out;
    for (const QJsonValue &clock : state.value("Content").toObject().value("Clocks").toArray())
        out << clock.toObject().value("ClockDetails").toString();
    return out;
}

} // namespace

// One server serves all tests of this class, so tasks and plans made by one test are seen by those
// after it.
class PlanMethodRoutesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DevServerProcess> m_server;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<DevServerProcess>();
        QVERIFY(m_server->waitListening());
    }
    void cleanupTestCase() { m_server.reset(); }

    void catalogueAnswersItsThreeReads()
    {
        // The query alone selects the read: no parameter gives the groups, a category id gives its
        // methods, and a method id gives that method with its preview tasks.
        const QJsonObject groups = m_server->send("GET", "/api/Mobile_FitnessWay");
        QVERIFY(groups.value("Content").toObject().value("FitnessWayCategories").toArray().size() >= 2);
        const QJsonArray methods = m_server->send("GET", "/api/Mobile_FitnessWay?fitnessWayCategoryId=11")
                                       .value("Content")
                                       .toObject()
                                       .value("FitnessWaies")
                                       .toArray();
        QCOMPARE(methods.size(), 3);
        // The id for the single read comes from the list just fetched, which ties the two answers
        // together.
        const int id = methods.first().toObject().value("Id").toInt();
        const QJsonObject one = m_server->send("GET", "/api/Mobile_FitnessWay?fitnesswayId=" + std::to_string(id));
        QCOMPARE(one.value("Content").toObject().value("Id").toInt(), id);
        QVERIFY(!one.value("Content").toObject().value("PreviewTasks").toArray().isEmpty());
        QVERIFY(!m_server->send("GET", "/api/Mobile_FitnessWay?fitnesswayId=999999").value("Result").toBool());
    }

    void planStartChecksItsForm()
    {
        // Both forms name method 12 and differ only in addDays, where 1 is accepted and 2 refused.
        QVERIFY(
            m_server->send("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=1").value("Result").toBool());
        QVERIFY(!m_server->send("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=2")
                     .value("Result")
                     .toBool());
    }

    void ownTaskRemindersFollowTheUserState()
    {
        // Reminders may exist already, so the test compares with this starting count instead of a
        // fixed number.
        const int before = clockTimes(m_server->send("GET", "/api/Mobile_ReadUserInfo")).size();
        QVERIFY(m_server->send("POST", "/api/Mobile_DefineTask", ownTaskForm("拉伸", "周一,周三", "07:45"))
                    .value("Result")
                    .toBool());
        const QStringList clocks = clockTimes(m_server->send("GET", "/api/Mobile_ReadUserInfo"));
        QCOMPARE(clocks.size(), before + 1);
        // The newest reminder is expected at the end of the list, and it is still looked for there
        // after the change to 20:00.
        QVERIFY(clocks.last().contains("07:45"));

        const QJsonArray tasks
            = m_server->send("GET", "/api/Mobile_Task").value("Content").toObject().value("Tasks").toArray();
        // The new task is likewise taken from the end of the list, and IsDefine confirms it is an
        // own task before its id is used for changing and deleting.
        const QJsonObject own = tasks.last().toObject();
        QVERIFY(own.value("IsDefine").toBool());
        const std::string id = std::to_string(own.value("Id").toInt());
        QVERIFY(m_server->send("PUT", "/api/Mobile_DefineTask?defineTaskId=" + id, ownTaskForm("拉伸", "周六", "20:00"))
                    .value("Result")
                    .toBool());
        QVERIFY(clockTimes(m_server->send("GET", "/api/Mobile_ReadUserInfo")).last().contains("20:00"));
        // The same id works as defineTaskId when changing and as taskId when reading.
        QCOMPARE(m_server->send("GET", "/api/Mobile_Task?taskId=" + id)
                     .value("Content")
                     .toObject()
                     .value("Task")
                     .toObject()
                     .value("Title")
                     .toString(),
                 QString("拉伸"));

        QVERIFY(m_server->send("DELETE", "/api/Mobile_DefineTask?defineTaskId=" + id).value("Result").toBool());
        // Deleting the task must take its reminder along, which brings the count back to where it
        // began. A second deletion then finds nothing and is refused.
        QCOMPARE(clockTimes(m_server->send("GET", "/api/Mobile_ReadUserInfo")).size(), before);
        QVERIFY(!m_server->send("DELETE", "/api/Mobile_DefineTask?defineTaskId=" + id).value("Result").toBool());
        // A weekday text with an unknown name is refused.
        QVERIFY(!m_server->send("POST", "/api/Mobile_DefineTask", ownTaskForm("拉伸", "周八", "07:45"))
                     .value("Result")
                     .toBool());
    }
};

// An account's own task of the fixtures is hers as any she makes: the
// routes list it with its content, change it and delete it, and nobody else
// can. Each row has a world of its own.
class FixtureOwnTasksTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DevServerProcess> m_server;
    // The account that the helpers below act for. The test sets it from its data row before the
    // first request.
    std::string m_ticket;

    QJsonObject content(const char *method, const std::string &path, const std::string &form = {})
    {
        return m_server->send(method, path, form, m_ticket).value("Content").toObject();
    }
    // An empty ticket stands for m_ticket, so a request by another account has to name its ticket
    // explicitly. It returns only the reply's Result, which is false as well when the key is
    // missing.
    bool done(const char *method, const std::string &path, const std::string &form = {}, const std::string &ticket = {})
    {
        return m_server->send(method, path, form, ticket.empty() ? m_ticket : ticket).value("Result").toBool();
    }
    // Returns an empty object when the task is not in the list, which is how the test recognises a
    // deleted one.
    QJsonObject ownListed(int id)
    {
        for (const QJsonValue &v : content("GET", "/api/Mobile_Task?taskcategoryId=4").value("Tasks").toArray())
            if (v.toObject().value("Id").toInt() == id)
                return v.toObject();
        return {};
    }
    // The day is taken from the local clock at each call, and own tasks are read from the reply's
    // "DefineTask" array. As in ownListed, an empty object means not found.
    QJsonObject todayListed(int id)
    {
        const std::string day = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
        for (const QJsonValue &v :
             content("GET", "/api/Mobile_TodayTask?datetime=" + day).value("DefineTask").toArray())
            if (v.toObject().value("Id").toInt() == id)
                return v.toObject();
        return {};
    }

private slots:
    // init() runs before every data row, unlike initTestCase(), so each row starts a new server
    // and the deletion in one row cannot affect the next.
    void init()
    {
        m_server = std::make_unique<DevServerProcess>();
        QVERIFY(m_server->waitListening());
    }
    void cleanup() { m_server.reset(); }

    void herFixtureTaskIsFoundChangedAndDeleted_data()
    {
        // Each row pairs an account with the id of its own fixture task. Both tasks must have the
        // same title and reminder time, as the checks are shared.
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<int>("taskId");
        QTest::newRow("演示用户") << "demo-ticket-10086" << 401;
        QTest::newRow("小满") << "demo-ticket-10088" << 402;
    }
    void herFixtureTaskIsFoundChangedAndDeleted()
    {
        QFETCH(QString, ticket);
        QFETCH(int, taskId);
        // Must come before any call to content() or done(), which send this ticket by default.
        m_ticket = ticket.toStdString();
        const std::string id = std::to_string(taskId);

        // Listed under 自定义 and on her day, and her editor's read has what
        // the editor shows: name, summary, content and the one reminder time.
        QCOMPARE(ownListed(taskId).value("Title").toString(), QString("复查血脂"));
        QCOMPARE(todayListed(taskId).value("Title").toString(), QString("复查血脂"));
        const QJsonObject task = content("GET", "/api/Mobile_Task?taskId=" + id).value("Task").toObject();
        QVERIFY(task.value("IsDefine").toBool());
        QVERIFY(!task.value("Content").toString().isEmpty());
        // ClockDetails is a string that itself holds JSON, so it is parsed a second time. Text
        // that does not parse gives an empty array and fails the size check.
        const QJsonArray details
            = QJsonDocument::fromJson(task.value("Clock").toObject().value("ClockDetails").toString().toUtf8()).array();
        QCOMPARE(details.size(), 1);
        QCOMPARE(details.first().toObject().value("Time").toString(), QString("09:00"));

        // Nobody else finds it.
        QVERIFY(!done("DELETE", "/api/Mobile_DefineTask?defineTaskId=" + id, {}, "demo-ticket-10087"));
        QVERIFY(!done("PUT", "/api/Mobile_DefineTask?defineTaskId=" + id, ownTaskForm("别人的", "", "08:00"),
                      "demo-ticket-10087"));

        QVERIFY(done("PUT", "/api/Mobile_DefineTask?defineTaskId=" + id, ownTaskForm("复查血糖", "周二", "08:30")));
        QCOMPARE(ownListed(taskId).value("Title").toString(), QString("复查血糖"));
        // 内容 is the fixed content from ownTaskForm, so the change must have replaced the content
        // along with the title.
        QCOMPARE(content("GET", "/api/Mobile_Task?taskId=" + id).value("Task").toObject().value("Content").toString(),
                 QString("内容"));

        QVERIFY(done("DELETE", "/api/Mobile_DefineTask?defineTaskId=" + id));
        QVERIFY(ownListed(taskId).isEmpty());
        QVERIFY(todayListed(taskId).isEmpty());
        // With GET, done() serves to show that reading the deleted task is refused, not merely
        // answered with an empty one.
        QVERIFY(!done("GET", "/api/Mobile_Task?taskId=" + id));
        // Joining the reminders lets one search cover them all. 08:30 is the time set by the
        // change above, so it would still appear if the deletion left the reminder behind. The
        // empty string fills the form argument to reach the ticket.
        QVERIFY(!clockTimes(m_server->send("GET", "/api/Mobile_ReadUserInfo", std::string(), m_ticket))
                     .join(',')
                     .contains("08:30"));
        QVERIFY(!done("DELETE", "/api/Mobile_DefineTask?defineTaskId=" + id));
    }
};

ZELVARA_TEST(PlanMethodRoutesTest)
ZELVARA_TEST(FixtureOwnTasksTest)
#include "tst_PlanMethodRoutes.moc"
