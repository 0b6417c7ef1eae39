/*
 * Fills a version record from one JSON object, key by key.
 */
#include "app/records/AppVersion.h"

#include "app/util/Json.h"

AppVersion AppVersion::initWithAttributes(const QJsonObject &attributes)
{
    AppVersion r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setVersion(Json::stringValue(attributes, QStringLiteral("Version")));
    r.setUrl(Json::stringValue(attributes, QStringLiteral("Url")));
    r.setInformation(Json::stringValue(attributes, QStringLiteral("Information")));
    r.setTypes(Json::intValue(attributes, QStringLiteral("Types")));
    // Kept as the text that came; nothing here parses it, so a reader that needs a date must
    // convert it.
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    return r;
}
