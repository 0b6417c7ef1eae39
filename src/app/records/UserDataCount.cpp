/*
 * Reads a user's counters from a JSON object, each as an integer, into a record returned by value.
 * The record is a snapshot: nothing here refreshes it, so its figures are as old as the reply.
 */
#include "app/records/UserDataCount.h"

#include "app/util/Json.h"

UserDataCount UserDataCount::initWithAttributes(const QJsonObject &attributes)
{
    UserDataCount r;
    r.setFans(Json::intValue(attributes, QStringLiteral("Fans")));
    r.setFollow(Json::intValue(attributes, QStringLiteral("Follow")));
    r.setWeiBo(Json::intValue(attributes, QStringLiteral("WeiBo")));
    r.setExp(Json::intValue(attributes, QStringLiteral("Exp")));
    r.setLike(Json::intValue(attributes, QStringLiteral("Like")));
    r.setScore(Json::intValue(attributes, QStringLiteral("Score")));
    r.setSharedLike(Json::intValue(attributes, QStringLiteral("SharedLike")));
    r.setLevel(Json::intValue(attributes, QStringLiteral("Level")));
    return r;
}
