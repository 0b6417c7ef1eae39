/*
 * Maps the JSON for a thread's subject onto the record that the first row and the title block draw
 * from. Values are fetched by key through the Json helpers, and the finished record is returned by
 * value.
 */
#include "forum/BBSDetailSubject.h"

#include "app/util/Json.h"

// BBSDetail already goes through a "BBSSubject" key to get here, so from the page down a title
// lies under BBSSubject, then BBSSubject again, then Title. Passing the inner object instead would
// miss both its fields and the author.
BBSDetailSubject BBSDetailSubject::initWithAttributes(const QJsonObject &outer)
{
    // The subject's own fields sit in an inner object of the same name; only
    // the author is read from the outer one.
    const QJsonObject a = Json::objectValue(outer, QStringLiteral("BBSSubject"));
    BBSDetailSubject r;
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    r.setBbsCategoryId(Json::intValue(a, QStringLiteral("BBSCategoryId")));
    r.setTitle(Json::stringValue(a, QStringLiteral("Title")));
    r.setContent(Json::stringValue(a, QStringLiteral("Content")));
    r.setTuiJian(Json::boolValue(a, QStringLiteral("Tuijian")));
    r.setHuo(Json::boolValue(a, QStringLiteral("Huo")));
    r.setJingHua(Json::boolValue(a, QStringLiteral("JingHua")));
    r.setZhiDing(Json::boolValue(a, QStringLiteral("ZhiDing")));
    r.setChaKan(Json::intValue(a, QStringLiteral("ChaKan")));
    r.setHuiFu(Json::intValue(a, QStringLiteral("HuiFu")));
    r.setUserId(Json::intValue(a, QStringLiteral("UserId")));
    r.setDatetime(Json::stringValue(a, QStringLiteral("Datetime")));
    r.setLastUserId(Json::intValue(a, QStringLiteral("LastUserId")));
    r.setLastUsername(Json::stringValue(a, QStringLiteral("LastUsername")));
    r.setLastDatetime(Json::stringValue(a, QStringLiteral("LastDatetime")));
    // Read as a boolean but kept as an int, so the record holds 1 for true and 0 otherwise.
    r.setOnline(Json::boolValue(a, QStringLiteral("Online")) ? 1 : 0);
    r.setFrom(Json::intValue(a, QStringLiteral("From")));
    r.setImages(Json::list<QuanziImage>(a, QStringLiteral("Images")));
    r.setUserBase(Json::record<UserBase>(outer, QStringLiteral("UserBase")));
    return r;
}
