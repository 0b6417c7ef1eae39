// One day of one past plan with the counts of the day's task results, and
// the request for a plan's days.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

class PeriodDayCount
{
public:
    static PeriodDayCount initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_UserFitnessWay" {"startDatetime", "endDatetime"}
    // ("yyyy-MM-dd"): the plan's days ("Content"."ExecuteTaskCounts").
    // A transport failure gives an empty list.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<PeriodDayCount> block);

    ZELVARA_PROPERTY(QString, datetime, setDatetime)   // "Datetime": the server's date text
    ZELVARA_PROPERTY(float, weight, setWeight)         // "Weight": kg; 0 when none was recorded
    ZELVARA_PROPERTY(int, good, setGood)               // "Good": results perfect
    ZELVARA_PROPERTY(int, normal, setNormal)           // "Normal": results normal
    ZELVARA_PROPERTY(int, bad, setBad)                 // "Bad": results bad
    ZELVARA_PROPERTY(int, goodPercent, setGoodPercent) // "GoodPercent": share of perfect, in percent
};
