/*
 * Turns one JSON day into a number and a list of DayTaskSingle records.
 */
#include "plans/DayTask.h"

#include "app/util/Json.h"

DayTask DayTask::initWithAttributes(const QJsonObject &attributes)
{
    DayTask r;
    r.setDay(Json::intValue(attributes, QStringLiteral("Day")));
    r.setTasks(Json::list<DayTaskSingle>(attributes, QStringLiteral("Tasks")));
    return r;
}
