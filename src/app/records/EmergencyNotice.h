// An emergency notice the server puts into the user state.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class EmergencyNotice
{
public:
    static EmergencyNotice initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(QString, title, setTitle)     // "Title"
    ZELVARA_PROPERTY(QString, content, setContent) // "Content"
};
