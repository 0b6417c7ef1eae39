// The user state, hub between the subsystems: one reply of
// GET "/api/Mobile_ReadUserInfo" with the user's profile and counters, the
// current plan, the reminder settings of its tasks, unread counts, red-point
// notices, launch texts, the latest app version, the newest circle post and
// an emergency notice. CurrentUser holds the current one and keeps its
// "Content" as JSON text under the setting "UserState".
#pragma once

#include "app/server/ApiRequest.h"
#include "app/records/AppVersion.h"
#include "app/records/DefaultTextAndImage.h"
#include "app/records/EmergencyNotice.h"
#include "app/records/Property.h"
#include "app/records/Quanzi.h"
#include "app/records/RedPointNotice.h"
#include "app/records/TaskClock.h"
#include "app/records/UserFitnessWay.h"
#include "app/records/UserInfo.h"

#include <QList>

#include <optional>

class UserState
{
public:
    static UserState initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_ReadUserInfo": the block gets the raw "Content".
    static void getJsonWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::RecordBlock<QJsonObject> block);
    // The same request, the block gets the built state.
    static void getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<UserState> block);

    ZELVARA_PROPERTY(UserInfo, userInfo, setUserInfo)                   // "UserInfo", always built
    ZELVARA_PROPERTY(UserFitnessWay, userFitnessWay, setUserFitnessWay) // "UserFitnessWay", always built
    // "RedPointNotices", in reply order; empty when the reply has none.
    ZELVARA_PROPERTY(QList<RedPointNotice>, redPointNotices, setRedPointNotices)
    // "Clocks" and "DefaultTextAndImages", in reply order; empty stands for
    // "no list" (the reply had no items).
    ZELVARA_PROPERTY(QList<TaskClock>, clocks, setClocks)
    ZELVARA_PROPERTY(QList<DefaultTextAndImage>, defaultTextAndImages, setDefaultTextAndImages)
    // Built unless the reply holds null (a missing key builds an empty one).
    ZELVARA_PROPERTY(std::optional<AppVersion>, appVersion, setAppVersion)                // "AppVersion"
    ZELVARA_PROPERTY(std::optional<Quanzi>, newestWeiBo, setNewestWeiBo)                  // "NewestWeiBo"
    ZELVARA_PROPERTY(std::optional<EmergencyNotice>, emergencyNotice, setEmergencyNotice) // "EmergencyNotice"
};
