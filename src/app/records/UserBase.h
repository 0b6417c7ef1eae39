// The public face of a user, parsed wherever a user appears (the user state,
// posts, reviews, messages, rankings, user lists).
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class UserBase
{
public:
    static UserBase initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)               // "Id"
    ZELVARA_PROPERTY(QString, username, setUsername)       // "Username"
    ZELVARA_PROPERTY(QString, face, setFace)               // "Face", avatar address
    ZELVARA_PROPERTY(QString, sFace, setSFace)             // "SFace", small avatar address
    ZELVARA_PROPERTY(QString, sex, setSex)                 // "Sex": "女" or "男"
    ZELVARA_PROPERTY(QString, vipDatetime, setVipDatetime) // "VipDatetime", JSON date text
};
