/*
 * Builds the profile by reading its plain fields directly and leaving each nested object to the
 * record type that knows its keys.
 */
#include "app/records/UserInfo.h"

#include "app/util/Json.h"

UserInfo UserInfo::initWithAttributes(const QJsonObject &attributes)
{
    UserInfo r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setState(Json::intValue(attributes, QStringLiteral("State")));
    r.setBirthday(Json::stringValue(attributes, QStringLiteral("Birthday")));
    r.setArea1(Json::stringValue(attributes, QStringLiteral("Area1")));
    r.setArea2(Json::stringValue(attributes, QStringLiteral("Area2")));
    r.setJoinDatetime(Json::stringValue(attributes, QStringLiteral("JoinDatetime")));
    r.setUserBase(Json::record<UserBase>(attributes, QStringLiteral("UserBase")));
    // The keys of this and the next record lack the "User" prefix of their properties, so a key
    // cannot be derived from the property name.
    r.setUserDataCount(Json::record<UserDataCount>(attributes, QStringLiteral("DataCount")));
    r.setUserNewBodyParam(Json::record<UserNewBodyParam>(attributes, QStringLiteral("NewBodyParam")));
    r.setNoticeCount(Json::record<NoticeCount>(attributes, QStringLiteral("NoticeCount")));
    return r;
}
