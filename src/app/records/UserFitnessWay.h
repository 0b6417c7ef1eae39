// The user's current plan, field "UserFitnessWay" of the user state.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class UserFitnessWay
{
public:
    static UserFitnessWay initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(QString, fitnessWayStartDatetime, setFitnessWayStartDatetime) // "FitnessWayStartDatetime"
    ZELVARA_PROPERTY(QString, fitnessWayEndDatetime, setFitnessWayEndDatetime)     // "FitnessWayEndDatetime"
    ZELVARA_PROPERTY(int, userFitnessWayId, setUserFitnessWayId)   // "UserFitnessWayId"; 0: no running plan
    ZELVARA_PROPERTY(int, fitnessWayId, setFitnessWayId)           // "FitnessWayId", the method
    ZELVARA_PROPERTY(bool, isComplete, setIsComplete)              // "IsComplete"
    ZELVARA_PROPERTY(QString, fitnessWayTitle, setFitnessWayTitle) // "FitnessWayTitle"
    ZELVARA_PROPERTY(int, days, setDays)                           // "Days", length of the plan
    ZELVARA_PROPERTY(int, thisDay, setThisDay)                     // "ThisDay", from 1; below 1 before the start
    ZELVARA_PROPERTY(float, lossWeight, setLossWeight)             // "LossWeight", kg lost in the plan
    ZELVARA_PROPERTY(QString, image, setImage)                     // "Image", method picture address
    ZELVARA_PROPERTY(QString, topic, setTopic)                     // "Topic"; empty: none
};
