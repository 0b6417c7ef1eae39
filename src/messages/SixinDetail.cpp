/*
 * Fills a message record from its JSON object and passes the two conversation requests on to
 * ApiRequest. Both go to the same path, so only the method tells them apart: Get reads a page,
 * Post sends a message. Results arrive through the caller's block.
 */
#include "messages/SixinDetail.h"

SixinDetail SixinDetail::initWithAttributes(const QJsonObject &attributes)
{
    SixinDetail r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setContent(Json::stringValue(attributes, QStringLiteral("Content")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    r.setSendUserId(Json::intValue(attributes, QStringLiteral("SendUserId")));
    r.setReceiveUserId(Json::intValue(attributes, QStringLiteral("ReceiveUserId")));
    r.setIsRead(Json::boolValue(attributes, QStringLiteral("IsRead")));
    r.setFrom(Json::intValue(attributes, QStringLiteral("From")));
    r.setSendUsername(Json::stringValue(attributes, QStringLiteral("SendUsername")));
    r.setSendUserSFace(Json::stringValue(attributes, QStringLiteral("SendUserSFace")));
    return r;
}

void SixinDetail::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                        ApiRequest::ListBlock<SixinDetail> block)
{
    // The last argument names the array that holds the messages within the reply's "Content".
    ApiRequest::sendList<SixinDetail>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block),
                                      QStringLiteral("PrivateMessagePosts"));
}

void SixinDetail::addWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    // The block receives no message record, so the caller has to build the sent bubble from its
    // own text.
    ApiRequest::sendChange(ApiRequest::Method::Post, kPath, parameters, context, std::move(block));
}
