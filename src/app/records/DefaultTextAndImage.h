// A server-provided text and image: launch texts of the user state and the
// launch advertisement ("App启动广告").
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QJsonObject>
#include <QString>

class DefaultTextAndImage
{
public:
    static inline const QString kListPath = QStringLiteral("/api/Mobile_DefaultTextAndImage");
    // The entry of the list that is the launch advertisement.
    static inline const QString kAdvertisementTitle = QStringLiteral("App启动广告");

    static DefaultTextAndImage initWithAttributes(const QJsonObject &attributes);
    // GET the launch texts and pictures ("DefaultTextAndImages" of "Content").
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<DefaultTextAndImage> block);

    ZELVARA_PROPERTY(int, thisId, setThisId)         // "Id"
    ZELVARA_PROPERTY(QString, title, setTitle)       // "Title": what the entry is for
    ZELVARA_PROPERTY(QString, content, setContent)   // "Content"
    ZELVARA_PROPERTY(QString, image, setImage)       // "Image", picture address
    ZELVARA_PROPERTY(QString, datetime, setDatetime) // "Datetime"
};
