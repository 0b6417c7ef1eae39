#include "app/records/QuanziReview.h"

#include "app/util/Json.h"

QuanziReview QuanziReview::initWithAttributes(const QJsonObject &attributes)
{
    QuanziReview r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setUserId(Json::intValue(attributes, QStringLiteral("UserId")));
    r.setWeiBoId(Json::intValue(attributes, QStringLiteral("WeiBoId")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    r.setContent(Json::stringValue(attributes, QStringLiteral("Content")));
    r.setFrom(Json::intValue(attributes, QStringLiteral("From")));
    r.setUserBase(Json::recordIfPresent<UserBase>(attributes, QStringLiteral("UserBase")));
    r.setUserDataCount(Json::recordIfPresent<UserDataCount>(attributes, QStringLiteral("DataCount")));
    r.setUserNewBodyParam(Json::recordIfPresent<UserNewBodyParam>(attributes, QStringLiteral("NewBodyParam")));
    return r;
}
