/*
 * Turns a closed plan's reply into a record and sends the two requests about it. The record draws
 * on two levels of the reply: title and result counts from the top, dates and weight from the
 * nested "UserFitnessWay" object. Reading and writing share pathFor(), so both name the plan in
 * the same way.
 */
#include "plans/UserFitnessWayComplete.h"

#include "plans/PlanJson.h"

namespace {

QString pathFor(int userFitnessWayId)
{
    // The id is part of the path itself, so 12 ends it in "?userFitnessWayId=12" whatever else a
    // request carries.
    return QStringLiteral("/api/Mobile_UserFitnessWayComplete?userFitnessWayId=%1").arg(userFitnessWayId);
}

} // namespace

UserFitnessWayComplete UserFitnessWayComplete::initWithAttributes(const QJsonObject &attributes)
{
    UserFitnessWayComplete r;
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    const QJsonObject way = Json::objectValue(attributes, QStringLiteral("UserFitnessWay"));
    r.setStartDateTime(PlanJson::text(way, QStringLiteral("StartDateTime")));
    r.setEndDateTime(PlanJson::text(way, QStringLiteral("EndDateTime")));
    r.setLossWeight(Json::floatValue(way, QStringLiteral("LossWeight")));
    r.setGood(Json::intValue(attributes, QStringLiteral("Good")));
    r.setNormal(Json::intValue(attributes, QStringLiteral("Normal")));
    r.setBad(Json::intValue(attributes, QStringLiteral("Bad")));
    return r;
}

void UserFitnessWayComplete::getWithUserFitnessWayId(int userFitnessWayId, QObject *context,
                                                     ApiRequest::RecordBlock<UserFitnessWayComplete> block)
{
    ApiRequest::sendRecord<UserFitnessWayComplete>(ApiRequest::Method::Get, pathFor(userFitnessWayId),
                                                   {{QStringLiteral("userFitnessWayId"), userFitnessWayId}}, context,
                                                   std::move(block));
}

void UserFitnessWayComplete::putSummary(int userFitnessWayId, const QString &summary, QObject *context,
                                        ApiRequest::ErrorBlock block)
{
    // The map holds the note alone; the plan it belongs to is known only from the id in the path.
    ApiRequest::sendChange(ApiRequest::Method::Put, pathFor(userFitnessWayId), {{QStringLiteral("Summary"), summary}},
                           context, std::move(block));
}
