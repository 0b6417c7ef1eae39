/*
 * Parses reviews, and fetches or deletes them on the server. The fetch uses the plain send()
 * because one reply yields three results: the post, its reviews and its likes. Quanzi in turn
 * parses its own review list through this class, so the two types depend on each other and the
 * header only declares Quanzi.
 */
#include "app/records/QuanziReview.h"

#include "app/records/Quanzi.h"
#include "app/util/Json.h"

namespace {

const QString kReviewPath = QStringLiteral("/api/Mobile_WeiBoReview");

} // namespace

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

void QuanziReview::getListWithParameters(const QVariantMap &parameters, QObject *context, QuanziReviewPageBlock block)
{
    ApiRequest::send(ApiRequest::Method::Get, kReviewPath, parameters, context,
                     [block = std::move(block)](const QJsonValue &content, const net::Error &error) {
                         // Calling an empty std::function throws, so this check comes before both
                         // outcomes.
                         if (!block)
                             return;
                         if (error) {
                             // The post is null on this path; a receiver must check for that
                             // before using it.
                             block(nullptr, {}, {}, error);
                             return;
                         }
                         const QJsonObject object = Json::toObject(content);
                         const Quanzi post = Quanzi::initWithAttributes(object);
                         // The post is a local of this callback, so its pointer is valid only
                         // until the block returns; copy the post to keep it.
                         block(&post, Json::list<QuanziReview>(object, QStringLiteral("Reviews")),
                               Json::list<QuanziLike>(object, QStringLiteral("Likes")), net::Error());
                     });
}

void QuanziReview::deleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kReviewPath, parameters, context, std::move(block));
}

// The order travels as text, not as a bool. Note the lower-case b in "weiboId", unlike the
// "weiBoId" that Quanzi's builders use.
QVariantMap QuanziReview::listParameters(int page, int postId, bool isDesc)
{
    return {{QStringLiteral("page"), page},
            {QStringLiteral("weiboId"), postId},
            {QStringLiteral("isDesc"), isDesc ? QStringLiteral("True") : QStringLiteral("False")}};
}
