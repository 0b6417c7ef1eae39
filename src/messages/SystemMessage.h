// One broadcast of the service (the server calls them system messages): a
// picture, a summary and an HTML text; and its two reads on
// "/api/Mobile_SystemMessage".
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QString>

class SystemMessage
{
public:
    static SystemMessage initWithAttributes(const QJsonObject &attributes);

    // GET {"page": n}: one page ("Content"."SystemMessages"), in server order.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<SystemMessage> block);
    // GET {"systemMessageId": id}: one broadcast ("Content").
    static void getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<SystemMessage> block);

    ZELVARA_PROPERTY(int, thisId, setThisId)         // "Id"
    ZELVARA_PROPERTY(QString, summary, setSummary)   // "Summary": the card's text
    ZELVARA_PROPERTY(QString, image, setImage)       // "Image": the card's picture address
    ZELVARA_PROPERTY(QString, datetime, setDatetime) // "Datetime", JSON date text
    ZELVARA_PROPERTY(QString, content, setContent)   // "Content": the full text as HTML
};
