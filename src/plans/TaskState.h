// One task on one day of the user's plan with the result she gave it, and
// the request for one past day's tasks in their three groups.
#pragma once

#include "app/records/Property.h"
#include "app/records/TaskClock.h"
#include "app/server/ApiRequest.h"

#include <array>
#include <optional>

class TaskState
{
public:
    // The groups of a day, in the order they are shown.
    enum Group { ImportantTasks, RepeatTasks, DefineTasks, GroupCount };
    using DayGroups = std::array<QList<TaskState>, GroupCount>;

    static TaskState initWithAttributes(const QJsonObject &attributes);
    // The reply key of a group ("ImportantTasks", "RepeatTasks", "DefineTasks").
    static QString groupKey(Group group);

    // GET "/api/Mobile_UserFitnessWay" {"datetime": "yyyy-MM-dd"}: one day's
    // tasks by group, in reply order; a missing or non-array group is empty.
    static void getDayWithDatetime(const QString &datetime, QObject *context, ApiRequest::RecordBlock<DayGroups> block);

    ZELVARA_PROPERTY(int, thisId, setThisId)       // "Id": the task, sent as "taskId"
    ZELVARA_PROPERTY(QString, image, setImage)     // "Image"
    ZELVARA_PROPERTY(QString, title, setTitle)     // "Title"
    ZELVARA_PROPERTY(QString, summary, setSummary) // "Summary"
    // "Clock": none when null; a missing key builds empty settings.
    ZELVARA_PROPERTY(std::optional<TaskClock>, clock, setClock)
    ZELVARA_PROPERTY(int, rank, setRank)             // "Rank": 0 not done, 1 bad, 2 normal, 3 perfect
    ZELVARA_PROPERTY(QString, taskType, setTaskType) // "TaskType"
    // The order within a group by the reminder: "00:00" for several times,
    // the one time "HH:mm", "23:59" for no settings; none when switched off.
    ZELVARA_PROPERTY(std::optional<QString>, paixuClockTime, setPaixuClockTime)
    ZELVARA_PROPERTY(int, videoCount, setVideoCount) // "VideoCount"

private:
    static std::optional<QString> sortKey(const std::optional<TaskClock> &clock);
};
