/*
 * Turns the server's conversation records into SixinList values and requests a page of them. The
 * request names the record type and the array to read, and initWithAttributes copies one JSON
 * object field by field.
 */
#include "messages/SixinList.h"

#include "messages/SixinDetail.h"

SixinList SixinList::initWithAttributes(const QJsonObject &attributes)
{
    SixinList r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setContent(Json::stringValue(attributes, QStringLiteral("Content")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    r.setMyUserId(Json::intValue(attributes, QStringLiteral("MyUserId")));
    r.setFriendUserId(Json::intValue(attributes, QStringLiteral("FriendUserId")));
    r.setLastSendUserId(Json::intValue(attributes, QStringLiteral("LastSendUserId")));
    r.setUnReadNumber(Json::intValue(attributes, QStringLiteral("UnReadNumber")));
    r.setFriendUsername(Json::stringValue(attributes, QStringLiteral("FriendUsername")));
    r.setFriendFace(Json::stringValue(attributes, QStringLiteral("FriendFace")));
    r.setFriendSFace(Json::stringValue(attributes, QStringLiteral("FriendSFace")));
    return r;
}

void SixinList::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<SixinList> block)
{
    // The path is borrowed from SixinDetail, so a change there moves this request too. The block
    // is moved into the call and must not be used after it.
    ApiRequest::sendList<SixinList>(ApiRequest::Method::Get, SixinDetail::kPath, parameters, context, std::move(block),
                                    QStringLiteral("PrivateMessageTopics"));
}
