/*
 * Fills one floor's record from JSON, reading the post and its reviews as records of their own.
 */
#include "forum/BBSHuifu.h"

#include "app/util/Json.h"

BBSHuifu BBSHuifu::initWithAttributes(const QJsonObject &a)
{
    BBSHuifu r;
    r.setIsMore(Json::boolValue(a, QStringLiteral("IsMore")));
    r.setBbsReviews(Json::list<BBSReview>(a, QStringLiteral("BBSReviews")));
    r.setBbsPost(Json::record<BBSPost>(a, QStringLiteral("BBSPost")));
    return r;
}
