/*
 * Sends what the composers produce. A post goes out as one multipart request whose photos are
 * first shrunk and encoded as JPEG in memory, while a review or a report is a plain POST.
 */
#include "circles/QuanziCompose.h"

#include <QBuffer>
#include <QPainter>

void QuanziCompose::addPostWithParameters(const QVariantMap &parameters, const QList<QImage> &photos, QObject *context,
                                          ApiRequest::ErrorBlock block)
{
    // All photos are scaled and encoded before the request is handed over, so this call takes
    // longer with more photos.
    ApiRequest::sendMultipart(QStringLiteral("/api/Mobile_WeiBo"), parameters, photoParts(photos), context,
                              [block = std::move(block)](const QJsonValue &, const net::Error &error) {
                                  // The block may be empty, and calling an empty std::function
                                  // would throw.
                                  if (block)
                                      block(error);
                              });
}

void QuanziCompose::addReviewWithParameters(int weiBoId, const QVariantMap &parameters, QObject *context,
                                            ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Post, QStringLiteral("/api/Mobile_WeiBoReview?weiBoId=%1").arg(weiBoId),
                           parameters, context, std::move(block));
}

void QuanziCompose::addReportWithParameters(const QVariantMap &parameters, QObject *context,
                                            ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Post, QStringLiteral("/api/Mobile_Report"), parameters, context,
                           std::move(block));
}

QList<net::FormPart> QuanziCompose::photoParts(const QList<QImage> &photos)
{
    QList<net::FormPart> parts;
    // One photo after the other, so only one encoded copy is held at a time
    // beyond the parts already made.
    for (int i = 0; i < photos.size(); ++i) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        scaledPhoto(photos.at(i)).save(&buffer, "JPEG", kPhotoQuality);
        parts.append({QStringLiteral("file"), QStringLiteral("image%1.jpg").arg(i), QStringLiteral("image/jpg"), data});
    }
    return parts;
}

QImage QuanziCompose::scaledPhoto(const QImage &photo)
{
    // This also returns a null image, whose width is 0, before the division below.
    if (photo.width() <= kPhotoMaxWidth)
        return photo;
    // A 1600 x 1200 photo gets the height 800 * 1200 / 1600 = 600.
    const int height = qRound(qreal(kPhotoMaxWidth) * photo.height() / photo.width());
    QImage out(kPhotoMaxWidth, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the white shows through wherever the photo is
    // transparent.
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(out.rect(), photo);
    return out;
}
