// One private conversation as the conversation list shows it, and the list's
// request: GET "/api/Mobile_PrivateMessage" with {"page": n}.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QString>

class SixinList
{
public:
    static SixinList initWithAttributes(const QJsonObject &attributes);

    // One page of the user's conversations ("Content"."PrivateMessageTopics"),
    // in the server's order. A transport failure gives an empty list with the error.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<SixinList> block);

    ZELVARA_PROPERTY(int, thisId, setThisId)                     // "Id": sent as "privateMessageTopicId"
    ZELVARA_PROPERTY(QString, content, setContent)               // "Content": the preview text
    ZELVARA_PROPERTY(QString, datetime, setDatetime)             // "Datetime", JSON date text
    ZELVARA_PROPERTY(int, myUserId, setMyUserId)                 // "MyUserId"
    ZELVARA_PROPERTY(int, friendUserId, setFriendUserId)         // "FriendUserId": the other user
    ZELVARA_PROPERTY(int, lastSendUserId, setLastSendUserId)     // "LastSendUserId"
    ZELVARA_PROPERTY(int, unReadNumber, setUnReadNumber)         // "UnReadNumber"
    ZELVARA_PROPERTY(QString, friendUsername, setFriendUsername) // "FriendUsername"
    ZELVARA_PROPERTY(QString, friendFace, setFriendFace)         // "FriendFace"
    ZELVARA_PROPERTY(QString, friendSFace, setFriendSFace)       // "FriendSFace": the row's avatar
};
