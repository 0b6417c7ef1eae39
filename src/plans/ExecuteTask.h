// One user's execution of a library task (who, when, with which result), as
// the task pages list them under the task.
#pragma once

#include "app/records/Property.h"
#include "app/records/UserBase.h"

#include <QJsonObject>

class ExecuteTask
{
public:
    static ExecuteTask initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)          // "Id"
    ZELVARA_PROPERTY(int, userId, setUserId)          // "UserId": the executing user
    ZELVARA_PROPERTY(int, taskId, setTaskId)          // "TaskId"
    ZELVARA_PROPERTY(QString, datetime, setDatetime)  // "Datetime": JSON date text, kept as sent
    ZELVARA_PROPERTY(int, rank, setRank)              // "Rank": 0 none, 1 bad, 2 normal, 3 perfect
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase) // "UserBase": name and avatar
};
