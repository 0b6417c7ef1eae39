/*
 * Turns the server's JSON for a follow relation into a record, and sends the list, follow and
 * unfollow requests, which share one path and differ by HTTP method. isFollowedInReply and
 * stateInReply read the new state out of the content that addWithParameters hands to its block.
 */
#include "circles/FansAndFollow.h"

#include "app/util/Json.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_Fans");

} // namespace

FansAndFollow FansAndFollow::initWithAttributes(const QJsonObject &attributes)
{
    FansAndFollow r;
    r.setUserId(Json::intValue(attributes, QStringLiteral("UserId")));
    r.setArea1(Json::stringValue(attributes, QStringLiteral("Area1")));
    r.setArea2(Json::stringValue(attributes, QStringLiteral("Area2")));
    r.setState(Json::intValue(attributes, QStringLiteral("State")));
    r.setUserBase(Json::record<UserBase>(attributes, QStringLiteral("UserBase")));
    r.setUserDataCount(Json::record<UserDataCount>(attributes, QStringLiteral("DataCount")));
    return r;
}

void FansAndFollow::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                          ApiRequest::ListBlock<FansAndFollow> block)
{
    ApiRequest::sendList<FansAndFollow>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block),
                                        QStringLiteral("Users"));
}

void FansAndFollow::addWithParameters(const QVariantMap &parameters, QObject *context, FollowBlock block)
{
    ApiRequest::send(ApiRequest::Method::Post, kPath, parameters, context,
                     [block = std::move(block)](const QJsonValue &content, const net::Error &error) {
                         // A caller that doesn't need the reply may pass an empty block; invoking
                         // an empty std::function would throw.
                         if (block)
                             block(Json::toObject(content), error);
                     });
}

void FansAndFollow::deleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kPath, parameters, context, std::move(block));
}

QVariantMap FansAndFollow::parametersWithFriendUserId(int userId)
{
    // User 7 gives {"FriendUserId": 7}, the form that both the follow and the unfollow request
    // take.
    return {{QStringLiteral("FriendUserId"), userId}};
}

bool FansAndFollow::isFollowedInReply(const QJsonObject &content)
{
    // Relies on the order of the states: 1 (followed) and 2 (mutual) both pass, 0 does not. A new
    // state above 1 would count as followed too.
    return stateInReply(content) >= kFollowed;
}

int FansAndFollow::stateInReply(const QJsonObject &content)
{
    return Json::intValue(content, QStringLiteral("FansAndFollowState"));
}
