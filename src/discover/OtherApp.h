// One app the maker recommends (name, summary, icon and the address its
// download button opens), and the paged list's request.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

class OtherApp
{
public:
    static OtherApp initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_OtherApp" {"page": n}: the page's apps from
    // "Content"."OtherApps" in server order; a transport failure gives an
    // empty list with the error.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<OtherApp> block);

    ZELVARA_PROPERTY(int, thisId, setThisId)         // "Id"
    ZELVARA_PROPERTY(QString, title, setTitle)       // "Title"
    ZELVARA_PROPERTY(QString, summary, setSummary)   // "Summary"
    ZELVARA_PROPERTY(QString, url, setUrl)           // "Url": what "下载" opens
    ZELVARA_PROPERTY(int, clickNum, setClickNum)     // "ClickNum"
    ZELVARA_PROPERTY(QString, image, setImage)       // "Image": icon address
    ZELVARA_PROPERTY(QString, datetime, setDatetime) // "Datetime", JSON date text
    ZELVARA_PROPERTY(int, from, setFrom)             // "From"
};
