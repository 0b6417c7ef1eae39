/*
 * Builds plan-history records from the server's JSON and sends the requests that list and delete
 * them. Both requests go to one path, and the HTTP verb tells them apart. The fields lie on two
 * levels: title and picture come from the entry itself, the dates, ids and results from the object
 * nested in it.
 */
#include "plans/Period.h"

#include "plans/PlanJson.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_UserFitnessWay");

} // namespace

Period Period::initWithAttributes(const QJsonObject &attributes)
{
    Period r;
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    const QJsonObject way = Json::objectValue(attributes, QStringLiteral("UserFitnessWay"));
    r.setStartDateTime(PlanJson::text(way, QStringLiteral("StartDateTime")));
    r.setEndDateTime(PlanJson::text(way, QStringLiteral("EndDateTime")));
    r.setFitnessWayId(Json::intValue(way, QStringLiteral("FitnessWayId")));
    r.setUserId(Json::intValue(way, QStringLiteral("UserId")));
    r.setIsComplete(Json::boolValue(way, QStringLiteral("IsComplete")));
    r.setLossWeight(Json::floatValue(way, QStringLiteral("LossWeight")));
    r.setDays(Json::intValue(way, QStringLiteral("Days")));
    r.setSummary(PlanJson::text(way, QStringLiteral("Summary")));
    // Taken from the nested object, not from the entry: a delete has to name the run, and
    // FitnessWayId is a separate field.
    r.setThisId(Json::intValue(way, QStringLiteral("Id")));
    return r;
}

void Period::getListWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ListBlock<Period> block)
{
    ApiRequest::sendList<Period>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block));
}

void Period::deleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kPath, parameters, context, std::move(block));
}
