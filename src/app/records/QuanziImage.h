// One photo of a circle post (also the photo type of forum subjects and floors).
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class QuanziImage
{
public:
    static QuanziImage initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)             // "Id", truncated toward zero
    ZELVARA_PROPERTY(int, userId, setUserId)             // "UserId", the uploader
    ZELVARA_PROPERTY(QString, datetime, setDatetime)     // "Datetime", JSON date text
    ZELVARA_PROPERTY(QString, smallImage, setSmallImage) // "SmallImage", thumbnail address
    ZELVARA_PROPERTY(QString, bigImage, setBigImage)     // "BigImage", full-size address
    ZELVARA_PROPERTY(int, belongId, setBelongId)         // "BelongId", carried unread
    ZELVARA_PROPERTY(int, type, setType)                 // "Type", carried unread
};
