// One notice that somebody mentioned or answered the user (types 0 to 4) or
// liked one of her circle posts, with up to four parts; and the three calls of
// these notices: the mentions page, the likes page and the answer to a mention.
#pragma once

#include "messages/AtAndLikeSection.h"

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <optional>

class AtAndLikeMessage
{
public:
    // What a mention notice is about.
    enum NoticeType {
        CirclePostMention = 0,   // subject: the circle post
        CircleReview = 1,        // subject, post (the review), maybe quote
        ForumSubjectMention = 2, // subject: the forum subject
        ForumFloor = 3,          // subject, post (the floor)
        ForumReview = 4          // subject, post (the floor), review, maybe quote
    };

    static AtAndLikeMessage initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_AtMe" {"page": n}: one page of mentions ("Content"."Notices").
    static void getAtListWithParameters(const QVariantMap &parameters, QObject *context,
                                        ApiRequest::ListBlock<AtAndLikeMessage> block);
    // GET "/api/Mobile_WeiBoLike" {"page": n}: one page of likes ("Content"."Notices").
    static void getLikeListWithParameters(const QVariantMap &parameters, QObject *context,
                                          ApiRequest::ListBlock<AtAndLikeMessage> block);
    // POST "/api/Mobile_AtMe" {"ReplyContent", "NoticeId", "QuoteReviewId"}: answers a mention.
    static void addReviewWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);

    ZELVARA_PROPERTY(int, thisId, setThisId)         // "Id": sent back as "NoticeId"
    ZELVARA_PROPERTY(int, noticeType, setNoticeType) // "NoticeType"
    ZELVARA_PROPERTY(bool, isRead, setIsRead)        // "IsRead"
    ZELVARA_PROPERTY(bool, isReply, setIsReply)      // "IsReply": answered (also set after a reply)
    ZELVARA_PROPERTY(QString, datetime, setDatetime) // "Datetime", JSON date text
    // The parts under "ContentJson". A part whose key is missing or null is
    // absent: a notice never shows or follows a nobody (user 0).
    ZELVARA_PROPERTY(std::optional<AtAndLikeSection>, subject, setSubject) // "Subject"
    ZELVARA_PROPERTY(std::optional<AtAndLikeSection>, post, setPost)       // "Post"
    ZELVARA_PROPERTY(std::optional<AtAndLikeSection>, review, setReview)   // "Review"
    ZELVARA_PROPERTY(std::optional<AtAndLikeSection>, quote, setQuote)     // "Quote"
};
