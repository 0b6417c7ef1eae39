// The plans' routes: the home's figures, the task library (categories, tasks, one task with its
// executions, the switch and the reminder save), the method categories, a
// method's preview, the history of plans with a plan's days and one past
// day, the deletion of a plan and the plan end summary. The plan world of a
// run lives here too: a started plan, the tasks' switches and reminders and
// the day results are kept per account, and the user state, the home, the
// day's tasks and the history all read them.
#include "DevServer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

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
        {"GET", "/api/Mobile_Home", "Mobile_Home.json", &DevServer::homeRead, Route::Ticket},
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
    QJsonObject started;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        summaries = accountById(r.userId)->planSummaries;
        started = accountById(r.userId)->startedPlan;
    }
    QJsonArray mine;
    if (!started.isEmpty()) {
        const int id = started.value("UserFitnessWayId").toInt();
        mine.append(
            QJsonObject{{"Title", started.value("FitnessWayTitle")},
                        {"Image", started.value("Image")},
                        {"UserFitnessWay", QJsonObject{{"Id", id},
                                                       {"FitnessWayId", started.value("FitnessWayId")},
                                                       {"UserId", r.userId},
                                                       {"StartDateTime", started.value("FitnessWayStartDatetime")},
                                                       {"EndDateTime", started.value("FitnessWayEndDatetime")},
                                                       {"IsComplete", false},
                                                       {"LossWeight", 0},
                                                       {"Days", started.value("Days")},
                                                       {"Summary", summaries.value(id)}}}});
    }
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

// The switch ("SelectedTask" in the query) or the reminder (in the body),
// kept for the run.
DevReply DevServer::taskChange(const DevRequest &r, const QJsonObject &)
{
    const int taskId = positive(r, "taskId");
    if (!taskId)
        return DevReply::refuse(QStringLiteral("没有这个任务。"));
    const bool selected = r.value("SelectedTask") == "true" || r.value("SelectedTask") == "false";
    const bool clock = r.has("ClockEnable") && r.has("ClockWeeks") && r.has("ClockDetails");
    if (!selected && !clock)
        return unsupported(r);
    const QJsonDocument details = QJsonDocument::fromJson(r.value("ClockDetails").toUtf8());
    if (clock && (!details.isArray() || details.array().isEmpty()))
        return DevReply::refuse(QStringLiteral("提醒设置不正确。"));
    std::lock_guard<std::mutex> lock(mutex_);
    QJsonObject &change = accountById(r.userId)->taskChanges[taskId];
    if (selected)
        change["SelectedTask"] = r.value("SelectedTask") == "true";
    if (clock)
        change["Clock"] = QJsonObject{{"ClockEnable", r.value("ClockEnable") == "true"},
                                      {"ClockNumber", int(details.array().size())},
                                      {"ClockWeeks", r.value("ClockWeeks")},
                                      {"ClockDetails", r.value("ClockDetails")},
                                      {"StartDatetime", QJsonValue::Null}};
    return DevReply::ok();
}

// ---- The plan world ---------------------------------------------------------

QJsonObject DevServer::withTaskChanges(int userId, QJsonObject task)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const QJsonObject change = accountById(userId)->taskChanges.value(task.value("Id").toInt());
    for (auto it = change.begin(); it != change.end(); ++it)
        task[it.key()] = it.value();
    return task;
}

bool DevServer::hasRunningPlan(int userId)
{
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(userId);
    }
    if (!a.startedPlan.isEmpty())
        return !a.planSummaries.contains(a.startedPlan.value("UserFitnessWayId").toInt());
    QString error;
    const int planId = fixture(a.stateFixture, &error)
                           .value("Content")
                           .toObject()
                           .value("UserFitnessWay")
                           .toObject()
                           .value("UserFitnessWayId")
                           .toInt();
    return planId != 0 && !a.planSummaries.contains(planId);
}

void DevServer::applyPlanWorld(int userId, QJsonObject &content)
{
    QJsonObject started;
    QMap<int, QJsonObject> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started = accountById(userId)->startedPlan;
        changes = accountById(userId)->taskChanges;
    }
    QString error;
    const QJsonArray catalogue
        = fixture(QStringLiteral("Mobile_Task.json"), &error).value("Content").toObject().value("Tasks").toArray();
    QJsonArray clocks = content.value("Clocks").toArray();
    if (!started.isEmpty()) {
        // A plan of this run: the reminders of the tasks it has switched on.
        content["UserFitnessWay"] = started;
        clocks = QJsonArray();
        for (const QJsonValue &task : catalogue) {
            const QJsonObject t = withTaskChanges(userId, task.toObject());
            if (t.value("SelectedTask").toBool() && !t.value("IsDefine").toBool() && t.value("Clock").isObject())
                clocks.append(t.value("Clock"));
        }
    } else {
        // The fixture's reminders, each saved one in place of the one it was.
        for (const QJsonValue &task : catalogue) {
            const QJsonObject before = task.toObject();
            if (!changes.contains(before.value("Id").toInt()))
                continue;
            const QString old = before.value("Clock").toObject().value("ClockDetails").toString();
            for (qsizetype i = clocks.size() - 1; i >= 0; --i)
                if (!old.isEmpty() && clocks.at(i).toObject().value("ClockDetails").toString() == old)
                    clocks.removeAt(i);
            const QJsonObject after = withTaskChanges(userId, before);
            if (after.value("SelectedTask").toBool() && after.value("Clock").isObject())
                clocks.append(after.value("Clock"));
        }
    }
    for (const QJsonValue &task : ownTaskList(userId)) {
        const QJsonObject t = withTaskChanges(userId, task.toObject());
        if (t.value("SelectedTask").toBool())
            clocks.append(t.value("Clock"));
    }
    content["Clocks"] = clocks;
}

QJsonObject DevServer::dayTasks(int userId, const QString &date, const QJsonObject &fixtureContent)
{
    bool fresh = false;
    QMap<int, int> ranks;
    QMap<int, QJsonObject> changes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const Account *a = accountById(userId);
        fresh = !a->startedPlan.isEmpty();
        ranks = a->ranks.value(date);
        changes = a->taskChanges;
    }
    // A task as the day lists it, with this run's reminder and result.
    auto dayForm = [&](const QJsonObject &task) {
        QJsonObject t{{"Id", task.value("Id")},
                      {"Image", task.value("Image")},
                      {"Title", task.value("Title")},
                      {"Summary", task.value("Summary")},
                      {"Rank", task.value("Rank").toInt()},
                      {"Clock", task.value("Clock")},
                      {"TaskType", QString::number(std::max(1, task.value("TaskType").toInt()))},
                      {"VideoCount", task.value("VideoCount").toInt()}};
        if (fresh)
            t["Rank"] = 0;
        const QJsonObject change = changes.value(task.value("Id").toInt());
        if (change.contains("Clock"))
            t["Clock"] = change.value("Clock");
        if (ranks.contains(task.value("Id").toInt()))
            t["Rank"] = ranks.value(task.value("Id").toInt());
        return t;
    };
    static const QStringList groups{QStringLiteral("ImportantTask"), QStringLiteral("RepeatTask"),
                                    QStringLiteral("DefineTask")};
    QJsonObject content = fixtureContent;
    QSet<int> listed;
    for (const QString &group : groups) {
        QJsonArray out;
        for (const QJsonValue &v : fixtureContent.value(group).toArray()) {
            const QJsonObject task = v.toObject();
            const int id = task.value("Id").toInt();
            // The fixture's own tasks belong to the plan the account had.
            if ((fresh && group == groups.last()) || changes.value(id).value("SelectedTask") == QJsonValue(false))
                continue;
            out.append(dayForm(task));
            listed.insert(id);
        }
        content[group] = out;
    }
    // Tasks switched on in this run, then own tasks.
    QString error;
    QJsonArray repeat = content.value(groups.at(1)).toArray();
    for (const QJsonValue &v :
         fixture(QStringLiteral("Mobile_Task.json"), &error).value("Content").toObject().value("Tasks").toArray()) {
        const QJsonObject task = v.toObject();
        const int id = task.value("Id").toInt();
        if (!listed.contains(id) && !task.value("IsDefine").toBool()
            && changes.value(id).value("SelectedTask") == QJsonValue(true)) {
            repeat.append(dayForm(task));
            listed.insert(id);
        }
    }
    content[groups.at(1)] = repeat;
    QJsonArray own = content.value(groups.last()).toArray();
    for (const QJsonValue &v : ownTaskList(userId)) {
        const QJsonObject task = withTaskChanges(userId, v.toObject());
        if (!listed.contains(task.value("Id").toInt()) && task.value("SelectedTask").toBool())
            own.append(dayForm(task));
    }
    content[groups.last()] = own;
    return content;
}

// The home's figures from what the run knows: today's tasks and results and
// the diary's day; without a running plan there are no tasks to count.
DevReply DevServer::homeRead(const DevRequest &r, const QJsonObject &fixture)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QJsonObject content = fixture.value("Content").toObject();
    QString error;
    if (hasRunningPlan(r.userId)) {
        const QJsonObject day = dayTasks(
            r.userId, today,
            userFixture(r.userId, QStringLiteral("Mobile_TodayTask.json"), &error).value("Content").toObject());
        int all = 0, done = 0;
        for (const QString &group :
             {QStringLiteral("ImportantTask"), QStringLiteral("RepeatTask"), QStringLiteral("DefineTask")})
            for (const QJsonValue &task : day.value(group).toArray()) {
                ++all;
                done += task.toObject().value("Rank").toInt() > 0 ? 1 : 0;
            }
        content["AllTaskCount"] = all;
        content["ExecutedTaskCount"] = done;
        std::lock_guard<std::mutex> lock(mutex_);
        const QJsonObject started = accountById(r.userId)->startedPlan;
        if (!started.isEmpty())
            content["Image"] = started.value("Image");
    } else {
        content["AllTaskCount"] = 0;
        content["ExecutedTaskCount"] = 0;
        content["Image"] = QJsonValue::Null;
        content["NextTask"] = QJsonValue::Null;
    }
    const QJsonObject diary = this->fixture(QStringLiteral("Mobile_Diary.json"), &error);
    if (!error.isEmpty())
        return DevReply::refuse(error, 0, 500);
    std::lock_guard<std::mutex> lock(mutex_);
    const QJsonObject record = diaryDayContent(r.userId, today, diary, bodyFigures(r.userId, diary)).value("CalRecord").toObject();
    content["FoodHeat"] = record.value("AllShowFoodHeat");
    content["SportHeat"] = record.value("SportHeat");
    return DevReply::ok(content);
}
