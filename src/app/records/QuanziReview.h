// One review (comment) of a circle post.
#pragma once

#include "app/records/Property.h"
#include "app/records/UserBase.h"
#include "app/records/UserDataCount.h"
#include "app/records/UserNewBodyParam.h"

#include <optional>

class QuanziReview
{
public:
    static QuanziReview initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)         // "Id"
    ZELVARA_PROPERTY(int, userId, setUserId)         // "UserId", the reviewer
    ZELVARA_PROPERTY(int, weiBoId, setWeiBoId)       // "WeiBoId", the post
    ZELVARA_PROPERTY(QString, datetime, setDatetime) // "Datetime", JSON date text
    ZELVARA_PROPERTY(QString, content, setContent)   // "Content", the review text
    ZELVARA_PROPERTY(int, from, setFrom)             // "From", client platform code
    // Each only when the reply has its key.
    ZELVARA_PROPERTY(std::optional<UserBase>, userBase, setUserBase)                         // "UserBase"
    ZELVARA_PROPERTY(std::optional<UserDataCount>, userDataCount, setUserDataCount)          // "DataCount"
    ZELVARA_PROPERTY(std::optional<UserNewBodyParam>, userNewBodyParam, setUserNewBodyParam) // "NewBodyParam"
};
