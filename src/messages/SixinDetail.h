// One message of a private conversation, the request of a conversation's
// page and the sending of a message, all on "/api/Mobile_PrivateMessage".
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QString>

class SixinDetail
{
public:
    static inline const QString kPath = QStringLiteral("/api/Mobile_PrivateMessage");

    static SixinDetail initWithAttributes(const QJsonObject &attributes);

    // GET {"page": n, "privateMessageTopicId": id}: one page of a conversation
    // ("Content"."PrivateMessagePosts"), page 1 the newest, each page newest
    // first. A transport failure gives an empty list with the error.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<SixinDetail> block);
    // POST {"Content": text, "FriendUserId": id}: sends a message.
    static void addWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);

    ZELVARA_PROPERTY(int, thisId, setThisId)                   // "Id"
    ZELVARA_PROPERTY(QString, content, setContent)             // "Content"
    ZELVARA_PROPERTY(QString, datetime, setDatetime)           // "Datetime", JSON date text
    ZELVARA_PROPERTY(int, sendUserId, setSendUserId)           // "SendUserId": decides the bubble's side
    ZELVARA_PROPERTY(int, receiveUserId, setReceiveUserId)     // "ReceiveUserId"
    ZELVARA_PROPERTY(bool, isRead, setIsRead)                  // "IsRead"
    ZELVARA_PROPERTY(int, from, setFrom)                       // "From": client code
    ZELVARA_PROPERTY(QString, sendUsername, setSendUsername)   // "SendUsername"
    ZELVARA_PROPERTY(QString, sendUserSFace, setSendUserSFace) // "SendUserSFace": the bubble's avatar
};
