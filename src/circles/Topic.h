// A topic of the topic picker: its title (without number signs) and icon.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class Topic
{
public:
    static Topic initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(QString, title, setTitle) // "Title"
    ZELVARA_PROPERTY(QString, image, setImage) // "Image", the icon's address
};
