/*
 * Requests the preview of a method and reads it from JSON, with the days nested inside as DayTask
 * records.
 */
#include "plans/TaskPreview.h"

#include "plans/PlanJson.h"

TaskPreview TaskPreview::initWithAttributes(const QJsonObject &attributes)
{
    TaskPreview r;
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    // Each array entry becomes a DayTask; the list is kept as it comes, without sorting here.
    r.setDayTasks(Json::list<DayTask>(attributes, QStringLiteral("DayTasks")));
    return r;
}

void TaskPreview::getWithParameters(const QVariantMap &parameters, QObject *context,
                                    ApiRequest::RecordBlock<TaskPreview> block)
{
    ApiRequest::sendRecord<TaskPreview>(ApiRequest::Method::Get, QStringLiteral("/api/Mobile_TaskPreview"), parameters,
                                        context, std::move(block));
}
