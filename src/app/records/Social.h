// One social account (WeChat, QQ, Sina Weibo) bound to the user's account.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class Social
{
public:
    static Social initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(QString, usId, setUsId)                 // "UsId", the user's id on the platform
    ZELVARA_PROPERTY(QString, platformName, setPlatformName) // "PlatformName": "wxsession", "qq" or "sina"
    ZELVARA_PROPERTY(QString, datetime, setDatetime)         // "Datetime", as sent
    ZELVARA_PROPERTY(int, from, setFrom)                     // "From", carried unread
    ZELVARA_PROPERTY(int, userId, setUserId)                 // "UserId", the user in this system
    ZELVARA_PROPERTY(int, thisId, setThisId)                 // "Id"
};
