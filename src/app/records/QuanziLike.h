// One like of a circle post.
#pragma once

#include "app/records/Property.h"
#include "app/records/UserBase.h"

#include <optional>

class QuanziLike
{
public:
    static QuanziLike initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)         // "Id"
    ZELVARA_PROPERTY(int, userId, setUserId)         // "UserId", who liked
    ZELVARA_PROPERTY(int, weiBoId, setWeiBoId)       // "WeiBoId", the post
    ZELVARA_PROPERTY(QString, datetime, setDatetime) // "Datetime", JSON date text
    ZELVARA_PROPERTY(int, from, setFrom)             // "From", client platform code
    // "UserBase": only when the reply has the key.
    ZELVARA_PROPERTY(std::optional<UserBase>, userBase, setUserBase)
};
