// One task of the task library with the user's switch and reminder
// settings, and every request on the task resource: a category's tasks, one
// task with its executions, the switch and the reminder save.
#pragma once

#include "plans/ExecuteTask.h"

#include "app/records/Property.h"
#include "app/records/TaskClock.h"
#include "app/server/ApiRequest.h"

#include <optional>

class TaskDetail;

class Task
{
public:
    static Task initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_Task" {"taskcategoryId"}: a category's tasks
    // ("Content"."Tasks"). A transport failure gives an empty list.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<Task> block);
    // GET "/api/Mobile_Task" {"taskId"}: one task and its executions.
    static void getDetailWithTaskId(int taskId, QObject *context, ApiRequest::RecordBlock<TaskDetail> block);
    // PUT "/api/Mobile_Task?taskId=%ld&SelectedTask=true|false", no body.
    static void putSelectedTask(int taskId, bool selected, QObject *context, ApiRequest::ErrorBlock block);
    // PUT "/api/Mobile_Task?taskId=%ld" with the reminder: "ClockEnable"
    // ("true"/"false"), "ClockWeeks" and "ClockDetails" (JSON text), nothing else.
    static void putClock(int taskId, bool enable, const QString &weeks, const QString &details, QObject *context,
                         ApiRequest::ErrorBlock block);

    // No reminder settings read as switched off with no times.
    int clockNumber() const { return m_clock ? m_clock->clockNumber() : 0; }

    ZELVARA_PROPERTY(int, thisId, setThisId) // "Id": sent as "taskId"
    ZELVARA_PROPERTY(QString, image, setImage)
    ZELVARA_PROPERTY(QString, title, setTitle)
    ZELVARA_PROPERTY(QString, summary, setSummary)
    // "Clocks", else "Clock" (each only when present and not null); none when neither.
    ZELVARA_PROPERTY(std::optional<TaskClock>, clock, setClock)
    ZELVARA_PROPERTY(bool, selectedTask, setSelectedTask) // switched on by the user
    ZELVARA_PROPERTY(int, taskType, setTaskType)
    // The optional sections: none when the reply holds null (or no text).
    ZELVARA_PROPERTY(std::optional<QString>, highlights, setHighlights) // key points, plain text
    ZELVARA_PROPERTY(std::optional<QString>, content, setContent)       // details, HTML
    ZELVARA_PROPERTY(std::optional<QString>, video, setVideo)           // the video block, HTML
    ZELVARA_PROPERTY(int, joinPersonNumber, setJoinPersonNumber)
    ZELVARA_PROPERTY(int, exp, setExp)
    ZELVARA_PROPERTY(bool, isDefine, setIsDefine) // the user's own task
    ZELVARA_PROPERTY(int, videoCount, setVideoCount)
    ZELVARA_PROPERTY(std::optional<QString>, topic, setTopic)
};

// One task as its detail page reads it: the task and who carried it out.
class TaskDetail
{
public:
    static TaskDetail initWithAttributes(const QJsonObject &content);

    ZELVARA_PROPERTY(Task, task, setTask)                               // "Task"
    ZELVARA_PROPERTY(QList<ExecuteTask>, executeTasks, setExecuteTasks) // "ExecuteTasks", in reply order
};
