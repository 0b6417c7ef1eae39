/*
 * Reads one user's execution of a task from JSON. The nested "UserBase" object becomes a record of
 * its own, so a list can show the user without another request.
 */
#include "plans/ExecuteTask.h"

#include "plans/PlanJson.h"

ExecuteTask ExecuteTask::initWithAttributes(const QJsonObject &attributes)
{
    ExecuteTask r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setUserId(Json::intValue(attributes, QStringLiteral("UserId")));
    r.setTaskId(Json::intValue(attributes, QStringLiteral("TaskId")));
    r.setDatetime(PlanJson::text(attributes, QStringLiteral("Datetime")));
    r.setRank(Json::intValue(attributes, QStringLiteral("Rank")));
    r.setUserBase(Json::record<UserBase>(attributes, QStringLiteral("UserBase")));
    return r;
}
