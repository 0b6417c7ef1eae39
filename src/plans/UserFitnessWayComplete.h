// The outcome of a plan that is being closed (method, dates, weight lost,
// result counts), and the two requests of the plan end page: reading it and
// sending the user's closing note.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

class UserFitnessWayComplete
{
public:
    static UserFitnessWayComplete initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_UserFitnessWayComplete?userFitnessWayId=%ld" with
    // {"userFitnessWayId"} as well (the server reads either).
    static void getWithUserFitnessWayId(int userFitnessWayId, QObject *context,
                                        ApiRequest::RecordBlock<UserFitnessWayComplete> block);
    // PUT the same path with {"Summary": note} (the empty text included).
    static void putSummary(int userFitnessWayId, const QString &summary, QObject *context,
                           ApiRequest::ErrorBlock block);

    ZELVARA_PROPERTY(QString, title, setTitle)                 // "Title": the method's title
    ZELVARA_PROPERTY(QString, startDateTime, setStartDateTime) // "UserFitnessWay"."StartDateTime"
    ZELVARA_PROPERTY(QString, endDateTime, setEndDateTime)     // "UserFitnessWay"."EndDateTime"
    ZELVARA_PROPERTY(float, lossWeight, setLossWeight)         // "UserFitnessWay"."LossWeight", kg
    ZELVARA_PROPERTY(int, good, setGood)                       // "Good": results perfect
    ZELVARA_PROPERTY(int, normal, setNormal)                   // "Normal"
    ZELVARA_PROPERTY(int, bad, setBad)                         // "Bad"
};
