// The requests on the tasks of the current plan day: the day's tasks in
// their three groups, and the result the user gives one of them.
#pragma once

#include "plans/TaskState.h"

#include "app/server/ApiRequest.h"

class TodayTask
{
public:
    // GET "/api/Mobile_TodayTask" {"datetime": "yyyy-MM-dd"}: the arrays
    // "ImportantTask", "RepeatTask" and "DefineTask", each in reply order; a
    // missing or null group is empty.
    static void getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<TaskState::DayGroups> block);
    // PUT "/api/Mobile_TodayTask?taskId=%ld&datetime=%@" with {"Rank": 1..3};
    // "taskId" and "datetime" of the parameters go into the path.
    static void putWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);

    // The reply key of a group: "ImportantTask", "RepeatTask", "DefineTask".
    static QString groupKey(TaskState::Group group);
};
