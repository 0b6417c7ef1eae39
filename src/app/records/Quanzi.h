// One circle post. Built from either form the server sends: the flat post
// object, or the wrapped form {"WeiBo": post, "IsFav", "IsLike", "Likes",
// "Reviews": [...]} that alone carries the post's reviews.
#pragma once

#include "app/records/Property.h"
#include "app/records/QuanziImage.h"
#include "app/records/QuanziLike.h"
#include "app/records/QuanziReview.h"
#include "app/records/UserBase.h"
#include "app/records/UserDataCount.h"
#include "app/records/UserNewBodyParam.h"
#include "app/server/ApiRequest.h"

#include <QList>

class Quanzi
{
public:
    static Quanzi initWithAttributes(const QJsonObject &attributes);

    // ---- The post API ("Content"."WeiBos" for the lists, reply order). A
    // refused list gives no list, a transport failure an empty one. ------
    // GET "/api/Mobile_WeiBo": "page", "type" ("all" or "my"), "userId".
    static void quanziListWithParameters(const QVariantMap &parameters, QObject *context,
                                         ApiRequest::ListBlock<Quanzi> block);
    // GET "/api/Mobile_WeiBoFav": "page"; the user's favourite posts.
    static void quanziShoucangListWithParameters(const QVariantMap &parameters, QObject *context,
                                                 ApiRequest::ListBlock<Quanzi> block);
    // GET "/api/Mobile_WeiBoTopic": "page", "title" (without number signs).
    static void getListTopicWithParameters(const QVariantMap &parameters, QObject *context,
                                           ApiRequest::ListBlock<Quanzi> block);
    // DELETE "/api/Mobile_WeiBo": "weiBoId".
    static void quanziDeleteWithParameters(const QVariantMap &parameters, QObject *context,
                                           ApiRequest::ErrorBlock block);
    // POST / DELETE "/api/Mobile_WeiBoFav": "WeiBoId".
    static void quanziShoucangWithParameters(const QVariantMap &parameters, QObject *context,
                                             ApiRequest::ErrorBlock block);
    static void quanziDeleteShoucangWithParameters(const QVariantMap &parameters, QObject *context,
                                                   ApiRequest::ErrorBlock block);
    // POST / DELETE "/api/Mobile_WeiBoLike": "weiBoId", "From" (1, this client).
    static void quanziLikeWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    static void quanziDeleteLikeWithParameters(const QVariantMap &parameters, QObject *context,
                                               ApiRequest::ErrorBlock block);

    // The parameters every caller sends, with the keys' exact spelling.
    static QVariantMap parametersWithWeiBoId(int postId);     // {"weiBoId": id}
    static QVariantMap favouriteParametersWithId(int postId); // {"WeiBoId": id}
    static QVariantMap likeParametersWithId(int postId);      // {"weiBoId": id, "From": 1}
    // The platform code this client sends with a like.
    static constexpr int kFromThisClient = 1;

    // The post is the user's own: its author is the stored "UserId" (0: none stored).
    bool isOwnWithUserId(int storedUserId) const { return storedUserId != 0 && userId() == storedUserId; }

    ZELVARA_PROPERTY(int, thisId, setThisId)          // "Id"
    ZELVARA_PROPERTY(int, userId, setUserId)          // "UserId", the author
    ZELVARA_PROPERTY(QString, content, setContent)    // "Content", text with emoji codes, @names and #topics#
    ZELVARA_PROPERTY(int, like, setLike)              // "Like", number of likes
    ZELVARA_PROPERTY(int, reviews, setReviews)        // "Reviews" of the post itself: the number of reviews
    ZELVARA_PROPERTY(QString, datetime, setDatetime)  // "Datetime", JSON date text
    ZELVARA_PROPERTY(int, from, setFrom)              // "From": 0 web, 1 iPhone, 2 iPad, 3 Android
    ZELVARA_PROPERTY(bool, isFav, setIsFav)           // "IsFav" of the outer object
    ZELVARA_PROPERTY(bool, isLike, setIsLike)         // "IsLike" of the outer object
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase) // "UserBase"
    ZELVARA_PROPERTY(UserDataCount, userDataCount, setUserDataCount)          // "DataCount"
    ZELVARA_PROPERTY(UserNewBodyParam, userNewBodyParam, setUserNewBodyParam) // "NewBodyParam"
    ZELVARA_PROPERTY(QList<QuanziImage>, images, setImages)                   // "Images", server order
    // "Likes" of the outer object; empty when none came.
    ZELVARA_PROPERTY(QList<QuanziLike>, weiboLikes, setWeiboLikes)
    // "Reviews" list of the wrapped form; empty when none came.
    ZELVARA_PROPERTY(QList<QuanziReview>, weiboReviews, setWeiboReviews)
};
