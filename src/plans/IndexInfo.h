// The home's figures that only the server computes: the day's calories in
// and out, the plan day's task counts, a picture and the next task due.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <optional>

// The next task that is due, at its time of day.
class NextTask
{
public:
    static NextTask initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, hour, setHour)       // "Hour", 0..23
    ZELVARA_PROPERTY(int, minute, setMinute)   // "Minute", 0..59
    ZELVARA_PROPERTY(QString, title, setTitle) // "Title"
    ZELVARA_PROPERTY(QString, image, setImage) // "Image", the task's picture
};

class IndexInfo
{
public:
    // A null "NextTask" gives none; a missing one an empty next task.
    static IndexInfo initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_Home" (the ticket alone names the user and the
    // server picks the day): the figures, or the error.
    static void getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<IndexInfo> block);

    ZELVARA_PROPERTY(int, foodHeat, setFoodHeat)                     // "FoodHeat", kcal eaten
    ZELVARA_PROPERTY(int, sportHeat, setSportHeat)                   // "SportHeat", kcal burnt
    ZELVARA_PROPERTY(int, allTaskCount, setAllTaskCount)             // "AllTaskCount"
    ZELVARA_PROPERTY(int, executedTaskCount, setExecutedTaskCount)   // "ExecutedTaskCount", with a result
    ZELVARA_PROPERTY(QString, image, setImage)                       // "Image", shown when no task is due
    ZELVARA_PROPERTY(std::optional<NextTask>, nextTask, setNextTask) // "NextTask"
};
