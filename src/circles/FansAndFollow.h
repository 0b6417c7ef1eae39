// The follow relation between the user and another user. Only the follow
// request lives here for now; the lists of fans and follows come with the
// space pages.
#pragma once

#include "app/server/ApiRequest.h"

#include <QJsonObject>

class FansAndFollow
{
public:
    // The follow state of a reply: 0 not followed, 1 followed, 2 mutual.
    static constexpr int kFollowed = 1;

    using FollowBlock = std::function<void(const QJsonObject &content, const net::Error &error)>;
    // POST "/api/Mobile_Fans" with {"FriendUserId": id}; the block gets the
    // reply's "Content" (with "FansAndFollowState") or the error.
    static void addWithParameters(const QVariantMap &parameters, QObject *context, FollowBlock block);
    static QVariantMap parametersWithFriendUserId(int userId);
    // Whether a follow reply says the user now follows.
    static bool isFollowedInReply(const QJsonObject &content);
};
