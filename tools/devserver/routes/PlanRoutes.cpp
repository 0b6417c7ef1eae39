// The plans' routes: the home's figures, the task library (categories, tasks, one task with its
// executions, the switch and the reminder save), the method categories, a
// method's preview, the history of plans with a plan's days and one past
// day, the deletion of a plan and the plan end summary. The plan world of a
// run lives here too: a started plan, the tasks' switches and reminders, the
// day results and the deleted plans are kept per account, and the user
// state, the home, the day's tasks and the history all read them. Each plan
// has one record of its days, which its day rows, its day pages and its end
// summary read alike; one schedule of tasks (the task preview's) sets every
// plan's days, so a method's preview, the task preview and a new plan's day
// agree.
#include "DevServer.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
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

QJsonArray tasksOfCategory(const QJsonArray &tasks, int categoryId)
{
    QJsonArray out;
    for (const QJsonValue &task : tasks)
        if (task.toObject().value("CategoryId").toInt() == categoryId)
            out.append(task);
    return out;
}

const QStringList kGroups{QStringLiteral("ImportantTask"), QStringLiteral("RepeatTask"), QStringLiteral("DefineTask")};

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// A reminder's times of day, "7:5" or "07:05"; unreadable ones left out.
QList<QTime> reminderTimes(const QJsonObject &clock)
{
    static const QRegularExpression time(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})\\s*$"));
    QList<QTime> times;
    const QJsonArray details = QJsonDocument::fromJson(clock.value("ClockDetails").toString().toUtf8()).array();
    for (const QJsonValue &d : details) {
        const QRegularExpressionMatch m = time.match(d.toObject().value("Time").toString());
        const QTime t = m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt()) : QTime();
        if (t.isValid())
            times.append(t);
    }
    std::sort(times.begin(), times.end());
    return times;
}

// A reminder rings on a day when it is switched on and names the day's weekday.
bool ringsOn(const QJsonObject &clock, const QDate &day)
{
    static const QStringList names{QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                                   QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                                   QStringLiteral("周日")};
    return clock.value("ClockEnable").toBool()
           && clock.value("ClockWeeks").toString().split(QLatin1Char(',')).contains(names.value(day.dayOfWeek() - 1));
}

// A made-up result of a task on a past day of a plan of the fixtures: the
// same for the same account, plan, day and task at every start (a hash of
// its own, not Qt's seeded one). Mostly done well, now and then not at all.
int madeUpRank(int userId, int planId, int day, int taskId)
{
    quint32 h = 2166136261u;
    for (const int value : {userId, planId, day, taskId})
        for (int shift = 0; shift < 32; shift += 8) {
            h ^= (quint32(value) >> shift) & 0xffu;
            h *= 16777619u;
        }
    const int roll = int(h % 20);
    return roll < 9 ? 3 : roll < 14 ? 2 : roll < 17 ? 1 : 0;
}

QDate dateOf(const QJsonValue &serverDate)
{
    return QDate::fromString(serverDate.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// The plan ("UserFitnessWay" of a history row) whose days hold `day`, the
// latest started when two do; empty when none.
QJsonObject planHolding(const QList<QJsonObject> &plans, const QDate &day)
{
    QJsonObject best;
    for (const QJsonObject &row : plans) {
        const QJsonObject plan = row.value("UserFitnessWay").toObject();
        if (dateOf(plan.value("StartDateTime")) <= day && day <= dateOf(plan.value("EndDateTime"))
            && (best.isEmpty() || dateOf(best.value("StartDateTime")) < dateOf(plan.value("StartDateTime"))))
            best = plan;
    }
    return best;
}

// A task as a day lists it; a task of her catalogue, an own one too, looks
// as the catalogue shows it, so one task has one picture everywhere.
QJsonObject taskInDayForm(const QJsonObject &task, const QJsonArray &catalogue)
{
    QJsonObject look = task;
    for (const QJsonValue &v : catalogue)
        if (v.toObject().value("Id") == task.value("Id"))
            look = v.toObject();
    return {{"Id", task.value("Id")},
            {"Image", look.value("Image")},
            {"Title", look.value("Title")},
            {"Summary", look.value("Summary")},
            {"Rank", task.value("Rank").toInt()},
            {"Clock", task.value("Clock")},
            {"TaskType", QString::number(std::max(1, task.value("TaskType").toInt()))},
            {"VideoCount", look.value("VideoCount").toInt()}};
}

// The counts of a day's results.
QJsonObject dayCounts(const QJsonObject &dayContent)
{
    int ranks[4] = {0, 0, 0, 0};
    for (const QString &group : kGroups)
        for (const QJsonValue &task : dayContent.value(group).toArray())
            ++ranks[std::clamp(task.toObject().value("Rank").toInt(), 0, 3)];
    const int done = ranks[1] + ranks[2] + ranks[3];
    return {
        {"Good", ranks[3]}, {"Normal", ranks[2]}, {"Bad", ranks[1]}, {"GoodPercent", done ? 100 * ranks[3] / done : 0}};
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
        {"GET", "/api/Mobile_TaskPreview", "Mobile_TaskPreview.json", &DevServer::taskPreview, Route::Ticket},
        {"GET", "/api/Mobile_UserFitnessWay", "Mobile_UserFitnessWay.json", &DevServer::planList, Route::Ticket},
        {"DELETE", "/api/Mobile_UserFitnessWay", nullptr, &DevServer::planDelete, Route::Ticket},
        {"GET", "/api/Mobile_UserFitnessWayComplete", nullptr, &DevServer::planComplete, Route::Ticket},
        {"PUT", "/api/Mobile_UserFitnessWayComplete", nullptr, &DevServer::planSummary, Route::Ticket},
    };
}

// One path, three reads told apart by their parameters: {"page"} the
// user's plans ten to a page, {"startDatetime", "endDatetime"} a plan's
// days, {"datetime"} one day's tasks.
DevReply DevServer::planList(const DevRequest &r, const QJsonObject &)
{
    if (r.has("startDatetime"))
        return planDayCounts(r);
    if (r.has("datetime"))
        return planDayRead(r);
    if (!r.has("page"))
        return unsupported(r);
    bool ok = false;
    const int page = std::max(1, r.value("page").toInt(&ok));
    if (!ok)
        return DevReply::refuse(QStringLiteral("页码不正确。"));
    Account account;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        account = *accountById(r.userId);
    }
    const QList<QJsonObject> mine = userPlans(account);
    QJsonArray items;
    for (qsizetype i = qsizetype(page - 1) * kPlansPerPage; i < mine.size() && items.size() < kPlansPerPage; ++i)
        items.append(mine.at(i));
    return DevReply::ok(items);
}

QList<QJsonObject> DevServer::userPlans(const Account &a) const
{
    QList<QJsonObject> mine;
    const QJsonObject &started = a.startedPlan;
    const int startedId = started.value("UserFitnessWayId").toInt();
    if (!started.isEmpty() && !a.deletedPlans.contains(startedId))
        mine.append(
            QJsonObject{{"Title", started.value("FitnessWayTitle")},
                        {"Image", started.value("Image")},
                        {"UserFitnessWay", QJsonObject{{"Id", startedId},
                                                       {"FitnessWayId", started.value("FitnessWayId")},
                                                       {"UserId", a.id},
                                                       {"StartDateTime", started.value("FitnessWayStartDatetime")},
                                                       {"EndDateTime", started.value("FitnessWayEndDatetime")},
                                                       {"IsComplete", false},
                                                       {"LossWeight", startedPlanLoss(a)},
                                                       {"Days", started.value("Days")},
                                                       {"Summary", a.planSummaries.value(startedId)}}}});
    QString error;
    for (const QJsonValue &item :
         fixture(QStringLiteral("Mobile_UserFitnessWay.json"), &error).value("Content").toArray()) {
        QJsonObject plan = item.toObject();
        QJsonObject run = plan.value("UserFitnessWay").toObject();
        const int id = run.value("Id").toInt();
        if (run.value("UserId").toInt() != a.id || a.deletedPlans.contains(id))
            continue;
        if (a.planSummaries.contains(id))
            run["Summary"] = a.planSummaries.value(id);
        // What she lost over it, by her weight history.
        run["LossWeight"] = planLoss(a, run.value("StartDateTime").toString(), run.value("EndDateTime").toString());
        plan["UserFitnessWay"] = run;
        // Its method's title and picture, where the catalogue still has it.
        if (const QJsonObject method = methodOf(run.value("FitnessWayId").toInt()); !method.isEmpty()) {
            plan["Title"] = method.value("Title");
            plan["Image"] = method.value("Image");
        }
        mine.append(plan);
    }
    return mine;
}

bool DevServer::planClosed(const Account &a, int planId)
{
    return a.planSummaries.contains(planId) || a.deletedPlans.contains(planId);
}

QJsonObject DevServer::planDay(const Account &a, const QJsonObject &plan, const QDate &day)
{
    const QDate today = QDate::currentDate();
    if (day >= today)
        return dayTasksOn(a.id, day);
    const int planId = plan.value("Id").toInt();
    // A plan of this run has only what she did; one of the fixtures ran
    // before the run, and its results are made up.
    const bool ofTheRun = planId == a.startedPlan.value("UserFitnessWayId").toInt();
    const int dayNumber = int(dateOf(plan.value("StartDateTime")).daysTo(day)) + 1;
    const QMap<int, int> given = a.ranks.value(dayText(day));
    QString error;
    const QJsonArray catalogue = catalogueTasks(fixture(QStringLiteral("Mobile_Task.json"), &error));
    // Each task in the group her day (else the shared day) puts it in, with
    // its reminder there.
    const QList<QJsonObject> daySamples{
        userFixture(a.id, QStringLiteral("Mobile_TodayTask.json"), &error).value("Content").toObject(),
        fixture(QStringLiteral("Mobile_TodayTask.json"), &error).value("Content").toObject()};
    const QHash<int, QJsonValue> clocks = taskClocks(a.id);
    QJsonObject content;
    for (const QString &group : kGroups)
        content[group] = QJsonArray();
    for (const int id : scheduledTasks(dayNumber)) {
        QString group = kGroups.at(1);
        QJsonObject task;
        for (const QJsonObject &sample : daySamples)
            for (const QString &g : kGroups)
                for (const QJsonValue &v : sample.value(g).toArray())
                    if (task.isEmpty() && v.toObject().value("Id").toInt() == id) {
                        group = g;
                        task = v.toObject();
                    }
        for (const QJsonValue &v : catalogue)
            if (task.isEmpty() && v.toObject().value("Id").toInt() == id)
                task = v.toObject();
        if (task.isEmpty())
            continue;
        QJsonObject t = taskInDayForm(task, catalogue);
        t["Clock"] = clocks.value(id, QJsonValue::Null);
        t["Rank"] = given.contains(id) ? given.value(id) : ofTheRun ? 0 : madeUpRank(a.id, planId, dayNumber, id);
        QJsonArray tasks = content.value(group).toArray();
        tasks.append(t);
        content[group] = tasks;
    }
    return content;
}

// The plan's days from start to end, each with the counts of its record
// (no results yet on a day to come) and the day's weight of her weight
// history, or null.
DevReply DevServer::planDayCounts(const DevRequest &r)
{
    const QDate start = QDate::fromString(r.value("startDatetime"), "yyyy-MM-dd");
    const QDate end = QDate::fromString(r.value("endDatetime"), "yyyy-MM-dd");
    if (!start.isValid() || !end.isValid())
        return DevReply::refuse(QStringLiteral("日期不正确。"));
    Account account;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        account = *accountById(r.userId);
    }
    const QMap<QString, double> weights = weightHistory(account);
    const QList<QJsonObject> plans = userPlans(account);
    // The app names the plan by its days: the plan with these, else the
    // plan of each day.
    QJsonObject named;
    for (const QJsonObject &row : plans) {
        const QJsonObject plan = row.value("UserFitnessWay").toObject();
        if (named.isEmpty() && dateOf(plan.value("StartDateTime")) == start && dateOf(plan.value("EndDateTime")) == end)
            named = plan;
    }
    const QDate today = QDate::currentDate();
    QJsonArray out;
    for (QDate d = start; d <= end && out.size() < kMaxDays; d = d.addDays(1)) {
        const QJsonObject plan = named.isEmpty() ? planHolding(plans, d) : named;
        QJsonObject day;
        if (d > today)
            day = dayCounts(QJsonObject());
        else if (!plan.isEmpty())
            day = dayCounts(planDay(account, plan, d));
        else
            day = dayCounts(d == today ? dayTasksOn(r.userId, d) : QJsonObject());
        day["Datetime"] = dayText(d) + "T00:00:00";
        day["Weight"] = weights.contains(dayText(d)) ? QJsonValue(weights.value(dayText(d))) : QJsonValue();
        out.append(day);
    }
    return DevReply::ok(QJsonObject{{"ExecuteTaskCounts", out}});
}

// One day of a plan's page: the day of the plan's record that holds it, so
// the page shows the results its row counts; a day of no plan of hers has
// no tasks before today, and her day's tasks from today on.
DevReply DevServer::planDayRead(const DevRequest &r)
{
    const QDate day = QDate::fromString(r.value("datetime").left(10), "yyyy-MM-dd");
    if (!day.isValid())
        return DevReply::refuse(QStringLiteral("日期不正确。"));
    Account account;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        account = *accountById(r.userId);
    }
    const QJsonObject plan = planHolding(userPlans(account), day);
    const QJsonObject tasks = !plan.isEmpty()               ? planDay(account, plan, day)
                              : day >= QDate::currentDate() ? dayTasksOn(r.userId, day)
                                                            : QJsonObject();
    QJsonObject content{{"ExecuteTaskCounts", QJsonArray()}};
    for (const QString &group : kGroups)
        content[group + QLatin1Char('s')] = tasks.value(group).toArray();
    return DevReply::ok(content);
}

QJsonObject DevServer::dayTasksOn(int userId, const QDate &day)
{
    QString error;
    return dayTasks(userId, dayText(day),
                    userFixture(userId, QStringLiteral("Mobile_TodayTask.json"), &error).value("Content").toObject());
}

// Deleting a plan takes it out of her history; a running plan deleted
// leaves her without a plan (the user state, the home and the day read it
// as closed).
DevReply DevServer::planDelete(const DevRequest &r, const QJsonObject &)
{
    const int planId = positive(r, "userFitnessWayId");
    Account account;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        account = *accountById(r.userId);
    }
    bool hers = false;
    for (const QJsonObject &row : userPlans(account))
        hers |= planId && row.value("UserFitnessWay").toObject().value("Id").toInt() == planId;
    if (!hers)
        return DevReply::refuse(QStringLiteral("没有这个计划。"));
    std::lock_guard<std::mutex> lock(mutex_);
    accountById(r.userId)->deletedPlans.insert(planId);
    return DevReply::ok();
}

// The end summary of one of her plans: its results added up over its
// record's days up to today, its loss as her history shows it.
DevReply DevServer::planComplete(const DevRequest &r, const QJsonObject &)
{
    const int planId = positive(r, "userFitnessWayId");
    Account account;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        account = *accountById(r.userId);
    }
    for (const QJsonObject &row : userPlans(account)) {
        const QJsonObject plan = row.value("UserFitnessWay").toObject();
        if (!planId || plan.value("Id").toInt() != planId)
            continue;
        int good = 0, normal = 0, bad = 0;
        const QDate last = std::min(dateOf(plan.value("EndDateTime")), QDate::currentDate());
        for (QDate d = dateOf(plan.value("StartDateTime")); d.isValid() && d <= last; d = d.addDays(1)) {
            const QJsonObject counts = dayCounts(planDay(account, plan, d));
            good += counts.value("Good").toInt();
            normal += counts.value("Normal").toInt();
            bad += counts.value("Bad").toInt();
        }
        return DevReply::ok(QJsonObject{{"Title", row.value("Title")},
                                        {"UserFitnessWay", QJsonObject{{"Id", planId},
                                                                       {"StartDateTime", plan.value("StartDateTime")},
                                                                       {"EndDateTime", plan.value("EndDateTime")},
                                                                       {"LossWeight", plan.value("LossWeight")}}},
                                        {"Good", good},
                                        {"Normal", normal},
                                        {"Bad", bad}});
    }
    return DevReply::refuse(QStringLiteral("没有这个计划。"));
}

// The schedule of every plan's days with the tasks as the catalogue shows
// them; the running plan's method gives the title and picture.
DevReply DevServer::taskPreview(const DevRequest &r, const QJsonObject &fixture)
{
    QJsonObject content = fixture.value("Content").toObject();
    QString error;
    const int methodId = positive(r, "fitnesswayId");
    for (const QJsonValue &m : this->fixture(QStringLiteral("Mobile_FitnessWayMethods.json"), &error)
                                   .value("Content")
                                   .toObject()
                                   .value("FitnessWaies")
                                   .toArray())
        if (methodId && m.toObject().value("Id").toInt() == methodId) {
            content["Title"] = m.toObject().value("Title");
            content["Image"] = m.toObject().value("Image");
        }
    content["DayTasks"] = planSchedule(true);
    return DevReply::ok(content);
}

QList<int> DevServer::scheduledTasks(int day) const
{
    QString error;
    QList<int> ids;
    for (const QJsonValue &d : fixture(QStringLiteral("Mobile_TaskPreview.json"), &error)
                                   .value("Content")
                                   .toObject()
                                   .value("DayTasks")
                                   .toArray())
        if (d.toObject().value("Day").toInt() <= day)
            for (const QJsonValue &t : d.toObject().value("Tasks").toArray())
                if (!ids.contains(t.toObject().value("Id").toInt()))
                    ids.append(t.toObject().value("Id").toInt());
    return ids;
}

QJsonArray DevServer::planSchedule(bool withIdsAndImages) const
{
    QString error;
    const QJsonArray catalogue = catalogueTasks(fixture(QStringLiteral("Mobile_Task.json"), &error));
    QJsonArray days;
    for (const QJsonValue &d : fixture(QStringLiteral("Mobile_TaskPreview.json"), &error)
                                   .value("Content")
                                   .toObject()
                                   .value("DayTasks")
                                   .toArray()) {
        QJsonArray tasks;
        for (const QJsonValue &t : d.toObject().value("Tasks").toArray())
            for (const QJsonValue &v : catalogue) {
                const QJsonObject task = v.toObject();
                if (task.value("Id") != t.toObject().value("Id") || task.value("IsDefine").toBool())
                    continue;
                QJsonObject shown{{"Title", task.value("Title")}, {"Summary", task.value("Summary")}};
                if (withIdsAndImages) {
                    shown["Id"] = task.value("Id");
                    shown["Image"] = task.value("Image");
                }
                tasks.append(shown);
            }
        days.append(QJsonObject{{"Day", d.toObject().value("Day")}, {"Tasks", tasks}});
    }
    return days;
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
    const QJsonArray catalogue = catalogueTasks(fixture);
    if (r.has("taskcategoryId"))
        return DevReply::ok(QJsonObject{{"Tasks", tasksOfCategory(catalogue, positive(r, "taskcategoryId"))}});
    const int taskId = positive(r, "taskId");
    if (!taskId)
        return unsupported(r);
    const QJsonObject content = fixture.value("Content").toObject();
    for (const QJsonValue &task : catalogue) {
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
    const QJsonObject saved{{"ClockEnable", r.value("ClockEnable") == "true"},
                            {"ClockNumber", int(details.array().size())},
                            {"ClockWeeks", r.value("ClockWeeks")},
                            {"ClockDetails", r.value("ClockDetails")},
                            {"StartDatetime", QJsonValue::Null}};
    std::lock_guard<std::mutex> lock(mutex_);
    // An own task keeps its reminder with it, where its editor saves it too.
    if (clock && !saveOwnTaskClock(r.userId, taskId, saved))
        accountById(r.userId)->taskChanges[taskId]["Clock"] = saved;
    if (selected)
        accountById(r.userId)->taskChanges[taskId]["SelectedTask"] = r.value("SelectedTask") == "true";
    return DevReply::ok();
}

// ---- The plan world ---------------------------------------------------------

QJsonArray DevServer::catalogueTasks(const QJsonObject &taskFixture)
{
    // Own tasks are the own-task book's, never the catalogue's.
    QJsonArray tasks;
    for (const QJsonValue &v : taskFixture.value("Content").toObject().value("Tasks").toArray())
        if (!v.toObject().value("IsDefine").toBool())
            tasks.append(v);
    return tasks;
}

QSet<int> DevServer::planTaskIds(int userId)
{
    QSet<int> ids;
    if (!hasRunningPlan(userId))
        return ids;
    const QJsonObject day = dayTasksOn(userId, QDate::currentDate());
    for (const QString &group : kGroups)
        for (const QJsonValue &task : day.value(group).toArray())
            ids.insert(task.toObject().value("Id").toInt());
    return ids;
}

QJsonObject DevServer::withTaskChanges(int userId, QJsonObject task, const QSet<int> *planTasks,
                                       const QHash<int, QJsonValue> *clocks)
{
    const int id = task.value("Id").toInt();
    // A catalogue task is switched on when it is on her plan's day; an own
    // task as she switched it.
    if (!task.value("IsDefine").toBool()) {
        task["SelectedTask"] = (planTasks ? *planTasks : planTaskIds(userId)).contains(id);
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        const QJsonValue switched = accountById(userId)->taskChanges.value(id).value("SelectedTask");
        if (switched.isBool())
            task["SelectedTask"] = switched;
    }
    // Her one reminder of it, under the one key: the app would take a
    // second one ("Clocks") over it.
    task["Clock"] = (clocks ? *clocks : taskClocks(userId)).value(id, QJsonValue::Null);
    task.remove("Clocks");
    return task;
}

QHash<int, QJsonValue> DevServer::taskClocks(int userId)
{
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(userId);
    }
    QString error;
    QHash<int, QJsonValue> clocks;
    const auto take = [&clocks](const QJsonObject &task) {
        clocks.insert(task.value("Id").toInt(), task.value("Clock").isObject() ? task.value("Clock") : QJsonValue());
    };
    // The method's reminder of each task, as the catalogue gives it.
    for (const QJsonValue &task : catalogueTasks(fixture(QStringLiteral("Mobile_Task.json"), &error)))
        take(task.toObject());
    // The plan of her fixtures: her day lists the reminders she set.
    const bool fixturePlan = a.startedPlan.isEmpty()
                             && fixture(a.stateFixture, &error)
                                        .value("Content")
                                        .toObject()
                                        .value("UserFitnessWay")
                                        .toObject()
                                        .value("UserFitnessWayId")
                                        .toInt()
                                    != 0;
    if (fixturePlan) {
        const QJsonObject day
            = userFixture(userId, QStringLiteral("Mobile_TodayTask.json"), &error).value("Content").toObject();
        for (const QString &group : kGroups)
            for (const QJsonValue &task : day.value(group).toArray())
                take(task.toObject());
    }
    // Her own tasks' and the ones saved in this run.
    for (const QJsonValue &task : ownTaskList(userId))
        take(task.toObject());
    for (auto it = a.taskChanges.cbegin(); it != a.taskChanges.cend(); ++it)
        if (it.value().contains("Clock"))
            clocks.insert(it.key(), it.value().value("Clock"));
    return clocks;
}

bool DevServer::hasRunningPlan(int userId)
{
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(userId);
    }
    if (!a.startedPlan.isEmpty())
        return !planClosed(a, a.startedPlan.value("UserFitnessWayId").toInt());
    QString error;
    const int planId = fixture(a.stateFixture, &error)
                           .value("Content")
                           .toObject()
                           .value("UserFitnessWay")
                           .toObject()
                           .value("UserFitnessWayId")
                           .toInt();
    return planId != 0 && !planClosed(a, planId);
}

void DevServer::applyPlanWorld(int userId, QJsonObject &content)
{
    QJsonObject started;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started = accountById(userId)->startedPlan;
    }
    if (!started.isEmpty())
        content["UserFitnessWay"] = started;
    // The phone's reminders are those of the tasks on her list today (her
    // plan's, her own), as the list shows them: one source, whatever route
    // saved them.
    QJsonArray clocks;
    const QJsonObject day = dayTasksOn(userId, QDate::currentDate());
    for (const QString &group : kGroups)
        for (const QJsonValue &task : day.value(group).toArray())
            if (task.toObject().value("Clock").isObject())
                clocks.append(task.toObject().value("Clock"));
    content["Clocks"] = clocks;
}

QJsonObject DevServer::dayTasks(int userId, const QString &date, const QJsonObject &fixtureContent)
{
    bool fresh = false;
    QDate startedOn;
    QMap<int, int> ranks;
    QMap<int, QJsonObject> changes;
    const QHash<int, QJsonValue> clocks = taskClocks(userId);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const Account *a = accountById(userId);
        fresh = !a->startedPlan.isEmpty();
        startedOn = dateOf(a->startedPlan.value("FitnessWayStartDatetime"));
        ranks = a->ranks.value(date);
        changes = a->taskChanges;
    }
    // Without a plan she has only her own tasks.
    const bool running = hasRunningPlan(userId);
    QString error;
    const QJsonArray catalogue = catalogueTasks(fixture(QStringLiteral("Mobile_Task.json"), &error));
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    // Nothing is done before its day.
    const bool toCome = day > QDate::currentDate();
    // A plan of this run holds the tasks its schedule has set by the day.
    const QList<int> scheduled = fresh ? scheduledTasks(int(startedOn.daysTo(day)) + 1) : QList<int>();
    // A task as the day lists it, with this run's reminder and result.
    auto dayForm = [&](const QJsonObject &task) {
        QJsonObject t = taskInDayForm(task, catalogue);
        if (fresh || toCome)
            t["Rank"] = 0;
        t["Clock"] = clocks.value(task.value("Id").toInt(), QJsonValue::Null);
        if (ranks.contains(task.value("Id").toInt()) && !toCome)
            t["Rank"] = ranks.value(task.value("Id").toInt());
        return t;
    };
    const QStringList &groups = kGroups;
    QJsonObject content = fixtureContent;
    QSet<int> listed;
    for (const QString &group : groups) {
        QJsonArray out;
        for (const QJsonValue &v : fixtureContent.value(group).toArray()) {
            const QJsonObject task = v.toObject();
            const int id = task.value("Id").toInt();
            // The fixture's own tasks belong to the plan the account had.
            if (!running || (fresh && (group == groups.last() || !scheduled.contains(id)))
                || changes.value(id).value("SelectedTask") == QJsonValue(false))
                continue;
            out.append(dayForm(task));
            listed.insert(id);
        }
        content[group] = out;
    }
    // Scheduled tasks the day's fixture lacks, tasks switched on in this
    // run, then own tasks.
    QJsonArray repeat = content.value(groups.at(1)).toArray();
    for (const QJsonValue &v : catalogue) {
        const QJsonObject task = v.toObject();
        const int id = task.value("Id").toInt();
        const QJsonValue switched = changes.value(id).value("SelectedTask");
        if (running && !listed.contains(id) && !task.value("IsDefine").toBool()
            && (switched == QJsonValue(true) || (scheduled.contains(id) && switched != QJsonValue(false)))) {
            repeat.append(dayForm(task));
            listed.insert(id);
        }
    }
    content[groups.at(1)] = repeat;
    QJsonArray own = content.value(groups.last()).toArray();
    for (const QJsonValue &v : ownTaskList(userId)) {
        const QJsonObject task = withTaskChanges(userId, v.toObject(), nullptr, &clocks);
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
        content["NextTask"] = nextTask(r.userId);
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
    const QJsonObject record
        = diaryDayContent(r.userId, today, diary, bodyFigures(r.userId, diary)).value("CalRecord").toObject();
    content["FoodHeat"] = record.value("AllShowFoodHeat");
    content["SportHeat"] = record.value("SportHeat");
    return DevReply::ok(content);
}

QJsonValue DevServer::nextTask(int userId)
{
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(userId);
    }
    QString error;
    const QJsonObject plan
        = a.startedPlan.isEmpty()
              ? fixture(a.stateFixture, &error).value("Content").toObject().value("UserFitnessWay").toObject()
              : a.startedPlan;
    const QDate start = QDate::fromString(plan.value("FitnessWayStartDatetime").toString().left(10), "yyyy-MM-dd");
    const QDate end = QDate::fromString(plan.value("FitnessWayEndDatetime").toString().left(10), "yyyy-MM-dd");
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    // A plan that has ended has no task to come.
    if (end.isValid() && end < today)
        return QJsonValue();
    // The earliest reminder of the day's tasks that rings on it after `from`
    // (a task already done has no reminder left).
    const auto earliest = [&](const QDate &day, const QTime &from) {
        QJsonObject best;
        QTime bestTime;
        const QJsonObject tasks = dayTasksOn(userId, day);
        for (const QString &group : kGroups)
            for (const QJsonValue &v : tasks.value(group).toArray()) {
                const QJsonObject task = v.toObject();
                const QJsonObject clock = task.value("Clock").toObject();
                if (task.value("Rank").toInt() != 0 || !ringsOn(clock, day))
                    continue;
                for (const QTime &t : reminderTimes(clock))
                    if (t >= from && (!bestTime.isValid() || t < bestTime)) {
                        bestTime = t;
                        best = task;
                    }
            }
        return best.isEmpty() ? QJsonValue()
                              : QJsonValue(QJsonObject{{"Hour", bestTime.hour()},
                                                       {"Minute", bestTime.minute()},
                                                       {"Title", best.value("Title")},
                                                       {"Image", best.value("Image")}});
    };
    // A plan that starts tomorrow has no task today; the last day has no tomorrow.
    const QTime minute(now.time().hour(), now.time().minute());
    const QJsonValue todays = start.isValid() && start > today ? QJsonValue() : earliest(today, minute);
    if (!todays.isNull() || (end.isValid() && end == today))
        return todays;
    return earliest(today.addDays(1), QTime(0, 0));
}
