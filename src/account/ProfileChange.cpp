/*
 * Builds the requests that change a user's own profile and hands them to ApiRequest together with
 * the caller's context and block.
 */
#include "ProfileChange.h"

#include "app/util/Function.h"

#include "platform/ui/Image.h"

#include <QBuffer>

namespace {

const QString kUploadFacePath = QStringLiteral("/api/Mobile_UploadFace");
const QString kUserInfoPath = QStringLiteral("/api/Mobile_ReadUserInfo");
const QString kModifyPasswordPath = QStringLiteral("/api/Mobile_ModifyPassword");

} // namespace

net::FormPart ProfileChange::facePart(const QImage &picture)
{
    const ui::Image scaled = Function::imageHandleMaxWidth(ui::Image(picture), kFaceMaxWidth);
    // QBuffer writes into this array through a pointer, so the array is declared first and
    // outlives it. The picture is encoded in memory, without a file.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    scaled.qimage().save(&buffer, "JPG", 100);
    return {QStringLiteral("file"), QStringLiteral("image.jpg"), QStringLiteral("image/jpg"), jpeg};
}

void ProfileChange::uploadFace(const QImage &picture, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendMultipart(kUploadFacePath, {}, {facePart(picture)}, context,
                              [block = std::move(block)](const QJsonValue &, const net::Error &error) {
                                  // The reply's content is dropped and just the error goes on to
                                  // the caller, who may pass an empty block.
                                  if (block)
                                      block(error);
                              });
}

void ProfileChange::updateWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    // A QVariantMap is sorted by key, so "Sex" put in before "Area1" still comes after it. Where
    // the order matters, updateWithFields() is the one to use.
    ApiRequest::sendChange(ApiRequest::Method::Put, kUserInfoPath, parameters, context, std::move(block));
}

void ProfileChange::updateWithFields(const net::FormFields &fields, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::putInOrder(kUserInfoPath, fields, context, std::move(block));
}

void ProfileChange::modifyPasswordWithParameters(const QVariantMap &parameters, QObject *context,
                                                 ApiRequest::RecordBlock<QJsonObject> block)
{
    ApiRequest::sendRecord<QJsonObject>(ApiRequest::Method::Put, kModifyPasswordPath, parameters, context,
                                        std::move(block));
}
