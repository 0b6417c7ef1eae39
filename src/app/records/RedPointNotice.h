// A named notice that puts a red dot on a tab or a row until it is cleared:
// "Pelmor" (the shop) and "Dorvik" (the video show) dot the discover tab,
// "上传头像" (avatar upload) the me tab; other names are ignored.
#pragma once

#include "app/server/ApiRequest.h"
#include "app/records/Property.h"

#include <QString>

class RedPointNotice
{
public:
    static RedPointNotice initWithAttributes(const QJsonObject &attributes);

    // POST "/api/Mobile_RedPointNotice" with e.g. {"Names": "Pelmor"}.
    static void removeNoticeWithParameters(const QVariantMap &parameters, QObject *context,
                                           ApiRequest::ErrorBlock block);

    ZELVARA_PROPERTY(int, thisId, setThisId)         // "Id"
    ZELVARA_PROPERTY(QString, name, setName)         // "Name"
    ZELVARA_PROPERTY(QString, datetime, setDatetime) // "Datetime", JSON date text
};
