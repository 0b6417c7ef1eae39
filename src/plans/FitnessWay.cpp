/*
 * Parses weight-loss methods with their preview days, and sends the requests that list them, read
 * one and start a plan. The records nest three deep: a FitnessWay holds days, and a day holds its
 * tasks. Reading uses one path and starting a plan another.
 */
#include "plans/FitnessWay.h"

#include "plans/PlanJson.h"

namespace {

const QString kWayPath = QStringLiteral("/api/Mobile_FitnessWay");
const QString kStartPath = QStringLiteral("/api/Mobile_UserFitnessWay");

} // namespace

FitnessWayRenwuDetail FitnessWayRenwuDetail::initWithAttributes(const QJsonObject &attributes)
{
    FitnessWayRenwuDetail r;
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setSummary(PlanJson::text(attributes, QStringLiteral("Summary")));
    return r;
}

FitnessWayRenwuDay FitnessWayRenwuDay::initWithAttributes(const QJsonObject &attributes)
{
    FitnessWayRenwuDay r;
    r.setDay(Json::intValue(attributes, QStringLiteral("Day")));
    r.setTasks(Json::list<FitnessWayRenwuDetail>(Json::value(attributes, QStringLiteral("Tasks"))));
    return r;
}

FitnessWay FitnessWay::initWithAttributes(const QJsonObject &attributes)
{
    FitnessWay r;
    r.setSummary(PlanJson::text(attributes, QStringLiteral("Summary")));
    r.setGood(PlanJson::text(attributes, QStringLiteral("Good")));
    r.setBad(PlanJson::text(attributes, QStringLiteral("Bad")));
    r.setEffect(Json::intValue(attributes, QStringLiteral("Effect")));
    r.setHealth(Json::intValue(attributes, QStringLiteral("Health")));
    // The key follows the server's spelling, which differs from the property's; renaming the
    // property must leave the key alone.
    r.setDiffculty(Json::intValue(attributes, QStringLiteral("Difficulty")));
    r.setJoinPersonNumber(Json::intValue(attributes, QStringLiteral("JoinPersonNumber")));
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setTime(Json::intValue(attributes, QStringLiteral("Time")));
    r.setContent(PlanJson::text(attributes, QStringLiteral("Content")));
    r.setDatetime(PlanJson::text(attributes, QStringLiteral("Datetime")));
    // The type is kept as text here, while FitnessWayCategorie reads its own "Type" as a number,
    // so the two can't be compared directly.
    r.setType(Json::toString(Json::value(attributes, QStringLiteral("Type"))));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setPreviewTasks(Json::list<FitnessWayRenwuDay>(Json::value(attributes, QStringLiteral("PreviewTasks"))));
    return r;
}

void FitnessWay::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                       ApiRequest::ListBlock<FitnessWay> block)
{
    // "FitnessWaies" is the server's key and must stay spelled this way. The same path also serves
    // the single method below and the category groups, told apart by the parameters.
    ApiRequest::sendList<FitnessWay>(ApiRequest::Method::Get, kWayPath, parameters, context, std::move(block),
                                     QStringLiteral("FitnessWaies"));
}

void FitnessWay::getWithParameters(const QVariantMap &parameters, QObject *context,
                                   ApiRequest::RecordBlock<FitnessWay> block)
{
    ApiRequest::sendRecord<FitnessWay>(ApiRequest::Method::Get, kWayPath, parameters, context, std::move(block));
}

void FitnessWay::startWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    // Posts to the user's plans, not to the catalogue path the two reads share.
    ApiRequest::sendChange(ApiRequest::Method::Post, kStartPath, parameters, context, std::move(block));
}
