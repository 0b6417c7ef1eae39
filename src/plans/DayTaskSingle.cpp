/*
 * Copies one previewed task from JSON, reading the id as a number and the three texts through
 * PlanJson::text.
 */
#include "plans/DayTaskSingle.h"

#include "plans/PlanJson.h"

DayTaskSingle DayTaskSingle::initWithAttributes(const QJsonObject &attributes)
{
    DayTaskSingle r;
    r.setTaskId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setSummary(PlanJson::text(attributes, QStringLiteral("Summary")));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    return r;
}
