// Unread counters of the logged-in user.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>

class NoticeCount
{
public:
    static NoticeCount initWithAttributes(const QJsonObject &attributes);

    // The eight counters the message-centre tab badge adds up (new fans
    // are not among them).
    int messageTotal() const;

    ZELVARA_PROPERTY(int, weiBoNotice, setWeiBoNotice)                   // "WeiBoNotice", mentions
    ZELVARA_PROPERTY(int, weiBoReviewNotice, setWeiBoReviewNotice)       // "WeiBoReviewNotice"
    ZELVARA_PROPERTY(int, weiBoLikeNotice, setWeiBoLikeNotice)           // "WeiBoLikeNotice"
    ZELVARA_PROPERTY(int, bbsSubjectNotice, setBbsSubjectNotice)         // "BBSSubjectNotice"
    ZELVARA_PROPERTY(int, bbsPostNotice, setBbsPostNotice)               // "BBSPostNotice"
    ZELVARA_PROPERTY(int, bbsReviewNotice, setBbsReviewNotice)           // "BBSReviewNotice"
    ZELVARA_PROPERTY(int, unReadSystemMessage, setUnReadSystemMessage)   // "UnReadSystemMessage"
    ZELVARA_PROPERTY(int, unReadPrivateMessage, setUnReadPrivateMessage) // "UnReadPrivateMessage"
    ZELVARA_PROPERTY(int, newFans, setNewFans)                           // "NewFans"
};
