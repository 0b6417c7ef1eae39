/*
 * Builds a circle post from JSON and sends the requests that list, delete, favourite and like
 * posts. Parsing first decides which of the two forms came, then takes the post's own fields from
 * the inner object and the user's flags and the likes from the outer one. The request methods only
 * choose a verb and a path; the caller's parameters, context and callback go on to ApiRequest
 * unchanged. The builders at the end make such parameter maps.
 */
#include "app/records/Quanzi.h"

#include "app/util/Json.h"

namespace {

const QString kPostPath = QStringLiteral("/api/Mobile_WeiBo");
// GET lists the favourites, POST adds one and DELETE removes one, all on this path.
const QString kFavPath = QStringLiteral("/api/Mobile_WeiBoFav");
const QString kLikePath = QStringLiteral("/api/Mobile_WeiBoLike");
const QString kTopicPath = QStringLiteral("/api/Mobile_WeiBoTopic");
// The post, favourite and topic lists share this key.
const QString kPostsKey = QStringLiteral("WeiBos");

} // namespace

Quanzi Quanzi::initWithAttributes(const QJsonObject &attributes)
{
    // The key's presence decides, not its value. {"WeiBo": {"Id": 7}, "IsFav": true} takes the id
    // from the inner object, while {"Id": 7} is itself the post.
    const bool wrapped = attributes.contains(QStringLiteral("WeiBo"));
    const QJsonObject post = wrapped ? Json::objectValue(attributes, QStringLiteral("WeiBo")) : attributes;

    Quanzi r;
    r.setThisId(Json::intValue(post, QStringLiteral("Id")));
    r.setUserId(Json::intValue(post, QStringLiteral("UserId")));
    r.setContent(Json::stringValue(post, QStringLiteral("Content")));
    r.setLike(Json::intValue(post, QStringLiteral("Like")));
    // Must come from the post: in the wrapped form the outer key of the same name holds the list
    // of reviews.
    r.setReviews(Json::intValue(post, QStringLiteral("Reviews")));
    r.setDatetime(Json::stringValue(post, QStringLiteral("Datetime")));
    r.setFrom(Json::intValue(post, QStringLiteral("From")));

    // In the flat form this is the same object as the post, so the flags are then looked up beside
    // its own fields.
    r.setIsFav(Json::boolValue(attributes, QStringLiteral("IsFav")));
    r.setIsLike(Json::boolValue(attributes, QStringLiteral("IsLike")));

    // These three are plain values, not optionals as in QuanziReview, so the record does not show
    // whether their keys came.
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

void Quanzi::quanziListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<Quanzi> block)
{
    ApiRequest::sendList<Quanzi>(ApiRequest::Method::Get, kPostPath, parameters, context, std::move(block), kPostsKey);
}

void Quanzi::quanziShoucangListWithParameters(const QVariantMap &parameters, QObject *context,
                                              ApiRequest::ListBlock<Quanzi> block)
{
    ApiRequest::sendList<Quanzi>(ApiRequest::Method::Get, kFavPath, parameters, context, std::move(block), kPostsKey);
}

void Quanzi::getListTopicWithParameters(const QVariantMap &parameters, QObject *context,
                                        ApiRequest::ListBlock<Quanzi> block)
{
    ApiRequest::sendList<Quanzi>(ApiRequest::Method::Get, kTopicPath, parameters, context, std::move(block), kPostsKey);
}

void Quanzi::quanziDeleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kPostPath, parameters, context, std::move(block));
}

void Quanzi::quanziShoucangWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Post, kFavPath, parameters, context, std::move(block));
}

void Quanzi::quanziDeleteShoucangWithParameters(const QVariantMap &parameters, QObject *context,
                                                ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kFavPath, parameters, context, std::move(block));
}

void Quanzi::quanziLikeWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Post, kLikePath, parameters, context, std::move(block));
}

void Quanzi::quanziDeleteLikeWithParameters(const QVariantMap &parameters, QObject *context,
                                            ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kLikePath, parameters, context, std::move(block));
}

QVariantMap Quanzi::parametersWithWeiBoId(int postId)
{
    return {{QStringLiteral("weiBoId"), postId}};
}

// Differs from parametersWithWeiBoId() only in the capital W. Map keys are case-sensitive, so the
// two maps are not interchangeable.
QVariantMap Quanzi::favouriteParametersWithId(int postId)
{
    return {{QStringLiteral("WeiBoId"), postId}};
}

// Post 7 gives {"weiBoId": 7, "From": 1}; the header documents the same pair for liking and for
// taking a like back.
QVariantMap Quanzi::likeParametersWithId(int postId)
{
    return {{QStringLiteral("weiBoId"), postId}, {QStringLiteral("From"), kFromThisClient}};
}
