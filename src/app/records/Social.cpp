#include "app/records/Social.h"

#include "app/util/Json.h"

Social Social::initWithAttributes(const QJsonObject &attributes)
{
    Social r;
    // A platform id sent as a number keeps its digits as text.
    r.setUsId(Json::stringValue(attributes, QStringLiteral("UsId")));
    r.setPlatformName(Json::stringValue(attributes, QStringLiteral("PlatformName")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    r.setFrom(Json::intValue(attributes, QStringLiteral("From")));
    r.setUserId(Json::intValue(attributes, QStringLiteral("UserId")));
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    return r;
}
