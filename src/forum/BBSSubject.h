// One row of a board's subject list or of the favourites, and every forum
// request: lists, the thread, posting subjects, floors and reviews, deleting
// them, and the favourite.
#pragma once

#include "forum/BBSDetail.h"

#include "app/server/ApiRequest.h"
#include "platform/ui/Image.h"

class BBSSubject
{
public:
    static BBSSubject initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_BBSSubject" {"page", "type", "bbsCategoryID"}: a board's subjects.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<BBSSubject> block);
    // GET "/api/Mobile_BBSFav" {"page"}: the user's favourite subjects.
    static void favListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<BBSSubject> block);
    // GET "/api/Mobile_BBSSubject" {"page", "bbsSubjectId", "userId": "", "isDesc": "True"/"False"}.
    static void detailWithParameters(const QVariantMap &parameters, QObject *context,
                                     ApiRequest::RecordBlock<BBSDetail> block);
    // POST "/api/Mobile_BBSSubject", multipart {"BBSCategoryId", "Title", "Content", "From"} + photos.
    static void addWithParameters(const QVariantMap &parameters, const QList<ui::Image> &images, QObject *context,
                                  ApiRequest::ErrorBlock block);
    // DELETE "/api/Mobile_BBSSubject" {"bbsSubjectId"}.
    static void deleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    // POST "/api/Mobile_BBSPost", multipart {"BBSSubjectId", "Content", "From"} + photos.
    static void addPostWithParameters(const QVariantMap &parameters, const QList<ui::Image> &images, QObject *context,
                                      ApiRequest::ErrorBlock block);
    // DELETE "/api/Mobile_BBSPost" {"bbsPostId"}.
    static void deletePostWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    // POST "/api/Mobile_BBSReview" {"Content", "From", "BBSPostId", "QuoteReviewId"}.
    static void addReviewWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    // DELETE "/api/Mobile_BBSReview" {"bbsReviewId"}.
    static void deleteReviewWithParameters(const QVariantMap &parameters, QObject *context,
                                           ApiRequest::ErrorBlock block);
    // POST "/api/Mobile_BBSFav" {"BBSSubjectId"} / DELETE "/api/Mobile_BBSFav" {"bbsSubjectId"}.
    static void addFavWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    static void deleteFavWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    // GET "/api/Mobile_BBSReview" {"page", "bbsPostId"}: all reviews of a floor ("Content"."Reviews").
    static void reviewListWithParameters(const QVariantMap &parameters, QObject *context,
                                         ApiRequest::ListBlock<BBSReview> block);

    // Points at most a photo is sent wide.
    static constexpr int kUploadMaxWidth = 800;
    // The upload parts of photos, in order: "file", "image<i>.jpg", "image/jpg",
    // each at most 800 points wide, JPEG at quality 50 of 100.
    static QList<net::FormPart> photoParts(const QList<ui::Image> &images);

    ZELVARA_PROPERTY(int, thisId, setThisId)                 // "Id"
    ZELVARA_PROPERTY(QString, title, setTitle)               // "Title"
    ZELVARA_PROPERTY(QString, datetime, setDatetime)         // "Datetime"
    ZELVARA_PROPERTY(bool, tuiJian, setTuiJian)              // "Tuijian"
    ZELVARA_PROPERTY(bool, huo, setHuo)                      // "Huo"
    ZELVARA_PROPERTY(bool, jingHua, setJingHua)              // "JingHua"
    ZELVARA_PROPERTY(bool, zhiDing, setZhiDing)              // "ZhiDing"
    ZELVARA_PROPERTY(int, chaKan, setChaKan)                 // "ChaKan"
    ZELVARA_PROPERTY(int, huiFu, setHuiFu)                   // "HuiFu"
    ZELVARA_PROPERTY(int, imageCount, setImageCount)         // "ImageCount"
    ZELVARA_PROPERTY(int, userId, setUserId)                 // "UserId"
    ZELVARA_PROPERTY(QString, lastUserId, setLastUserId)     // "LastUserId", kept as sent
    ZELVARA_PROPERTY(QString, lastUsername, setLastUsername) // "LastUsername"
    ZELVARA_PROPERTY(QString, lastDatetime, setLastDatetime) // "LastDatetime"
    ZELVARA_PROPERTY(int, from, setFrom)                     // "From"
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase)        // "UserBase"
};
