/*
 * Builds a section value from one JSON object, key by key; the author's UserBase comes from the
 * object nested under its own key, not from the flat fields.
 */
#include "messages/AtAndLikeSection.h"

#include "app/util/Json.h"

AtAndLikeSection AtAndLikeSection::initWithAttributes(const QJsonObject &attributes)
{
    AtAndLikeSection r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setContent(Json::stringValue(attributes, QStringLiteral("Content")));
    r.setUserId(Json::intValue(attributes, QStringLiteral("UserId")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    r.setUserBase(Json::record<UserBase>(attributes, QStringLiteral("UserBase")));
    return r;
}
