// Another user's space record: face, name, counters, body figures, the
// current plan and the user's follow state toward that user.
#pragma once

#include "app/records/Property.h"
#include "app/records/UserBase.h"
#include "app/records/UserDataCount.h"
#include "app/records/UserNewBodyParam.h"
#include "app/server/ApiRequest.h"

#include <optional>

class UserSpaceInfo
{
public:
    static UserSpaceInfo initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)                         // "Id"
    ZELVARA_PROPERTY(int, fansAndFollowState, setFansAndFollowState) // "FansAndFollowState"
    // The plan texts: none when the server sends null (no current plan).
    ZELVARA_PROPERTY(std::optional<QString>, userFitnessWayTitle, setUserFitnessWayTitle) // "UserFitnessWayTitle"
    ZELVARA_PROPERTY(std::optional<QString>, userFitnessWayDay, setUserFitnessWayDay)     // "UserFitnessWayDay"
    ZELVARA_PROPERTY(std::optional<QString>, userFitnessWayImage, setUserFitnessWayImage) // "UserFitnessWayImage"
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase)                                     // "UserBase"
    ZELVARA_PROPERTY(UserDataCount, userDataCount, setUserDataCount)                      // "DataCount"
    ZELVARA_PROPERTY(UserNewBodyParam, userNewBodyParam, setUserNewBodyParam)             // "NewBodyParam"

public:
    // GET "/api/Mobile_ReadUserInfo" with {"userId": id} or {"username": name}.
    static void getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<UserSpaceInfo> block);
};
