/*
 * Reads the notices for mentions and likes, which share one record type and one reply shape and
 * differ in the path they come from. Each notice has plain fields at its top level and up to four
 * optional sections inside ContentJson, which part() extracts. A reply to a notice is posted to
 * the mentions path.
 */
#include "messages/AtAndLikeMessage.h"

namespace {

const QString kAtPath = QStringLiteral("/api/Mobile_AtMe");
const QString kLikePath = QStringLiteral("/api/Mobile_WeiBoLike");
const QString kItems = QStringLiteral("Notices");

// Only a part given as an object is there; a missing key or null is not.
std::optional<AtAndLikeSection> part(const QJsonObject &parts, const QString &key)
{
    // Tested before the record is read, so an absent section stays an empty optional and is not
    // mistaken for a section with blank fields.
    if (!Json::value(parts, key).isObject())
        return std::nullopt;
    return Json::record<AtAndLikeSection>(parts, key);
}

} // namespace

AtAndLikeMessage AtAndLikeMessage::initWithAttributes(const QJsonObject &attributes)
{
    AtAndLikeMessage r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setNoticeType(Json::intValue(attributes, QStringLiteral("NoticeType")));
    r.setIsRead(Json::boolValue(attributes, QStringLiteral("IsRead")));
    r.setIsReply(Json::boolValue(attributes, QStringLiteral("IsReply")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    // The sections are looked up in this nested object, not beside Id and IsRead. With Subject an
    // object and Quote null, subject is set and quote stays empty, so readers must check each one
    // before use.
    const QJsonObject parts = Json::objectValue(attributes, QStringLiteral("ContentJson"));
    r.setSubject(part(parts, QStringLiteral("Subject")));
    r.setPost(part(parts, QStringLiteral("Post")));
    r.setReview(part(parts, QStringLiteral("Review")));
    r.setQuote(part(parts, QStringLiteral("Quote")));
    return r;
}

void AtAndLikeMessage::getAtListWithParameters(const QVariantMap &parameters, QObject *context,
                                               ApiRequest::ListBlock<AtAndLikeMessage> block)
{
    ApiRequest::sendList<AtAndLikeMessage>(ApiRequest::Method::Get, kAtPath, parameters, context, std::move(block),
                                           kItems);
}

void AtAndLikeMessage::getLikeListWithParameters(const QVariantMap &parameters, QObject *context,
                                                 ApiRequest::ListBlock<AtAndLikeMessage> block)
{
    // Uses the same list key as the mentions call; only the path decides which notices arrive.
    ApiRequest::sendList<AtAndLikeMessage>(ApiRequest::Method::Get, kLikePath, parameters, context, std::move(block),
                                           kItems);
}

void AtAndLikeMessage::addReviewWithParameters(const QVariantMap &parameters, QObject *context,
                                               ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Post, kAtPath, parameters, context, std::move(block));
}
