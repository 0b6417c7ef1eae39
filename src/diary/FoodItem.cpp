/*
 * Turns the JSON of a food entry into a value object and builds the requests that write entries to
 * the server. A new entry is posted to the bare path, while changing and deleting go through
 * recordPath, which names the entry by two ids in the query. The object keeps no link to the
 * server: the request methods take plain ids and amounts, and the outcome comes back through the
 * caller's block.
 */
#include "diary/FoodItem.h"

#include "app/util/Function.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_CalRecordFood");

} // namespace

// The isMealType check has to come before the lookup, because at() must not be given an index
// outside the list. Type 3 gives "加餐"; types 4 and -1 give an empty string.
QString FoodItem::mealTitle(int type)
{
    static const QStringList titles{QStringLiteral("早餐"), QStringLiteral("午餐"), QStringLiteral("晚餐"),
                                    QStringLiteral("加餐")};
    return isMealType(type) ? titles.at(type) : QString();
}

FoodItem FoodItem::initWithAttributes(const QJsonObject &a)
{
    FoodItem r;
    r.setFoodId(Json::intValue(a, QStringLiteral("FoodId")));
    r.setUnitId(Json::intValue(a, QStringLiteral("UnitId")));
    r.setShowWeight(Json::intValue(a, QStringLiteral("ShowWeight")));
    r.setShowHeat(Json::intValue(a, QStringLiteral("ShowHeat")));
    r.setTitle(Json::stringValue(a, QStringLiteral("Title")));
    r.setUnitTitle(Json::stringValue(a, QStringLiteral("UnitTitle")));
    r.setType(Json::intValue(a, QStringLiteral("Type")));
    r.setInputType(Json::intValue(a, QStringLiteral("InputType")));
    r.setCalRecordId(Json::intValue(a, QStringLiteral("CalRecordId")));
    r.setShowSingleHeat(Json::intValue(a, QStringLiteral("ShowSingleHeat")));
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    return r;
}

QString FoodItem::recordPath(int foodRecordItemId, int calRecordId)
{
    // The first arg fills %1 and the second %2, so ids 7 and 31 end in
    // "?foodRecordItemId=7&calRecordId=31".
    return kPath + QStringLiteral("?foodRecordItemId=%1&calRecordId=%2").arg(foodRecordItemId).arg(calRecordId);
}

void FoodItem::postRecord(int foodId, int grams, const QString &dateTime, int type, QObject *context,
                          ApiRequest::ErrorBlock block)
{
    const QVariantMap parameters{{QStringLiteral("FoodId"), foodId},
                                 {QStringLiteral("Weight"), grams},
                                 {QStringLiteral("Datetime"), dateTime},
                                 {QStringLiteral("Unitid"), 0},
                                 {QStringLiteral("Type"), type}};
    ApiRequest::sendChange(ApiRequest::Method::Post, kPath, parameters, context, std::move(block));
}

void FoodItem::putRecord(int foodRecordItemId, int calRecordId, int grams, int unitId, QObject *context,
                         ApiRequest::ErrorBlock block)
{
    // The body holds just the new amount and unit; the query says which entry they are for.
    const QVariantMap parameters{{QStringLiteral("Weight"), grams}, {QStringLiteral("Unitid"), unitId}};
    ApiRequest::sendChange(ApiRequest::Method::Put, recordPath(foodRecordItemId, calRecordId), parameters, context,
                           std::move(block));
}

void FoodItem::deleteRecord(int foodRecordItemId, int calRecordId, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, recordPath(foodRecordItemId, calRecordId), {}, context,
                           std::move(block));
}

QString FoodItem::amountText() const
{
    // The casts to long match %ld, which would misread a plain int where the two types differ in
    // size.
    return Function::stringWithFormat("%ld大卡(%ld克)", long(showHeat()), long(showWeight()));
}
