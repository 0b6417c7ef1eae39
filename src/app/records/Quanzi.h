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

#include <QList>

class Quanzi
{
public:
    static Quanzi initWithAttributes(const QJsonObject &attributes);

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
