/*
 * Parses the rows of the find-friend list, each a user with counts, body data and follow state
 * plus an optional last fitness way, and requests that list from the server.
 */
#include "circles/FindFriend.h"

#include "app/util/Json.h"

FindUserInfo FindUserInfo::initWithAttributes(const QJsonObject &attributes)
{
    FindUserInfo r;
    r.setUserBase(Json::record<UserBase>(attributes, QStringLiteral("UserBase")));
    r.setUserDataCount(Json::record<UserDataCount>(attributes, QStringLiteral("DataCount")));
    r.setUserNewBodyParam(Json::record<UserNewBodyParam>(attributes, QStringLiteral("NewBodyParam")));
    r.setBmi(Json::floatValue(attributes, QStringLiteral("Bmi")));
    r.setFansAndFollowState(Json::intValue(attributes, QStringLiteral("FansAndFollowState")));
    return r;
}

FindFriend FindFriend::initWithAttributes(const QJsonObject &attributes)
{
    FindFriend r;
    r.setFindUserInfo(Json::record<FindUserInfo>(attributes, QStringLiteral("User")));
    // A missing entry and an explicit null are treated alike: the field stays as FindFriend's
    // constructor left it, instead of being filled from an empty object.
    if (Json::contains(attributes, QStringLiteral("LastFitnessWay"))
        && !Json::isNull(attributes, QStringLiteral("LastFitnessWay")))
        r.setFindLastFitnessWay(
            FindLastFitnessWay::initWithAttributes(Json::objectValue(attributes, QStringLiteral("LastFitnessWay"))));
    return r;
}

void FindFriend::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                       ApiRequest::ListBlock<FindFriend> block)
{
    // The rows come under "Users", and each of them nests the user's own data one level down,
    // under "User".
    ApiRequest::sendList<FindFriend>(ApiRequest::Method::Get, QStringLiteral("/api/Mobile_FindFriend"), parameters,
                                     context, std::move(block), QStringLiteral("Users"));
}
