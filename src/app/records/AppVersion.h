// The latest published version of the app, carried by the user state.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class AppVersion
{
public:
    static AppVersion initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)               // "Id"
    ZELVARA_PROPERTY(QString, version, setVersion)         // "Version"
    ZELVARA_PROPERTY(QString, url, setUrl)                 // "Url"
    ZELVARA_PROPERTY(QString, information, setInformation) // "Information"
    ZELVARA_PROPERTY(int, types, setTypes)                 // "Types"
    ZELVARA_PROPERTY(QString, datetime, setDatetime)       // "Datetime", JSON date text
};
