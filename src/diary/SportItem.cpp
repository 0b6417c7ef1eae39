/*
 * Turns a JSON object into a sport entry and sends the changes to such entries. Adding posts to
 * the bare path with the sport, minutes and day as parameters, while changing and deleting name
 * the entry in the query string that recordPath builds. The three requests are static, keep no
 * state and pass the caller's context and block on to ApiRequest::sendChange.
 */
#include "diary/SportItem.h"

#include "app/util/Function.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_CalRecordSport");

} // namespace

SportItem SportItem::initWithAttributes(const QJsonObject &a)
{
    SportItem r;
    r.setSportId(Json::intValue(a, QStringLiteral("SportId")));
    r.setTime(Json::intValue(a, QStringLiteral("Time")));
    r.setHeat(Json::intValue(a, QStringLiteral("Heat")));
    r.setTitle(Json::stringValue(a, QStringLiteral("Title")));
    r.setUnitTitle(Json::stringValue(a, QStringLiteral("UnitTitle")));
    r.setSingleHeat(Json::intValue(a, QStringLiteral("SingleHeat")));
    r.setCalRecordId(Json::intValue(a, QStringLiteral("CalRecordId")));
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    return r;
}

QString SportItem::recordPath(int sportRecordItemId, int calRecordId)
{
    // Ids 7 and 3 give "/api/Mobile_CalRecordSport?sportRecordItemId=7&calRecordId=3". Both are
    // ints, so they need no URL escaping and cannot bring in a new % marker between the two arg
    // calls.
    return kPath + QStringLiteral("?sportRecordItemId=%1&calRecordId=%2").arg(sportRecordItemId).arg(calRecordId);
}

void SportItem::postRecord(int sportId, int minutes, const QString &dateTime, QObject *context,
                           ApiRequest::ErrorBlock block)
{
    const QVariantMap parameters{{QStringLiteral("SportId"), sportId},
                                 {QStringLiteral("Time"), minutes},
                                 {QStringLiteral("Datetime"), dateTime}};
    ApiRequest::sendChange(ApiRequest::Method::Post, kPath, parameters, context, std::move(block));
}

void SportItem::putRecord(int sportRecordItemId, int calRecordId, int minutes, QObject *context,
                          ApiRequest::ErrorBlock block)
{
    // The minutes are the only parameter; which entry they belong to is told by the path alone.
    ApiRequest::sendChange(ApiRequest::Method::Put, recordPath(sportRecordItemId, calRecordId),
                           {{QStringLiteral("Time"), minutes}}, context, std::move(block));
}

void SportItem::deleteRecord(int sportRecordItemId, int calRecordId, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, recordPath(sportRecordItemId, calRecordId), {}, context,
                           std::move(block));
}

QString SportItem::amountText() const
{
    // Both ints are widened because %ld reads a long. Heat 120 and time 30 give "120大卡(30分钟)".
    return Function::stringWithFormat("%ld大卡(%ld分钟)", long(heat()), long(time()));
}
