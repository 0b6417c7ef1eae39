/*
 * Reads task categories from JSON and requests the list of them, with sendList taking the records
 * from the "TaskCategories" array of the reply.
 */
#include "plans/TaskCategory.h"

#include "plans/PlanJson.h"

TaskCategory TaskCategory::initWithAttributes(const QJsonObject &attributes)
{
    TaskCategory r;
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setSummary(PlanJson::text(attributes, QStringLiteral("Summary")));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    r.setSNum(Json::intValue(attributes, QStringLiteral("SNum")));
    // This id is what a later Task::getListWithParameters call needs as "taskcategoryId" to fetch
    // the category's tasks.
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setIsDefine(Json::boolValue(attributes, QStringLiteral("IsDefine")));
    return r;
}

void TaskCategory::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                         ApiRequest::ListBlock<TaskCategory> block)
{
    ApiRequest::sendList<TaskCategory>(ApiRequest::Method::Get, QStringLiteral("/api/Mobile_TaskCategory"), parameters,
                                       context, std::move(block), QStringLiteral("TaskCategories"));
}
