// The plans' routes: the home's figures, the task library (categories, tasks, one task with its
// executions, the switch and the reminder save), the method categories, a
// method's preview, the history of plans with a plan's days and one past
// day, the deletion of a plan and the plan end summary. Changes are checked
// and accepted but not remembered: the next read shows the fixtures again.
#include "DevServer.h"

#include <QDate>
#include <QJsonArray>

#include <algorithm>

namespace {

// The real server's page length; the app sends only the page number.
constexpr int kPlansPerPage = 10;
// A plan's days are listed for at most this many days.
constexpr int kMaxDays = 120;

DevReply unsupported(const DevRequest &r)
{
    return DevReply::refuse(
        QStringLiteral("开发服务器还不支持这个请求：%1 %2").arg(QString::fromLatin1(r.method), r.path));
}

// A positive integer parameter, or 0.
int positive(const DevRequest &r, const QString &key)
{
    bool ok = false;
    const int n = r.value(key).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QJsonArray tasksOfCategory(const QJsonObject &fixture, int categoryId)
{
    QJsonArray out;
    for (const QJsonValue &task : fixture.value("Content").toObject().value("Tasks").toArray())
        if (task.toObject().value("CategoryId").toInt() == categoryId)
            out.append(task);
    return out;
}

// Made-up counts for each day from start to end (inclusive), the same for
// the same day whenever asked.
QJsonArray dayCounts(const QDate &start, const QDate &end)
{
    QJsonArray out;
    for (QDate d = start; d.isValid() && d <= end && out.size() < kMaxDays; d = d.addDays(1)) {
        const int seed = int(d.toJulianDay() % 7);
        const int good = 2 + seed % 3, normal = seed % 2, bad = seed == 5 ? 1 : 0;
        const QJsonValue weight = seed == 3 ? QJsonValue(QJsonValue::Null) : QJsonValue(58.4 - 0.1 * seed);
        out.append(QJsonObject{{"Datetime", d.toString("yyyy-MM-dd") + "T00:00:00"},
                               {"Weight", weight},
                               {"Good", good},
                               {"Normal", normal},
                               {"Bad", bad},
                               {"GoodPercent", 100 * good / (good + normal + bad)}});
    }
    return out;
}

DevReply planDays(const DevRequest &r)
{
    const QDate start = QDate::fromString(r.value("startDatetime"), "yyyy-MM-dd");
    const QDate end = QDate::fromString(r.value("endDatetime"), "yyyy-MM-dd");
    if (!start.isValid() || !end.isValid())
        return DevReply::refuse(QStringLiteral("日期不正确。"));
    return DevReply::ok(QJsonObject{{"ExecuteTaskCounts", dayCounts(start, end)}});
}

} // namespace

QList<DevServer::Route> DevServer::planRoutes()
{
    return {
        {"GET", "/api/Mobile_Home", "Mobile_Home.json", nullptr, Route::Ticket},
        {"GET", "/api/Mobile_TaskCategory", "Mobile_TaskCategory.json", nullptr, Route::Ticket},
        {"GET", "/api/Mobile_Task", "Mobile_Task.json", &DevServer::taskRead, Route::Ticket},
        {"PUT", "/api/Mobile_Task", nullptr, &DevServer::taskChange, Route::Ticket},
        {"GET", "/api/Mobile_FitnessWay", "Mobile_FitnessWay.json", nullptr, Route::Ticket},
        {"GET", "/api/Mobile_TaskPreview", "Mobile_TaskPreview.json", nullptr, Route::Ticket},
        {"GET", "/api/Mobile_UserFitnessWay", "Mobile_UserFitnessWay.json", &DevServer::planList, Route::Ticket},
        {"DELETE", "/api/Mobile_UserFitnessWay", nullptr, &DevServer::planDelete, Route::Ticket},
        {"GET", "/api/Mobile_UserFitnessWayComplete", "Mobile_UserFitnessWayComplete.json", nullptr, Route::Ticket},
        {"PUT", "/api/Mobile_UserFitnessWayComplete", nullptr, &DevServer::planSummary, Route::Ticket},
    };
}

// One path, three reads told apart by their parameters: {"page"} the
// user's plans ten to a page (the fixture holds every user's, newest first),
// {"startDatetime", "endDatetime"} a plan's days, {"datetime"} one day's tasks.
DevReply DevServer::planList(const DevRequest &r, const QJsonObject &fixture)
{
    if (r.has("startDatetime"))
        return planDays(r);
    if (r.has("datetime")) {
        QString error;
        const QJsonObject day = userFixture(r.userId, QStringLiteral("Mobile_UserFitnessWayDay.json"), &error);
        return error.isEmpty() ? DevReply::json(day) : DevReply::refuse(error, 0, 500);
    }
    if (!r.has("page"))
        return unsupported(r);
    bool ok = false;
    const int page = std::max(1, r.value("page").toInt(&ok));
    if (!ok)
        return DevReply::refuse(QStringLiteral("页码不正确。"));
    QMap<int, QString> summaries;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        summaries = accountById(r.userId)->planSummaries;
    }
    QJsonArray mine;
    for (const QJsonValue &item : fixture.value("Content").toArray()) {
        QJsonObject plan = item.toObject();
        QJsonObject run = plan.value("UserFitnessWay").toObject();
        if (run.value("UserId").toInt() != r.userId)
            continue;
        if (summaries.contains(run.value("Id").toInt())) {
            run["Summary"] = summaries.value(run.value("Id").toInt());
            plan["UserFitnessWay"] = run;
        }
        mine.append(plan);
    }
    QJsonArray items;
    for (qsizetype i = qsizetype(page - 1) * kPlansPerPage; i < mine.size() && items.size() < kPlansPerPage; ++i)
        items.append(mine.at(i));
    return DevReply::ok(items);
}

DevReply DevServer::planDelete(const DevRequest &r, const QJsonObject &)
{
    return positive(r, "userFitnessWayId") ? DevReply::ok() : DevReply::refuse(QStringLiteral("没有这个计划。"));
}

// The summary closes the plan for this run: the next user state has no plan
// (so an ended plan's end screen does not come back) and the history shows
// the summary.
DevReply DevServer::planSummary(const DevRequest &r, const QJsonObject &)
{
    const int planId = positive(r, "userFitnessWayId");
    if (!planId || !r.has("Summary"))
        return unsupported(r);
    std::lock_guard<std::mutex> lock(mutex_);
    accountById(r.userId)->planSummaries.insert(planId, r.value("Summary"));
    return DevReply::ok();
}

// {"taskcategoryId"}: the category's tasks; {"taskId"}: one task with the
// executions of it.
DevReply DevServer::taskRead(const DevRequest &r, const QJsonObject &fixture)
{
    if (r.has("taskcategoryId"))
        return DevReply::ok(QJsonObject{{"Tasks", tasksOfCategory(fixture, positive(r, "taskcategoryId"))}});
    const int taskId = positive(r, "taskId");
    if (!taskId)
        return unsupported(r);
    const QJsonObject content = fixture.value("Content").toObject();
    for (const QJsonValue &task : content.value("Tasks").toArray()) {
        if (task.toObject().value("Id").toInt() != taskId)
            continue;
        QJsonArray executions;
        for (const QJsonValue &e : content.value("ExecuteTasks").toArray()) {
            QJsonObject one = e.toObject();
            one.insert("TaskId", taskId);
            executions.append(one);
        }
        return DevReply::ok(QJsonObject{{"Task", task}, {"ExecuteTasks", executions}});
    }
    return DevReply::refuse(QStringLiteral("没有这个任务。"));
}

// The switch ("SelectedTask" in the query) or the reminder (in the body).
DevReply DevServer::taskChange(const DevRequest &r, const QJsonObject &)
{
    if (!positive(r, "taskId"))
        return DevReply::refuse(QStringLiteral("没有这个任务。"));
    const bool selected = r.value("SelectedTask") == "true" || r.value("SelectedTask") == "false";
    const bool clock = r.has("ClockEnable") && r.has("ClockWeeks") && r.has("ClockDetails");
    return selected || clock ? DevReply::ok() : unsupported(r);
}
