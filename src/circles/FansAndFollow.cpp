#include "circles/FansAndFollow.h"

#include "app/util/Json.h"

void FansAndFollow::addWithParameters(const QVariantMap &parameters, QObject *context, FollowBlock block)
{
    ApiRequest::send(ApiRequest::Method::Post, QStringLiteral("/api/Mobile_Fans"), parameters, context,
                     [block = std::move(block)](const QJsonValue &content, const net::Error &error) {
                         if (block)
                             block(Json::toObject(content), error);
                     });
}

QVariantMap FansAndFollow::parametersWithFriendUserId(int userId)
{
    return {{QStringLiteral("FriendUserId"), userId}};
}

bool FansAndFollow::isFollowedInReply(const QJsonObject &content)
{
    return Json::intValue(content, QStringLiteral("FansAndFollowState")) >= kFollowed;
}
