/*
 * Reads a review from its JSON object field by field, with the author, counters and body figures
 * parsed as nested records.
 */
#include "forum/BBSReview.h"

#include "app/util/Json.h"

BBSReview BBSReview::initWithAttributes(const QJsonObject &a)
{
    BBSReview r;
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    r.setBbsPostId(Json::intValue(a, QStringLiteral("BBSPostId")));
    r.setContent(Json::stringValue(a, QStringLiteral("Content")));
    r.setUserId(Json::intValue(a, QStringLiteral("UserId")));
    r.setDatetime(Json::stringValue(a, QStringLiteral("Datetime")));
    r.setFrom(Json::intValue(a, QStringLiteral("From")));
    r.setUserBase(Json::record<UserBase>(a, QStringLiteral("UserBase")));
    // Stored under "DataCount" in the JSON, not under the property's own name; the key must stay
    // as it is.
    r.setUserDataCount(Json::record<UserDataCount>(a, QStringLiteral("DataCount")));
    r.setUserNewBodyParam(Json::record<UserNewBodyParam>(a, QStringLiteral("NewBodyParam")));
    return r;
}
