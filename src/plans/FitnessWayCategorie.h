// One category of weight-loss methods, as the method categories screen
// lists it and the method chooser is headed with.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class FitnessWayCategorie
{
public:
    static FitnessWayCategorie initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)                     // "Id": sent as "fitnessWayCategoryId"
    ZELVARA_PROPERTY(QString, title, setTitle)                   // "Title"
    ZELVARA_PROPERTY(QString, content, setContent)               // "Content": one-line description
    ZELVARA_PROPERTY(QString, image, setImage)                   // "Image": picture address
    ZELVARA_PROPERTY(int, fitnessWayCount, setFitnessWayCount)   // "FitnessWayCount": methods in it
    ZELVARA_PROPERTY(int, joinPersonNumber, setJoinPersonNumber) // "JoinPersonNumber"
    ZELVARA_PROPERTY(int, type, setType)                         // "Type"
    ZELVARA_PROPERTY(int, sNum, setSNum)                         // "SNum"
    ZELVARA_PROPERTY(bool, isDeleted, setIsDeleted)              // "IsDeleted"
};
