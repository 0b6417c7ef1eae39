/*
 * Reads one like of a post from a JSON object.
 */
#include "app/records/QuanziLike.h"

#include "app/util/Json.h"

QuanziLike QuanziLike::initWithAttributes(const QJsonObject &attributes)
{
    QuanziLike r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setUserId(Json::intValue(attributes, QStringLiteral("UserId")));
    r.setWeiBoId(Json::intValue(attributes, QStringLiteral("WeiBoId")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    r.setFrom(Json::intValue(attributes, QStringLiteral("From")));
    // Stays empty when the key is missing, so test userBase() for a value before reading the user
    // who liked.
    r.setUserBase(Json::recordIfPresent<UserBase>(attributes, QStringLiteral("UserBase")));
    return r;
}
