// One review (comment) of a circle post.
#pragma once

#include "app/records/Property.h"
#include "app/records/QuanziLike.h"
#include "app/server/ApiRequest.h"
#include "app/records/UserBase.h"
#include "app/records/UserDataCount.h"
#include "app/records/UserNewBodyParam.h"

#include <functional>
#include <optional>

class Quanzi;
class QuanziReview;

// A page of a post's reviews: the post (null when the request failed), the
// reviews and the likes, in reply order.
using QuanziReviewPageBlock = std::function<void(const Quanzi *post, const QList<QuanziReview> &reviews,
                                                 const QList<QuanziLike> &likes, const net::Error &error)>;

class QuanziReview
{
public:
    static QuanziReview initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_WeiBoReview": "page", "weiboId", "isDesc" ("True" newest
    // first, "False"). The post is read from the whole "Content" (the wrapped
    // form), so it carries the same reviews and likes.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context, QuanziReviewPageBlock block);
    // DELETE "/api/Mobile_WeiBoReview": "weiBoReviewId".
    static void deleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    // {"page": page, "weiboId": id, "isDesc": "True" / "False"}
    static QVariantMap listParameters(int page, int postId, bool isDesc);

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
