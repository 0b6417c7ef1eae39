// The day-by-day preview of a weight-loss method: which tasks it sets on
// each day of the plan, and its request.
#pragma once

#include "plans/DayTask.h"

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

class TaskPreview
{
public:
    static TaskPreview initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_TaskPreview" {"fitnesswayId"}: the preview, or the error.
    static void getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<TaskPreview> block);

    ZELVARA_PROPERTY(QString, title, setTitle)              // "Title": the method's title
    ZELVARA_PROPERTY(QString, image, setImage)              // "Image": the method's picture
    ZELVARA_PROPERTY(QList<DayTask>, dayTasks, setDayTasks) // "DayTasks", in the server's order
};
