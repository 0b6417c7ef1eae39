// The logged-in user's own profile, field "UserInfo" of the user state.
#pragma once

#include "app/records/NoticeCount.h"
#include "app/records/Property.h"
#include "app/records/UserBase.h"
#include "app/records/UserDataCount.h"
#include "app/records/UserNewBodyParam.h"

class UserInfo
{
public:
    static UserInfo initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)                 // "Id"
    ZELVARA_PROPERTY(int, state, setState)                   // "State"
    ZELVARA_PROPERTY(QString, birthday, setBirthday)         // "Birthday", JSON date text
    ZELVARA_PROPERTY(QString, area1, setArea1)               // "Area1", province
    ZELVARA_PROPERTY(QString, area2, setArea2)               // "Area2", city
    ZELVARA_PROPERTY(QString, joinDatetime, setJoinDatetime) // "JoinDatetime", JSON date text
    // Sub-records are always there, empty when the reply lacks them.
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase)                         // "UserBase"
    ZELVARA_PROPERTY(UserDataCount, userDataCount, setUserDataCount)          // "DataCount"
    ZELVARA_PROPERTY(UserNewBodyParam, userNewBodyParam, setUserNewBodyParam) // "NewBodyParam"
    ZELVARA_PROPERTY(NoticeCount, noticeCount, setNoticeCount)                // "NoticeCount"
};
