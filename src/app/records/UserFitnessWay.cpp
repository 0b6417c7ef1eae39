/*
 * Builds the record of the user's plan from one JSON object, leaving both dates as text.
 */
#include "app/records/UserFitnessWay.h"

#include "app/util/Json.h"

UserFitnessWay UserFitnessWay::initWithAttributes(const QJsonObject &attributes)
{
    UserFitnessWay r;
    r.setFitnessWayStartDatetime(Json::stringValue(attributes, QStringLiteral("FitnessWayStartDatetime")));
    r.setFitnessWayEndDatetime(Json::stringValue(attributes, QStringLiteral("FitnessWayEndDatetime")));
    r.setUserFitnessWayId(Json::intValue(attributes, QStringLiteral("UserFitnessWayId")));
    r.setFitnessWayId(Json::intValue(attributes, QStringLiteral("FitnessWayId")));
    r.setIsComplete(Json::boolValue(attributes, QStringLiteral("IsComplete")));
    r.setFitnessWayTitle(Json::stringValue(attributes, QStringLiteral("FitnessWayTitle")));
    r.setDays(Json::intValue(attributes, QStringLiteral("Days")));
    // With Days at 30, ThisDay runs from 1 to 30 during the plan; before the start it is 0 or
    // less, so check it before using it as an index.
    r.setThisDay(Json::intValue(attributes, QStringLiteral("ThisDay")));
    // UserNewBodyParam reads a key of the same name from another object; this one covers the plan
    // only.
    r.setLossWeight(Json::floatValue(attributes, QStringLiteral("LossWeight")));
    r.setImage(Json::stringValue(attributes, QStringLiteral("Image")));
    r.setTopic(Json::stringValue(attributes, QStringLiteral("Topic")));
    return r;
}
