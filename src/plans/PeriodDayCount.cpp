/*
 * Reads the days of a past plan from the address the plan history also uses, with other parameters
 * and another key for the list in the answer.
 */
#include "plans/PeriodDayCount.h"

#include "plans/PlanJson.h"

PeriodDayCount PeriodDayCount::initWithAttributes(const QJsonObject &attributes)
{
    PeriodDayCount r;
    r.setDatetime(PlanJson::text(attributes, QStringLiteral("Datetime")));
    r.setWeight(Json::floatValue(attributes, QStringLiteral("Weight")));
    r.setGood(Json::intValue(attributes, QStringLiteral("Good")));
    r.setNormal(Json::intValue(attributes, QStringLiteral("Normal")));
    r.setBad(Json::intValue(attributes, QStringLiteral("Bad")));
    r.setGoodPercent(Json::intValue(attributes, QStringLiteral("GoodPercent")));
    return r;
}

void PeriodDayCount::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                           ApiRequest::ListBlock<PeriodDayCount> block)
{
    // The last argument names the array to read; Period's list call on this address leaves it out
    // and takes the default.
    ApiRequest::sendList<PeriodDayCount>(ApiRequest::Method::Get, QStringLiteral("/api/Mobile_UserFitnessWay"),
                                         parameters, context, std::move(block), QStringLiteral("ExecuteTaskCounts"));
}
