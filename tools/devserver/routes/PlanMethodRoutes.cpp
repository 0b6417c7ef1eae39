// The method catalogue's routes: the three reads of "/api/Mobile_FitnessWay"
// (the groups, a category's methods, one method), the start of a plan, and
// the user's own tasks, which this run remembers so that the next user state
// carries their reminders and the task list shows them.
#include "DevServer.h"
#include "RequestTape.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

const char kMethods[] = "Mobile_FitnessWayMethods.json";
// The catalogue of tasks; its "OwnTasks" are the accounts' own tasks at the start.
const char kTasks[] = "Mobile_Task.json";
// Own tasks get ids far above the catalogue's.
constexpr int kFirstOwnTaskId = 90001;
const QStringList kWeekdays{"周日", "周一", "周二", "周三", "周四", "周五", "周六"};

int positive(const DevRequest &r, const QString &key)
{
    bool ok = false;
    const int n = r.value(key).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// The weekday text holds only weekday names, each once.
bool validWeeks(const QString &weeks)
{
    if (weeks.isEmpty())
        return true;
    const QStringList names = weeks.split(QLatin1Char(','));
    for (const QString &name : names)
        if (!kWeekdays.contains(name) || names.count(name) > 1)
            return false;
    return true;
}

// An own task as the book keeps it, whether the editor wrote it or the
// fixtures gave it: the routes find, change and delete both alike.
QJsonObject ownTask(int id, int userId, int category, const QJsonObject &fields, const QJsonObject &clock)
{
    return {
        {"Id", id},
        {"UserId", userId},
        {"CategoryId", category},
        {"Title", fields.value("Title").toString()},
        {"Summary", fields.value("Summary").toString()},
        {"Content", fields.value("Content").toString()},
        {"Image", QJsonValue::Null},
        {"IsDefine", true},
        {"SelectedTask", true},
        {"VideoCount", 0},
        {"TaskType", 1},
        {"Clock", clock},
    };
}

} // namespace

struct DevServer::OwnTaskBook
{
    QMap<int, QJsonObject> tasks; // by id, each with its "UserId"
    int nextId = kFirstOwnTaskId;
};

std::shared_ptr<DevServer::OwnTaskBook> DevServer::copyOf(const std::shared_ptr<OwnTaskBook> &book)
{
    return book ? std::make_shared<OwnTaskBook>(*book) : nullptr;
}

DevServer::OwnTaskBook &DevServer::ownTaskBook()
{
    if (ownTasks_)
        return *ownTasks_;
    ownTasks_ = std::make_shared<OwnTaskBook>();
    // The accounts' own tasks of the fixtures start the book.
    QString error;
    const int category = ownTaskCategory();
    for (const QJsonValue &v :
         fixture(QString::fromLatin1(kTasks), &error).value("Content").toObject().value("OwnTasks").toArray()) {
        const QJsonObject task = v.toObject();
        const int id = task.value("Id").toInt();
        if (id > 0 && id < kFirstOwnTaskId && !ownTasks_->tasks.contains(id))
            ownTasks_->tasks.insert(
                id, ownTask(id, task.value("UserId").toInt(), category, task, task.value("Clock").toObject()));
    }
    return *ownTasks_;
}

int DevServer::ownTaskCategory() const
{
    QString error;
    for (const QJsonValue &c : fixture(QStringLiteral("Mobile_TaskCategory.json"), &error)
                                   .value("Content")
                                   .toObject()
                                   .value("TaskCategories")
                                   .toArray())
        if (c.toObject().value("IsDefine").toBool())
            return c.toObject().value("Id").toInt();
    return 0;
}

QList<DevServer::Route> DevServer::planMethodRoutes()
{
    // Before the plans' table: these reads answer more forms of the same paths.
    return {
        {"GET", "/api/Mobile_FitnessWay", "Mobile_FitnessWay.json", &DevServer::methodRead, Route::Ticket},
        {"POST", "/api/Mobile_UserFitnessWay", nullptr, &DevServer::planStart, Route::Ticket},
        {"GET", "/api/Mobile_Task", "Mobile_Task.json", &DevServer::taskReadWithOwn, Route::Ticket},
        {"POST", "/api/Mobile_DefineTask", nullptr, &DevServer::ownTaskWrite, Route::Ticket},
        {"PUT", "/api/Mobile_DefineTask", nullptr, &DevServer::ownTaskWrite, Route::Ticket},
        {"DELETE", "/api/Mobile_DefineTask", nullptr, &DevServer::ownTaskDelete, Route::Ticket},
    };
}

// No parameters: the groups; {"fitnessWayCategoryId"}: a category's methods;
// {"fitnesswayId"}: one method.
DevReply DevServer::methodRead(const DevRequest &r, const QJsonObject &groups)
{
    if (!r.has("fitnessWayCategoryId") && !r.has("fitnesswayId"))
        return DevReply::json(groups);
    QString error;
    const QJsonObject methods = fixture(QString::fromLatin1(kMethods), &error);
    if (!error.isEmpty())
        return DevReply::refuse(error, 0, 500);
    // Each method previews the days every plan has (the task preview's).
    const QJsonArray preview = planSchedule(false);
    QJsonArray all;
    for (const QJsonValue &m : methods.value("Content").toObject().value("FitnessWaies").toArray()) {
        QJsonObject method = m.toObject();
        method["PreviewTasks"] = preview;
        all.append(method);
    }
    if (r.has("fitnesswayId")) {
        const int id = positive(r, "fitnesswayId");
        for (const QJsonValue &m : all)
            if (m.toObject().value("Id").toInt() == id)
                return DevReply::ok(m);
        return DevReply::refuse(QStringLiteral("没有这个减肥方法。"));
    }
    const int category = positive(r, "fitnessWayCategoryId");
    QJsonArray out;
    for (const QJsonValue &m : all)
        if (m.toObject().value("CategoryId").toInt() == category)
            out.append(m);
    return DevReply::ok(QJsonObject{{"FitnessWaies", out}});
}

QJsonObject DevServer::methodOf(int methodId) const
{
    QString error;
    for (const QJsonValue &m :
         fixture(QString::fromLatin1(kMethods), &error).value("Content").toObject().value("FitnessWaies").toArray())
        if (methodId && m.toObject().value("Id").toInt() == methodId)
            return m.toObject();
    return {};
}

// The started plan becomes the user's plan for the run: the user state,
// the home, the day's tasks and the history read it from now on, and the
// account's own plan fixtures (the plan it had) give way.
DevReply DevServer::planStart(const DevRequest &r, const QJsonObject &)
{
    const QString addDays = r.value("addDays");
    const int methodId = positive(r, "fitnesswayId");
    if (!methodId || (addDays != QLatin1String("0") && addDays != QLatin1String("1")))
        return DevReply::refuse(QStringLiteral("请选择减肥方法和开始日期。"));
    QString error;
    const QJsonObject methods = fixture(QString::fromLatin1(kMethods), &error);
    if (!error.isEmpty())
        return DevReply::refuse(error, 0, 500);
    QJsonObject method;
    for (const QJsonValue &m : methods.value("Content").toObject().value("FitnessWaies").toArray())
        if (m.toObject().value("Id").toInt() == methodId)
            method = m.toObject();
    if (method.isEmpty())
        return DevReply::refuse(QStringLiteral("没有这个减肥方法。"));

    const int days = std::max(1, method.value("Time").toInt());
    const QDate start = RequestTape::today().addDays(addDays.toInt());
    const QString title = method.value("Title").toString();
    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);
    a->startedPlan = QJsonObject{
        {"UserFitnessWayId", nextPlanId_++},
        {"FitnessWayId", methodId},
        {"FitnessWayTitle", title},
        {"FitnessWayStartDatetime", start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00")},
        {"FitnessWayEndDatetime",
         start.addDays(days - 1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00")},
        {"IsComplete", false},
        {"Days", days},
        {"ThisDay", addDays == QLatin1String("0") ? 1 : 0},
        {"LossWeight", 0},
        {"Image", method.value("Image")},
        {"Topic", title},
    };
    a->planStartWeight = accountFigures(*a).weight;
    a->planFixtures.clear();
    a->ranks.clear();
    a->goodsReady.clear();
    return DevReply::ok();
}

// Every task (no parameters) or a category's ({"taskcategoryId"}: own
// tasks are in the category of own tasks), or one task ({"taskId"}, own ones
// first); each with this run's switch and reminder.
DevReply DevServer::taskReadWithOwn(const DevRequest &r, const QJsonObject &fixture)
{
    const int taskId = positive(r, "taskId");
    const QJsonArray own = ownTaskList(r.userId);
    for (const QJsonValue &task : own)
        if (taskId && task.toObject().value("Id").toInt() == taskId)
            return DevReply::ok(
                QJsonObject{{"Task", withTaskChanges(r.userId, task.toObject())}, {"ExecuteTasks", QJsonArray()}});
    if (r.params.isEmpty() || r.has("taskcategoryId")) {
        const int category = positive(r, "taskcategoryId");
        QJsonArray all = catalogueTasks(fixture);
        for (const QJsonValue &task : own)
            all.append(task);
        const QSet<int> planTasks = planTaskIds(r.userId);
        const QHash<int, QJsonValue> clocks = taskClocks(r.userId);
        QJsonArray tasks;
        for (const QJsonValue &task : all)
            if (r.params.isEmpty() || task.toObject().value("CategoryId").toInt() == category)
                tasks.append(withTaskChanges(r.userId, task.toObject(), &planTasks, &clocks));
        return DevReply::ok(QJsonObject{{"Tasks", tasks}});
    }
    DevReply reply = taskRead(r, fixture);
    QJsonObject envelope = QJsonDocument::fromJson(reply.body).object();
    QJsonObject content = envelope.value("Content").toObject();
    if (envelope.value("Result").toBool() && content.contains("Task")) {
        content["Task"] = withTaskChanges(r.userId, content.value("Task").toObject());
        envelope["Content"] = content;
        reply = DevReply::json(envelope);
    }
    return reply;
}

DevReply DevServer::ownTaskWrite(const DevRequest &r, const QJsonObject &)
{
    const QString title = r.value("Title");
    const QString weeks = r.value("ClockWeeks");
    const QString enable = r.value("ClockEnable");
    const QJsonArray details = QJsonDocument::fromJson(r.value("ClockDetails").toUtf8()).array();
    if (title.isEmpty() || r.value("Summary").isEmpty() || r.value("Content").isEmpty())
        return DevReply::refuse(QStringLiteral("名称、描述和内容都不能为空。"));
    if ((enable != QLatin1String("true") && enable != QLatin1String("false")) || !validWeeks(weeks)
        || details.size() != 1)
        return DevReply::refuse(QStringLiteral("提醒设置不正确。"));

    const int ownCategory = ownTaskCategory();
    std::lock_guard<std::mutex> lock(mutex_);
    OwnTaskBook &book = ownTaskBook();
    int id = 0;
    if (r.method == "PUT") {
        id = positive(r, "defineTaskId");
        if (!book.tasks.contains(id) || book.tasks.value(id).value("UserId").toInt() != r.userId)
            return DevReply::refuse(QStringLiteral("没有这个任务。"));
    } else {
        id = book.nextId++;
    }
    book.tasks.insert(id, ownTask(id, r.userId, ownCategory,
                                  {{"Title", title}, {"Summary", r.value("Summary")}, {"Content", r.value("Content")}},
                                  {{"ClockEnable", enable == QLatin1String("true")},
                                   {"ClockNumber", 1},
                                   {"ClockWeeks", weeks},
                                   {"ClockDetails", r.value("ClockDetails")},
                                   {"StartDatetime", QJsonValue::Null}}));
    return DevReply::ok();
}

DevReply DevServer::ownTaskDelete(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    OwnTaskBook &book = ownTaskBook();
    const int id = positive(r, "defineTaskId");
    if (!book.tasks.contains(id) || book.tasks.value(id).value("UserId").toInt() != r.userId)
        return DevReply::refuse(QStringLiteral("没有这个任务。"));
    book.tasks.remove(id);
    return DevReply::ok();
}

QJsonArray DevServer::ownTaskList(int userId)
{
    std::lock_guard<std::mutex> lock(mutex_);
    QJsonArray tasks;
    for (const QJsonObject &task : ownTaskBook().tasks)
        if (task.value("UserId").toInt() == userId)
            tasks.append(task);
    return tasks;
}

bool DevServer::saveOwnTaskClock(int userId, int taskId, const QJsonObject &clock)
{
    OwnTaskBook &book = ownTaskBook();
    if (!book.tasks.contains(taskId) || book.tasks.value(taskId).value("UserId").toInt() != userId)
        return false;
    book.tasks[taskId]["Clock"] = clock;
    return true;
}
