// The requests of the composers: a new post with its photos (one multipart
// POST, the text fields first, then one "file" part per photo), a review of
// a post, and a report of an item.
#pragma once

#include "app/server/ApiRequest.h"

#include <QImage>
#include <QList>

class QuanziCompose
{
public:
    // Photos are redrawn to at most this many pixels wide before encoding.
    static constexpr int kPhotoMaxWidth = 800;
    static constexpr int kPhotoQuality = 50;
    static constexpr int kMaxPhotos = 9;

    // POST "/api/Mobile_WeiBo" (multipart) with {"Content": text} and the photos.
    static void addPostWithParameters(const QVariantMap &parameters, const QList<QImage> &photos, QObject *context,
                                      ApiRequest::ErrorBlock block);
    // POST "/api/Mobile_WeiBoReview?weiBoId=id": "Content", and "QuoteReviewId"
    // for a reply to a review.
    static void addReviewWithParameters(int weiBoId, const QVariantMap &parameters, QObject *context,
                                        ApiRequest::ErrorBlock block);
    // POST "/api/Mobile_Report": "Content", "InfoId", "ContentType",
    // "ChannelType", "BadUserId".
    static void addReportWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);

    // The photo parts in pick order: "file", "image<i>.jpg", "image/jpg".
    static QList<net::FormPart> photoParts(const QList<QImage> &photos);
    // The photo redrawn at most 800 pixels wide (never enlarged).
    static QImage scaledPhoto(const QImage &photo);
};
