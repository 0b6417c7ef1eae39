/*
 * Reads the summary of another user's plan run from JSON. Both dates stay text as the server sent
 * them, so code that needs to compare or format them must parse them first.
 */
#include "plans/FindLastFitnessWay.h"

#include "plans/PlanJson.h"

FindLastFitnessWay FindLastFitnessWay::initWithAttributes(const QJsonObject &attributes)
{
    FindLastFitnessWay r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setLossWeight(Json::floatValue(attributes, QStringLiteral("LossWeight")));
    r.setStartDatetime(PlanJson::text(attributes, QStringLiteral("StartDatetime")));
    r.setEndDatetime(PlanJson::text(attributes, QStringLiteral("EndDatetime")));
    r.setThisDay(Json::intValue(attributes, QStringLiteral("ThisDay")));
    return r;
}
