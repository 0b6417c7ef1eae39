// One suggestion or search result of find friends: the user with figures
// and follow state, and the user's last plan (nothing on screen reads it yet).
#pragma once

#include "app/records/Property.h"
#include "app/records/UserBase.h"
#include "app/records/UserDataCount.h"
#include "app/records/UserNewBodyParam.h"
#include "app/server/ApiRequest.h"

#include "plans/FindLastFitnessWay.h"

#include <optional>

class FindUserInfo
{
public:
    static FindUserInfo initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(UserBase, userBase, setUserBase)                         // "UserBase"
    ZELVARA_PROPERTY(UserDataCount, userDataCount, setUserDataCount)          // "DataCount"
    ZELVARA_PROPERTY(UserNewBodyParam, userNewBodyParam, setUserNewBodyParam) // "NewBodyParam"
    ZELVARA_PROPERTY(float, bmi, setBmi)                                      // "Bmi"
    ZELVARA_PROPERTY(int, fansAndFollowState, setFansAndFollowState)          // "FansAndFollowState"
};

class FindFriend
{
public:
    static FindFriend initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(FindUserInfo, findUserInfo, setFindUserInfo) // "User"
    // "LastFitnessWay", none when null or missing.
    ZELVARA_PROPERTY(std::optional<FindLastFitnessWay>, findLastFitnessWay, setFindLastFitnessWay)

public:
    // GET "/api/Mobile_FindFriend": {"page": 1, "type": t} or {"username": text};
    // the rows of "Users".
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<FindFriend> block);
};
