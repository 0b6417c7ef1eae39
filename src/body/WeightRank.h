// One row of the 30-day weight-loss ranking as the server computes and
// orders it, with the ranking request and the texts and medal a row shows.
#pragma once

#include "app/records/Property.h"
#include "app/records/UserBase.h"
#include "app/server/ApiRequest.h"

#include <QList>
#include <QString>

class WeightRank
{
public:
    static WeightRank initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_WeightRank" with the parameters unchanged: the items
    // of "Ranks" in reply order. Refused: no list; transport failure: an
    // empty list, each with the error.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<WeightRank> block);
    // {"days": 30 (a number), "pkFriend": "true" or "false" (a text)}.
    static QVariantMap parametersWithPkFriend(bool pkFriend);
    // The list of one tab: all users ("总榜") or the user's friends ("好友榜").
    static void getListWithPkFriend(bool pkFriend, QObject *context, ApiRequest::ListBlock<WeightRank> block);

    // The change over 30 days with one sign: "-3.0kg" lost, "+1.5kg" gained,
    // "0.0kg" when it rounds to nothing.
    static QString lossTextWithWeight(float day30LossWeight);
    QString lossText() const;
    // "%ld" of the rank; "--" for 0 (and anything below: no rank).
    QString rankText() const;
    // "icon_the_first", "icon_the_second", "icon_the_third" for ranks 1 to 3;
    // empty for any other rank, which shows in a circle instead.
    QString medalImageName() const;
    // The row is the user's own: its userId equals the stored "UserId",
    // which must be set (0 means none is stored, and matches no row).
    bool isUserWithId(int storedUserId) const;

    ZELVARA_PROPERTY(int, userId, setUserId)                     // "UserId"
    ZELVARA_PROPERTY(int, weiBos, setWeiBos)                     // "WeiBos"
    ZELVARA_PROPERTY(float, startWeight, setStartWeight)         // "StartWeight"
    ZELVARA_PROPERTY(float, endWeight, setEndWeight)             // "EndWeight"
    ZELVARA_PROPERTY(int, recordCount, setRecordCount)           // "RecordCount"
    ZELVARA_PROPERTY(int, timeSpan, setTimeSpan)                 // "TimeSpan"
    ZELVARA_PROPERTY(float, day1LossWeight, setDay1LossWeight)   // "Day1LossWeight"
    ZELVARA_PROPERTY(float, day7LossWeight, setDay7LossWeight)   // "Day7LossWeight"
    ZELVARA_PROPERTY(float, day30LossWeight, setDay30LossWeight) // "Day30LossWeight", kg lost (shown)
    ZELVARA_PROPERTY(int, rank, setRank)                         // "Rank" (shown)
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase)            // "UserBase", always built
};
