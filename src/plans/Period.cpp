#include "plans/Period.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_UserFitnessWay");

} // namespace

Period Period::initWithAttributes(const QJsonObject &attributes)
{
    Period r;
    r.setTitle(Json::stringValue(attributes, QStringLiteral("Title")));
    r.setImage(Json::stringValue(attributes, QStringLiteral("Image")));
    const QJsonObject way = Json::objectValue(attributes, QStringLiteral("UserFitnessWay"));
    r.setStartDateTime(Json::stringValue(way, QStringLiteral("StartDateTime")));
    r.setEndDateTime(Json::stringValue(way, QStringLiteral("EndDateTime")));
    r.setFitnessWayId(Json::intValue(way, QStringLiteral("FitnessWayId")));
    r.setUserId(Json::intValue(way, QStringLiteral("UserId")));
    r.setIsComplete(Json::boolValue(way, QStringLiteral("IsComplete")));
    r.setLossWeight(Json::floatValue(way, QStringLiteral("LossWeight")));
    r.setDays(Json::intValue(way, QStringLiteral("Days")));
    r.setSummary(Json::stringValue(way, QStringLiteral("Summary")));
    r.setThisId(Json::intValue(way, QStringLiteral("Id")));
    return r;
}

void Period::getListWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ListBlock<Period> block)
{
    ApiRequest::sendList<Period>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block));
}
