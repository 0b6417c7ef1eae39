// One forum board: its name, one-line description and picture.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class BBSCategory
{
public:
    static BBSCategory initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(QString, title, setTitle)                           // "Title"
    ZELVARA_PROPERTY(QString, content, setContent)                       // "Content", the description
    ZELVARA_PROPERTY(bool, online, setOnline)                            // "Online", carried unread
    ZELVARA_PROPERTY(QString, image, setImage)                           // "Image", picture address
    ZELVARA_PROPERTY(int, type, setType)                                 // "Type", carried unread
    ZELVARA_PROPERTY(int, fitnessWayCategoryId, setFitnessWayCategoryId) // "FitnessWayCategoryId"
    ZELVARA_PROPERTY(int, thisId, setThisId)                             // "Id"
};
