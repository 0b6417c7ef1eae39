/*
 * Reads the home figures and the task nested in them from the server's JSON, and sends the request
 * that asks for them. The keys are matched exactly, including their capitals.
 */
#include "plans/IndexInfo.h"

#include "plans/PlanJson.h"

NextTask NextTask::initWithAttributes(const QJsonObject &attributes)
{
    NextTask r;
    r.setHour(Json::intValue(attributes, QStringLiteral("Hour")));
    r.setMinute(Json::intValue(attributes, QStringLiteral("Minute")));
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    return r;
}

IndexInfo IndexInfo::initWithAttributes(const QJsonObject &attributes)
{
    IndexInfo r;
    r.setFoodHeat(Json::intValue(attributes, QStringLiteral("FoodHeat")));
    r.setSportHeat(Json::intValue(attributes, QStringLiteral("SportHeat")));
    r.setAllTaskCount(Json::intValue(attributes, QStringLiteral("AllTaskCount")));
    r.setExecutedTaskCount(Json::intValue(attributes, QStringLiteral("ExecutedTaskCount")));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    const QString next = QStringLiteral("NextTask");
    // Setting the field at all makes the optional hold a task. Without this test a null would
    // become an empty task, and the home would show a next-task row instead of judging by the
    // counts.
    if (!Json::isNull(attributes, next))
        r.setNextTask(NextTask::initWithAttributes(Json::objectValue(attributes, next)));
    return r;
}

void IndexInfo::getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<IndexInfo> block)
{
    // The block is moved into the request, so it must not be used here afterwards.
    ApiRequest::sendRecord<IndexInfo>(ApiRequest::Method::Get, QStringLiteral("/api/Mobile_Home"), parameters, context,
                                      std::move(block));
}
