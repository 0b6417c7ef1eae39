/*
 * Reads the unread counters from a JSON object and adds up those that count for the badge.
 */
#include "app/records/NoticeCount.h"

#include "app/util/Json.h"

NoticeCount NoticeCount::initWithAttributes(const QJsonObject &attributes)
{
    NoticeCount r;
    r.setWeiBoNotice(Json::intValue(attributes, QStringLiteral("WeiBoNotice")));
    r.setWeiBoReviewNotice(Json::intValue(attributes, QStringLiteral("WeiBoReviewNotice")));
    r.setWeiBoLikeNotice(Json::intValue(attributes, QStringLiteral("WeiBoLikeNotice")));
    r.setBbsSubjectNotice(Json::intValue(attributes, QStringLiteral("BBSSubjectNotice")));
    r.setBbsPostNotice(Json::intValue(attributes, QStringLiteral("BBSPostNotice")));
    r.setBbsReviewNotice(Json::intValue(attributes, QStringLiteral("BBSReviewNotice")));
    r.setUnReadSystemMessage(Json::intValue(attributes, QStringLiteral("UnReadSystemMessage")));
    r.setUnReadPrivateMessage(Json::intValue(attributes, QStringLiteral("UnReadPrivateMessage")));
    r.setNewFans(Json::intValue(attributes, QStringLiteral("NewFans")));
    return r;
}

// Summed afresh on each call, so a changed counter shows at once. With 2 mentions, 1 system
// message and 5 new fans the result is 3.
int NoticeCount::messageTotal() const
{
    // A counter added to the record does not reach the badge until it is also added to this sum.
    return weiBoNotice() + weiBoReviewNotice() + weiBoLikeNotice() + bbsSubjectNotice() + bbsPostNotice()
           + bbsReviewNotice() + unReadSystemMessage() + unReadPrivateMessage();
}
