// A server-provided text and image: launch texts of the user state and the
// launch advertisement ("App启动广告").
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class DefaultTextAndImage
{
public:
    static DefaultTextAndImage initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)         // "Id"
    ZELVARA_PROPERTY(QString, title, setTitle)       // "Title": what the entry is for
    ZELVARA_PROPERTY(QString, content, setContent)   // "Content"
    ZELVARA_PROPERTY(QString, image, setImage)       // "Image", picture address
    ZELVARA_PROPERTY(QString, datetime, setDatetime) // "Datetime"
};
