/*
 * Turns the forum's calls into requests on four server paths and fills a subject row from its
 * JSON. The request methods are thin: they pick a path, an HTTP verb and the shape of the reply,
 * then pass the parameters, the context object and the callback on to ApiRequest. New subjects and
 * new floors share one multipart route, where the photos are scaled and encoded before the request
 * is handed over. Nothing is kept between calls.
 */
#include "forum/BBSSubject.h"

#include "app/util/Function.h"
#include "app/util/Json.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

// A path alone does not identify a request. GET on kSubjectPath serves both a board's list and a
// single thread, while POST and DELETE on it add and remove a subject.
const QString kSubjectPath = QStringLiteral("/api/Mobile_BBSSubject");
const QString kPostPath = QStringLiteral("/api/Mobile_BBSPost");
const QString kReviewPath = QStringLiteral("/api/Mobile_BBSReview");
const QString kFavPath = QStringLiteral("/api/Mobile_BBSFav");

constexpr int kUploadQuality = 50;

QByteArray jpeg(const QImage &image)
{
    // The buffer writes through a pointer to this array, so the array is declared first and
    // outlives it.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(kUploadQuality);
    // JPEG has no alpha channel, so the pixels are brought to an opaque 32-bit format before
    // encoding.
    writer.write(image.convertToFormat(QImage::Format_RGB32));
    return data;
}

} // namespace

// Keys follow the server's uneven spelling, "Tuijian" beside "JingHua", so copy them exactly.
// LastUserId is read as text although UserId is a number; comparing the two needs a conversion.
BBSSubject BBSSubject::initWithAttributes(const QJsonObject &a)
{
    BBSSubject r;
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    r.setTitle(Json::stringValue(a, QStringLiteral("Title")));
    r.setDatetime(Json::stringValue(a, QStringLiteral("Datetime")));
    r.setTuiJian(Json::boolValue(a, QStringLiteral("Tuijian")));
    r.setHuo(Json::boolValue(a, QStringLiteral("Huo")));
    r.setJingHua(Json::boolValue(a, QStringLiteral("JingHua")));
    r.setZhiDing(Json::boolValue(a, QStringLiteral("ZhiDing")));
    r.setChaKan(Json::intValue(a, QStringLiteral("ChaKan")));
    r.setHuiFu(Json::intValue(a, QStringLiteral("HuiFu")));
    r.setImageCount(Json::intValue(a, QStringLiteral("ImageCount")));
    r.setUserId(Json::intValue(a, QStringLiteral("UserId")));
    r.setLastUserId(Json::stringValue(a, QStringLiteral("LastUserId")));
    r.setLastUsername(Json::stringValue(a, QStringLiteral("LastUsername")));
    r.setLastDatetime(Json::stringValue(a, QStringLiteral("LastDatetime")));
    r.setFrom(Json::intValue(a, QStringLiteral("From")));
    r.setUserBase(Json::record<UserBase>(a, QStringLiteral("UserBase")));
    return r;
}

// Every part has the same field name, "file", and only the file name carries the order: three
// photos give image0.jpg, image1.jpg and image2.jpg. An empty list gives no parts.
QList<net::FormPart> BBSSubject::photoParts(const QList<ui::Image> &images)
{
    QList<net::FormPart> parts;
    for (int i = 0; i < images.size(); ++i) {
        const ui::Image scaled = Function::imageHandleMaxWidth(images.at(i), float(kUploadMaxWidth));
        parts.append({QStringLiteral("file"), QStringLiteral("image%1.jpg").arg(i), QStringLiteral("image/jpg"),
                      jpeg(scaled.qimage())});
    }
    return parts;
}

void BBSSubject::getListWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ListBlock<BBSSubject> block)
{
    ApiRequest::sendList<BBSSubject>(ApiRequest::Method::Get, kSubjectPath, p, ctx, std::move(block),
                                     QStringLiteral("BBSSubjects"));
}

void BBSSubject::favListWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ListBlock<BBSSubject> block)
{
    ApiRequest::sendList<BBSSubject>(ApiRequest::Method::Get, kFavPath, p, ctx, std::move(block),
                                     QStringLiteral("BBSSubjects"));
}

// Uses the same verb and path as the board's list, so only the parameters tell the two apart. The
// reply is read as one record, not as a list under a key.
void BBSSubject::detailWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::RecordBlock<BBSDetail> block)
{
    ApiRequest::sendRecord<BBSDetail>(ApiRequest::Method::Get, kSubjectPath, p, ctx, std::move(block));
}

namespace {

// The photos are encoded here, before sendMultipart is entered, so the caller waits for that work
// and the callback holds no images.
void sendUpload(const QString &path, const QVariantMap &p, const QList<ui::Image> &images, QObject *ctx,
                ApiRequest::ErrorBlock block)
{
    ApiRequest::sendMultipart(path, p, BBSSubject::photoParts(images), ctx,
                              [block = std::move(block)](const QJsonValue &, const net::Error &error) {
                                  // The reply's JSON is dropped and only the error is passed on. A
                                  // caller may give an empty block, which is then skipped.
                                  if (block)
                                      block(error);
                              });
}

} // namespace

void BBSSubject::addWithParameters(const QVariantMap &p, const QList<ui::Image> &images, QObject *ctx,
                                   ApiRequest::ErrorBlock block)
{
    sendUpload(kSubjectPath, p, images, ctx, std::move(block));
}

void BBSSubject::deleteWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kSubjectPath, p, ctx, std::move(block));
}

void BBSSubject::addPostWithParameters(const QVariantMap &p, const QList<ui::Image> &images, QObject *ctx,
                                       ApiRequest::ErrorBlock block)
{
    sendUpload(kPostPath, p, images, ctx, std::move(block));
}

void BBSSubject::deletePostWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kPostPath, p, ctx, std::move(block));
}

// A review carries no photos, so it goes as a plain change and not through sendUpload.
void BBSSubject::addReviewWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Post, kReviewPath, p, ctx, std::move(block));
}

void BBSSubject::deleteReviewWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kReviewPath, p, ctx, std::move(block));
}

void BBSSubject::addFavWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Post, kFavPath, p, ctx, std::move(block));
}

// Parameters pass through unchanged, so the caller supplies the spelling each verb expects:
// "bbsSubjectId" here, "BBSSubjectId" when adding.
void BBSSubject::deleteFavWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kFavPath, p, ctx, std::move(block));
}

void BBSSubject::reviewListWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ListBlock<BBSReview> block)
{
    ApiRequest::sendList<BBSReview>(ApiRequest::Method::Get, kReviewPath, p, ctx, std::move(block),
                                    QStringLiteral("Reviews"));
}
