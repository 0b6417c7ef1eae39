/*
 * Turns a JSON object into a user record and fetches such a record with a GET request. Numbers and
 * nested records are read straight through the Json helpers, while the three plan texts pass
 * through a local helper that keeps absence apart from text.
 */
#include "circles/UserSpaceInfo.h"

#include "app/util/Json.h"

namespace {

// A missing key and an explicit null both give nullopt. Anything else is kept as a value, even an
// empty text, so a caller can tell no plan from a blank one.
std::optional<QString> textUnlessNull(const QJsonObject &attributes, const QString &key)
{
    if (!Json::contains(attributes, key) || Json::isNull(attributes, key))
        return std::nullopt;
    return Json::stringValue(attributes, key);
}

} // namespace

UserSpaceInfo UserSpaceInfo::initWithAttributes(const QJsonObject &attributes)
{
    UserSpaceInfo r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setFansAndFollowState(Json::intValue(attributes, QStringLiteral("FansAndFollowState")));
    r.setUserFitnessWayTitle(textUnlessNull(attributes, QStringLiteral("UserFitnessWayTitle")));
    r.setUserFitnessWayDay(textUnlessNull(attributes, QStringLiteral("UserFitnessWayDay")));
    r.setUserFitnessWayImage(textUnlessNull(attributes, QStringLiteral("UserFitnessWayImage")));
    r.setUserBase(Json::record<UserBase>(attributes, QStringLiteral("UserBase")));
    r.setUserDataCount(Json::record<UserDataCount>(attributes, QStringLiteral("DataCount")));
    r.setUserNewBodyParam(Json::record<UserNewBodyParam>(attributes, QStringLiteral("NewBodyParam")));
    return r;
}

void UserSpaceInfo::getWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::RecordBlock<UserSpaceInfo> block)
{
    ApiRequest::sendRecord<UserSpaceInfo>(ApiRequest::Method::Get, QStringLiteral("/api/Mobile_ReadUserInfo"),
                                          parameters, context, std::move(block));
}
