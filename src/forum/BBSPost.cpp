/*
 * Turns one JSON object into a post: plain fields go through typed Json readers, and photos,
 * author, counters and body figures are parsed as nested records.
 */
#include "forum/BBSPost.h"

#include "app/util/Json.h"

BBSPost BBSPost::initWithAttributes(const QJsonObject &a)
{
    BBSPost r;
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    r.setBbsSubjectId(Json::intValue(a, QStringLiteral("BBSSubjectId")));
    r.setContent(Json::stringValue(a, QStringLiteral("Content")));
    r.setUserId(Json::intValue(a, QStringLiteral("UserId")));
    // Kept as the text received; it has to be parsed before it can be shown as a time.
    r.setDatetime(Json::stringValue(a, QStringLiteral("Datetime")));
    r.setHtmlOn(Json::boolValue(a, QStringLiteral("HtmlOn")));
    r.setOnline(Json::boolValue(a, QStringLiteral("Online")));
    r.setFrom(Json::intValue(a, QStringLiteral("From")));
    r.setQuoteContent(Json::stringValue(a, QStringLiteral("QuoteContent")));
    r.setReviews(Json::intValue(a, QStringLiteral("Reviews")));
    r.setImages(Json::list<QuanziImage>(a, QStringLiteral("Images")));
    r.setUserBase(Json::record<UserBase>(a, QStringLiteral("UserBase")));
    // The key is "DataCount", without the "User" that the setter's name carries; the next key
    // differs in the same way.
    r.setUserDataCount(Json::record<UserDataCount>(a, QStringLiteral("DataCount")));
    r.setUserNewBodyParam(Json::record<UserNewBodyParam>(a, QStringLiteral("NewBodyParam")));
    return r;
}
