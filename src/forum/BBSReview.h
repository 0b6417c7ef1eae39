// One review of a forum floor: a short comment that may quote another review.
#pragma once

#include "app/records/Property.h"
#include "app/records/UserBase.h"
#include "app/records/UserDataCount.h"
#include "app/records/UserNewBodyParam.h"

#include <QJsonObject>

class BBSReview
{
public:
    static BBSReview initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)                                  // "Id"
    ZELVARA_PROPERTY(int, bbsPostId, setBbsPostId)                            // "BBSPostId", the floor
    ZELVARA_PROPERTY(QString, content, setContent)                            // "Content"
    ZELVARA_PROPERTY(int, userId, setUserId)                                  // "UserId", the author
    ZELVARA_PROPERTY(QString, datetime, setDatetime)                          // "Datetime", JSON date text
    ZELVARA_PROPERTY(int, from, setFrom)                                      // "From", client code
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase)                         // "UserBase"
    ZELVARA_PROPERTY(UserDataCount, userDataCount, setUserDataCount)          // "DataCount"
    ZELVARA_PROPERTY(UserNewBodyParam, userNewBodyParam, setUserNewBodyParam) // "NewBodyParam"
};
