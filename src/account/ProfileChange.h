// The changes a user makes to her own profile: the avatar upload, the
// profile and e-mail PUT, and the password change with its new ticket.
#pragma once

#include "app/server/ApiRequest.h"

#include <QImage>

class ProfileChange
{
public:
    // Pictures wider than this (in points) are sent this wide.
    static constexpr float kFaceMaxWidth = 200;

    // Multipart POST "/api/Mobile_UploadFace" with one part: "file",
    // "image.jpg", "image/jpg", the picture at most kFaceMaxWidth wide, JPEG
    // at full quality.
    static void uploadFace(const QImage &picture, QObject *context, ApiRequest::ErrorBlock block);
    // The part uploadFace() sends.
    static net::FormPart facePart(const QImage &picture);

    // PUT "/api/Mobile_ReadUserInfo": profile fields ("Sex", "Area1",
    // "Area2", "Birthday", "Height") or {"Email"}.
    static void updateWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    // The same with the fields sent in the order given.
    static void updateWithFields(const net::FormFields &fields, QObject *context, ApiRequest::ErrorBlock block);

    // PUT "/api/Mobile_ModifyPassword" {"OldPassword", "NewPassword"}: the
    // reply's {"Ticket", "UserId"}.
    static void modifyPasswordWithParameters(const QVariantMap &parameters, QObject *context,
                                             ApiRequest::RecordBlock<QJsonObject> block);
};
