#include "app/records/Quanzi.h"

#include "app/util/Json.h"

Quanzi Quanzi::initWithAttributes(const QJsonObject &attributes)
{
    const bool wrapped = attributes.contains(QStringLiteral("WeiBo"));
    const QJsonObject post = wrapped ? Json::objectValue(attributes, QStringLiteral("WeiBo")) : attributes;

    Quanzi r;
    r.setThisId(Json::intValue(post, QStringLiteral("Id")));
    r.setUserId(Json::intValue(post, QStringLiteral("UserId")));
    r.setContent(Json::stringValue(post, QStringLiteral("Content")));
    r.setLike(Json::intValue(post, QStringLiteral("Like")));
    r.setReviews(Json::intValue(post, QStringLiteral("Reviews")));
    r.setDatetime(Json::stringValue(post, QStringLiteral("Datetime")));
    r.setFrom(Json::intValue(post, QStringLiteral("From")));

    r.setIsFav(Json::boolValue(attributes, QStringLiteral("IsFav")));
    r.setIsLike(Json::boolValue(attributes, QStringLiteral("IsLike")));

    r.setUserBase(Json::record<UserBase>(post, QStringLiteral("UserBase")));
    r.setUserDataCount(Json::record<UserDataCount>(post, QStringLiteral("DataCount")));
    r.setUserNewBodyParam(Json::record<UserNewBodyParam>(post, QStringLiteral("NewBodyParam")));

    r.setImages(Json::list<QuanziImage>(post, QStringLiteral("Images")));
    r.setWeiboLikes(Json::list<QuanziLike>(attributes, QStringLiteral("Likes")));
    // In the flat form "Reviews" is the review count, never a list.
    if (wrapped)
        r.setWeiboReviews(Json::list<QuanziReview>(attributes, QStringLiteral("Reviews")));
    return r;
}
