/*
 * Copies the public user fields from a JSON object into a record returned by value; nothing is
 * parsed further, so the VIP date stays text for its readers to interpret.
 */
#include "app/records/UserBase.h"

#include "app/util/Json.h"

UserBase UserBase::initWithAttributes(const QJsonObject &attributes)
{
    UserBase r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setUsername(Json::stringValue(attributes, QStringLiteral("Username")));
    r.setFace(Json::stringValue(attributes, QStringLiteral("Face")));
    r.setSFace(Json::stringValue(attributes, QStringLiteral("SFace")));
    r.setSex(Json::stringValue(attributes, QStringLiteral("Sex")));
    r.setVipDatetime(Json::stringValue(attributes, QStringLiteral("VipDatetime")));
    return r;
}
