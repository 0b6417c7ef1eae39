// One plan the user has run (a run of a weight-loss method), as the plan
// history lists it, and that list's request on "/api/Mobile_UserFitnessWay".
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

class Period
{
public:
    static Period initWithAttributes(const QJsonObject &attributes);

    // GET {"page": n}: one page of the user's plans, in the server's order.
    // A transport failure gives an empty list with the error.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<Period> block);
    // DELETE {"userFitnessWayId": thisId}: removes one plan.
    static void deleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);

    ZELVARA_PROPERTY(QString, title, setTitle) // "Title": the method's title
    ZELVARA_PROPERTY(QString, image, setImage) // "Image": the method's picture address
    // The rest come from the object's "UserFitnessWay".
    ZELVARA_PROPERTY(QString, startDateTime, setStartDateTime) // "StartDateTime", server date text
    ZELVARA_PROPERTY(QString, endDateTime, setEndDateTime)     // "EndDateTime", server date text
    ZELVARA_PROPERTY(int, fitnessWayId, setFitnessWayId)       // "FitnessWayId"
    ZELVARA_PROPERTY(int, userId, setUserId)                   // "UserId"
    ZELVARA_PROPERTY(bool, isComplete, setIsComplete)          // "IsComplete"
    ZELVARA_PROPERTY(float, lossWeight, setLossWeight)         // "LossWeight": kg lost in the plan
    ZELVARA_PROPERTY(int, days, setDays)                       // "Days"
    ZELVARA_PROPERTY(QString, summary, setSummary)             // "Summary"
    ZELVARA_PROPERTY(int, thisId, setThisId)                   // "Id": sent as "userFitnessWayId" to delete the plan
};
