/*
 * Fetches the weight-loss ranking and turns a record into what its row shows. getListWithPkFriend
 * builds the parameters for one tab and passes them to getListWithParameters; the records then
 * answer for their own texts, medal and ownership. Neither position nor loss is worked out here:
 * both are taken from the reply.
 */
#include "body/WeightRank.h"

#include "app/util/Function.h"

#include <cmath>

namespace {

const QString kPath = QStringLiteral("/api/Mobile_WeightRank");
// The number of days asked of the server. lossText reads day30LossWeight, so changing this figure
// alone would leave the rows on the 30-day change.
constexpr int kRankDays = 30;

} // namespace

WeightRank WeightRank::initWithAttributes(const QJsonObject &attributes)
{
    WeightRank r;
    r.setUserId(Json::intValue(attributes, QStringLiteral("UserId")));
    r.setWeiBos(Json::intValue(attributes, QStringLiteral("WeiBos")));
    r.setStartWeight(Json::floatValue(attributes, QStringLiteral("StartWeight")));
    r.setEndWeight(Json::floatValue(attributes, QStringLiteral("EndWeight")));
    r.setRecordCount(Json::intValue(attributes, QStringLiteral("RecordCount")));
    r.setTimeSpan(Json::intValue(attributes, QStringLiteral("TimeSpan")));
    r.setDay1LossWeight(Json::floatValue(attributes, QStringLiteral("Day1LossWeight")));
    r.setDay7LossWeight(Json::floatValue(attributes, QStringLiteral("Day7LossWeight")));
    r.setDay30LossWeight(Json::floatValue(attributes, QStringLiteral("Day30LossWeight")));
    r.setRank(Json::intValue(attributes, QStringLiteral("Rank")));
    r.setUserBase(Json::record<UserBase>(attributes, QStringLiteral("UserBase")));
    return r;
}

void WeightRank::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                       ApiRequest::ListBlock<WeightRank> block)
{
    ApiRequest::sendList<WeightRank>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block),
                                     QStringLiteral("Ranks"));
}

QVariantMap WeightRank::parametersWithPkFriend(bool pkFriend)
{
    return {{QStringLiteral("days"), kRankDays},
            {QStringLiteral("pkFriend"), pkFriend ? QStringLiteral("true") : QStringLiteral("false")}};
}

void WeightRank::getListWithPkFriend(bool pkFriend, QObject *context, ApiRequest::ListBlock<WeightRank> block)
{
    getListWithParameters(parametersWithPkFriend(pkFriend), context, std::move(block));
}

QString WeightRank::lossTextWithWeight(float day30LossWeight)
{
    // The sign is chosen on the rounded figure, so -0.04 is "0.0kg", not "+0.0kg".
    const QString figure = Function::stringWithFormat("%.1f", std::abs(double(day30LossWeight)));
    // Compares the rounded text, not the weight: 0.04 gives "0.0" and ends here without a sign,
    // while 0.06 gives "0.1" and goes on to get one.
    if (figure.toDouble() == 0.0)
        return QStringLiteral("0.0kg");
    // The field counts kilograms lost, so its sign is turned round for display: 2.46 reads
    // "-2.5kg" and -2.46 reads "+2.5kg".
    const QString sign = day30LossWeight > 0.0f ? QStringLiteral("-") : QStringLiteral("+");
    return sign + figure + QStringLiteral("kg");
}

QString WeightRank::lossText() const
{
    return lossTextWithWeight(day30LossWeight());
}

QString WeightRank::rankText() const
{
    return rank() > 0 ? Function::stringWithFormat("%ld", long(rank())) : QStringLiteral("--");
}

QString WeightRank::medalImageName() const
{
    switch (rank()) {
    // Follows the server's rank, not the row's position, so rows that share a rank get the same
    // medal.
    case 1:
        return QStringLiteral("icon_the_first");
    case 2:
        return QStringLiteral("icon_the_second");
    case 3:
        return QStringLiteral("icon_the_third");
    default:
        return QString();
    }
}

bool WeightRank::isUserWithId(int storedUserId) const
{
    // Without the test for 0, a row whose userId is 0 would be marked as the user's own when
    // nobody's id is stored.
    return storedUserId != 0 && userId() == storedUserId;
}
