// Another user's last plan run, as a find-friend result carries it.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>

class FindLastFitnessWay
{
public:
    static FindLastFitnessWay initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)                   // "Id"
    ZELVARA_PROPERTY(QString, title, setTitle)                 // "Title"
    ZELVARA_PROPERTY(float, lossWeight, setLossWeight)         // "LossWeight", kg
    ZELVARA_PROPERTY(QString, startDatetime, setStartDatetime) // "StartDatetime" (small t), JSON date text
    ZELVARA_PROPERTY(QString, endDatetime, setEndDatetime)     // "EndDatetime", JSON date text
    ZELVARA_PROPERTY(int, thisDay, setThisDay)                 // "ThisDay": the current day of that run
};
