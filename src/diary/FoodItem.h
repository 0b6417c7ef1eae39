// One food entry of a diary day: the food, its amount in grams, its energy
// and its meal; it owns the requests that add, change and delete entries.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QString>

class FoodItem
{
public:
    // The meal types 0 to 3; any other type belongs to no meal.
    static constexpr int kMealCount = 4;
    static bool isMealType(int type) { return type >= 0 && type < kMealCount; }
    // "早餐", "午餐", "晚餐", "加餐" (empty outside 0 to 3).
    static QString mealTitle(int type);

    static FoodItem initWithAttributes(const QJsonObject &attributes);

    // POST "/api/Mobile_CalRecordFood": the adder always sends the unit 0.
    static void postRecord(int foodId, int grams, const QString &dateTime, int type, QObject *context,
                           ApiRequest::ErrorBlock block);
    // PUT ".../Mobile_CalRecordFood?foodRecordItemId=&calRecordId=" {"Weight", "Unitid"}.
    static void putRecord(int foodRecordItemId, int calRecordId, int grams, int unitId, QObject *context,
                          ApiRequest::ErrorBlock block);
    // DELETE the same path without parameters.
    static void deleteRecord(int foodRecordItemId, int calRecordId, QObject *context, ApiRequest::ErrorBlock block);
    // The entry's path with both ids in its query.
    static QString recordPath(int foodRecordItemId, int calRecordId);

    // "%ld大卡(%ld克)"
    QString amountText() const;

    ZELVARA_PROPERTY(int, foodId, setFoodId)                 // "FoodId"
    ZELVARA_PROPERTY(int, unitId, setUnitId)                 // "UnitId"
    ZELVARA_PROPERTY(int, showWeight, setShowWeight)         // "ShowWeight", grams
    ZELVARA_PROPERTY(int, showHeat, setShowHeat)             // "ShowHeat", kcal
    ZELVARA_PROPERTY(QString, title, setTitle)               // "Title"
    ZELVARA_PROPERTY(QString, unitTitle, setUnitTitle)       // "UnitTitle"
    ZELVARA_PROPERTY(int, type, setType)                     // "Type", the meal
    ZELVARA_PROPERTY(int, inputType, setInputType)           // "InputType"
    ZELVARA_PROPERTY(int, calRecordId, setCalRecordId)       // "CalRecordId"
    ZELVARA_PROPERTY(int, showSingleHeat, setShowSingleHeat) // "ShowSingleHeat"
    ZELVARA_PROPERTY(int, thisId, setThisId)                 // "Id"
};
