/*
 * Turns replies of the task resource into Task and TaskDetail records and sends its four requests,
 * all on kPath. The two reads go through sendList and sendRecord, the two changes through
 * sendChange; each passes on the caller's context and moves the block along. The changes name
 * their task in the query string, and the reads send their values as parameters.
 */
#include "plans/Task.h"

#include "plans/PlanJson.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_Task");

// A null counts like a missing key, so a null "Clocks" does not wipe out settings already read
// from "Clock". With neither key usable the result is empty.
std::optional<TaskClock> clockFrom(const QJsonObject &attributes)
{
    std::optional<TaskClock> clock;
    // Both keys may come; the later one, "Clocks", wins.
    for (const QString &key : {QStringLiteral("Clock"), QStringLiteral("Clocks")})
        if (Json::contains(attributes, key) && !Json::isNull(attributes, key))
            clock = Json::record<TaskClock>(attributes, key);
    return clock;
}

} // namespace

Task Task::initWithAttributes(const QJsonObject &attributes)
{
    Task r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setSummary(PlanJson::text(attributes, QStringLiteral("Summary")));
    r.setClock(clockFrom(attributes));
    r.setSelectedTask(Json::boolValue(attributes, QStringLiteral("SelectedTask")));
    // The type is read as a number here, whereas TaskState reads a key of the same name as text,
    // so the two values can't be compared directly.
    r.setTaskType(Json::intValue(attributes, QStringLiteral("TaskType")));
    r.setHighlights(PlanJson::optionalText(attributes, QStringLiteral("Highlights")));
    r.setContent(PlanJson::optionalText(attributes, QStringLiteral("Content")));
    r.setVideo(PlanJson::optionalText(attributes, QStringLiteral("Video")));
    r.setJoinPersonNumber(Json::intValue(attributes, QStringLiteral("JoinPersonNumber")));
    r.setExp(Json::intValue(attributes, QStringLiteral("Exp")));
    r.setIsDefine(Json::boolValue(attributes, QStringLiteral("IsDefine")));
    r.setVideoCount(Json::intValue(attributes, QStringLiteral("VideoCount")));
    r.setTopic(PlanJson::optionalText(attributes, QStringLiteral("Topic")));
    return r;
}

TaskDetail TaskDetail::initWithAttributes(const QJsonObject &content)
{
    TaskDetail r;
    // The executions lie beside the task in the reply, not inside it, so the two keys are read
    // separately from the same object.
    r.setTask(Json::record<Task>(content, QStringLiteral("Task")));
    r.setExecuteTasks(Json::list<ExecuteTask>(content, QStringLiteral("ExecuteTasks")));
    return r;
}

void Task::getListWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ListBlock<Task> block)
{
    ApiRequest::sendList<Task>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block),
                               QStringLiteral("Tasks"));
}

void Task::getDetailWithTaskId(int taskId, QObject *context, ApiRequest::RecordBlock<TaskDetail> block)
{
    // Uses the same path and method as the list request; only the parameter differs, "taskId" here
    // and "taskcategoryId" there.
    ApiRequest::sendRecord<TaskDetail>(ApiRequest::Method::Get, kPath, {{QStringLiteral("taskId"), taskId}}, context,
                                       std::move(block));
}

void Task::putSelectedTask(int taskId, bool selected, QObject *context, ApiRequest::ErrorBlock block)
{
    // Task 7 switched on gives "/api/Mobile_Task?taskId=7&SelectedTask=true". The arg() calls fill
    // the lowest placeholder left, so their order must follow the numbers.
    const QString path = QStringLiteral("%1?taskId=%2&SelectedTask=%3")
                             .arg(kPath)
                             .arg(taskId)
                             .arg(selected ? QStringLiteral("true") : QStringLiteral("false"));
    ApiRequest::sendChange(ApiRequest::Method::Put, path, {}, context, std::move(block));
}

void Task::putClock(int taskId, bool enable, const QString &weeks, const QString &details, QObject *context,
                    ApiRequest::ErrorBlock block)
{
    // The switch is sent as a word, not as a boolean. Weeks and details go out unchanged, so the
    // caller must pass finished JSON text.
    const QVariantMap parameters{
        {QStringLiteral("ClockEnable"), enable ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("ClockWeeks"), weeks},
        {QStringLiteral("ClockDetails"), details},
    };
    ApiRequest::sendChange(ApiRequest::Method::Put, QStringLiteral("%1?taskId=%2").arg(kPath).arg(taskId), parameters,
                           context, std::move(block));
}
