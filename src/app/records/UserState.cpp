/*
 * Builds the whole user state from one reply object, spreading its parts over the record types,
 * and sends the request for it in two forms. Both forms use the same verb and path and differ only
 * in what the block receives: the raw JSON or a finished UserState. A caller that takes the raw
 * form can store it and get the state from it through initWithAttributes.
 */
#include "app/records/UserState.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_ReadUserInfo");

} // namespace

UserState UserState::initWithAttributes(const QJsonObject &attributes)
{
    UserState r;
    r.setUserInfo(Json::record<UserInfo>(attributes, QStringLiteral("UserInfo")));
    r.setUserFitnessWay(Json::record<UserFitnessWay>(attributes, QStringLiteral("UserFitnessWay")));
    r.setRedPointNotices(Json::list<RedPointNotice>(attributes, QStringLiteral("RedPointNotices")));
    r.setClocks(Json::list<TaskClock>(attributes, QStringLiteral("Clocks")));
    r.setDefaultTextAndImages(Json::list<DefaultTextAndImage>(attributes, QStringLiteral("DefaultTextAndImages")));
    // For this and the next two fields null leaves the optional unset, but a missing key still
    // gives an empty record, so has_value() alone does not prove there is something to show.
    r.setAppVersion(Json::recordUnlessNull<AppVersion>(attributes, QStringLiteral("AppVersion")));
    r.setNewestWeiBo(Json::recordUnlessNull<Quanzi>(attributes, QStringLiteral("NewestWeiBo")));
    r.setEmergencyNotice(Json::recordUnlessNull<EmergencyNotice>(attributes, QStringLiteral("EmergencyNotice")));
    return r;
}

void UserState::getJsonWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::RecordBlock<QJsonObject> block)
{
    ApiRequest::sendRecord<QJsonObject>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block));
}

void UserState::getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<UserState> block)
{
    ApiRequest::sendRecord<UserState>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block));
}
