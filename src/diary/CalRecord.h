// One day of the calorie diary as the server totals it: the budget, the
// energy of each meal, of all food and of sport. It owns the two reads of the
// diary: one day with its entries and the paged list of past days.
#pragma once

#include "diary/FoodItem.h"
#include "diary/SportItem.h"

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class CalRecordDay;

class CalRecord
{
public:
    static CalRecord initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_CalRecord" with the parameters as given ({"page": n}):
    // the records of "CalRecords". Refused: no list; transport: an empty list.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<CalRecord> block);
    // GET "/api/Mobile_CalRecord" {"dateTime": "yyyy-MM-dd"}: the day and its entries.
    static void getDayWithDateTime(const QString &dateTime, QObject *context,
                                   ApiRequest::RecordBlock<CalRecordDay> block);

    // "yyyy-MM-dd" of a calendar day, as the diary names its days.
    static QString dayText(const QDate &day);

    // bmr + sportHeat - allShowFoodHeat, wrapping as 32-bit integers do.
    int deficit() const;
    // The group total of a meal (0 to 3) or, for 4, of sport.
    int heatOfGroup(int group) const;
    QDateTime date() const;

    ZELVARA_PROPERTY(int, sportHeat, setSportHeat)                   // "SportHeat"
    ZELVARA_PROPERTY(QString, datetime, setDatetime)                 // "Datetime", JSON date text
    ZELVARA_PROPERTY(int, allShowFoodHeat, setAllShowFoodHeat)       // "AllShowFoodHeat"
    ZELVARA_PROPERTY(int, zaocanShowFoodHeat, setZaocanShowFoodHeat) // "ZaocanShowFoodHeat", meal 0
    ZELVARA_PROPERTY(int, wucanShowFoodHeat, setWucanShowFoodHeat)   // "WucanShowFoodHeat", meal 1
    ZELVARA_PROPERTY(int, wancanShowFoodHeat, setWancanShowFoodHeat) // "WancanShowFoodHeat", meal 2
    ZELVARA_PROPERTY(int, jiacanShowFoodHeat, setJiacanShowFoodHeat) // "JiacanShowFoodHeat", meal 3
    ZELVARA_PROPERTY(int, userId, setUserId)                         // "UserId"
    ZELVARA_PROPERTY(int, thisId, setThisId)                         // "Id"
    ZELVARA_PROPERTY(int, bmr, setBmr)                               // "Bmr", the day's budget
};

// A day reply: the record, its food entries split into the four meals and
// its sport entries, each list in reply order.
class CalRecordDay
{
public:
    static constexpr int kGroupCount = 5; // four meals, then sport
    static constexpr int kSportGroup = 4;

    // "Content" of the day reply; an entry outside meals 0 to 3 is dropped.
    static CalRecordDay initWithAttributes(const QJsonObject &content);

    ZELVARA_PROPERTY(CalRecord, record, setRecord)
    ZELVARA_PROPERTY(QList<QList<FoodItem>>, meals, setMeals) // always four lists
    ZELVARA_PROPERTY(QList<SportItem>, sports, setSports)
};
