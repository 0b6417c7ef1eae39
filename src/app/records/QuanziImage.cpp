#include "app/records/QuanziImage.h"

#include "app/util/Json.h"

QuanziImage QuanziImage::initWithAttributes(const QJsonObject &attributes)
{
    QuanziImage r;
    // Ids may arrive as fractional numbers; they are truncated through a
    // double, which keeps every id exact (a 32-bit float would not above 2^24).
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setUserId(Json::intValue(attributes, QStringLiteral("UserId")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    r.setSmallImage(Json::stringValue(attributes, QStringLiteral("SmallImage")));
    r.setBigImage(Json::stringValue(attributes, QStringLiteral("BigImage")));
    r.setBelongId(Json::intValue(attributes, QStringLiteral("BelongId")));
    r.setType(Json::intValue(attributes, QStringLiteral("Type")));
    return r;
}
