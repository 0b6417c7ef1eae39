// The follow relation between the user and another user: one row of a fans
// or follows list, and the list, follow and unfollow requests on one path.
#pragma once

#include "app/records/Property.h"
#include "app/records/UserBase.h"
#include "app/records/UserDataCount.h"
#include "app/server/ApiRequest.h"

#include <QJsonObject>

class FansAndFollow
{
public:
    // The follow state the server gives: 0 not followed, 1 followed, 2 mutual.
    static constexpr int kNotFollowed = 0;
    static constexpr int kFollowed = 1;
    static constexpr int kMutual = 2;

    static FansAndFollow initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, userId, setUserId)                         // "UserId", the other user
    ZELVARA_PROPERTY(QString, area1, setArea1)                       // "Area1"
    ZELVARA_PROPERTY(QString, area2, setArea2)                       // "Area2"
    ZELVARA_PROPERTY(int, state, setState)                           // "State", the follow state
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase)                // "UserBase"
    ZELVARA_PROPERTY(UserDataCount, userDataCount, setUserDataCount) // "DataCount"

public:
    // One row a user: the other user is the row's identity in a list.
    qint64 identity() const { return userId(); }

    using FollowBlock = std::function<void(const QJsonObject &content, const net::Error &error)>;
    // GET "/api/Mobile_Fans": "page", "userId" and "type" ("fans" or
    // "follow"; none for the friend picker); the rows of "Users".
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<FansAndFollow> block);
    // POST "/api/Mobile_Fans" with {"FriendUserId": id}; the block gets the
    // reply's "Content" (with "FansAndFollowState") or the error.
    static void addWithParameters(const QVariantMap &parameters, QObject *context, FollowBlock block);
    // DELETE "/api/Mobile_Fans" with {"FriendUserId": id}.
    static void deleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    static QVariantMap parametersWithFriendUserId(int userId);
    // Whether a follow reply says the user now follows.
    static bool isFollowedInReply(const QJsonObject &content);
    // The new follow state a follow reply carries (0 when missing).
    static int stateInReply(const QJsonObject &content);
};
