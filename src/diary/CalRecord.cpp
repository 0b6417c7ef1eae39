/*
 * Turns the diary's JSON into day records and reads them from the server in two forms on one path:
 * a list, or a single day picked by its date. A record works out its deficit and its group totals
 * from the stored numbers at the time of the call. The single-day form also sorts the food entries
 * into meals and keeps the sport entries beside them.
 */
#include "diary/CalRecord.h"

#include "app/util/DateHelper.h"
#include "app/util/Function.h"

#include <cstdint>

namespace {

const QString kPath = QStringLiteral("/api/Mobile_CalRecord");

} // namespace

CalRecord CalRecord::initWithAttributes(const QJsonObject &a)
{
    CalRecord r;
    r.setSportHeat(Json::intValue(a, QStringLiteral("SportHeat")));
    r.setDatetime(Json::stringValue(a, QStringLiteral("Datetime")));
    r.setAllShowFoodHeat(Json::intValue(a, QStringLiteral("AllShowFoodHeat")));
    r.setZaocanShowFoodHeat(Json::intValue(a, QStringLiteral("ZaocanShowFoodHeat")));
    r.setWucanShowFoodHeat(Json::intValue(a, QStringLiteral("WucanShowFoodHeat")));
    r.setWancanShowFoodHeat(Json::intValue(a, QStringLiteral("WancanShowFoodHeat")));
    r.setJiacanShowFoodHeat(Json::intValue(a, QStringLiteral("JiacanShowFoodHeat")));
    r.setUserId(Json::intValue(a, QStringLiteral("UserId")));
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    r.setBmr(Json::intValue(a, QStringLiteral("Bmr")));
    return r;
}

void CalRecord::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<CalRecord> block)
{
    ApiRequest::sendList<CalRecord>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block),
                                    QStringLiteral("CalRecords"));
}

void CalRecord::getDayWithDateTime(const QString &dateTime, QObject *context,
                                   ApiRequest::RecordBlock<CalRecordDay> block)
{
    ApiRequest::sendRecord<CalRecordDay>(ApiRequest::Method::Get, kPath, {{QStringLiteral("dateTime"), dateTime}},
                                         context, std::move(block));
}

QString CalRecord::dayText(const QDate &day)
{
    // Noon stays clear of midnight, where a clock change could make the time invalid or tip it
    // into the neighbouring day.
    return DateHelper::stringWithFormat(QDateTime(day, QTime(12, 0)), QStringLiteral("yyyy-MM-dd"));
}

int CalRecord::deficit() const
{
    // Unsigned arithmetic wraps where signed overflow would be undefined.
    const std::uint32_t sum = std::uint32_t(bmr()) + std::uint32_t(sportHeat()) - std::uint32_t(allShowFoodHeat());
    // The cast brings a negative result back: a budget of 1500 with 300 of sport and 2000 of food
    // wraps as unsigned and comes out here as -200.
    return std::int32_t(sum);
}

int CalRecord::heatOfGroup(int group) const
{
    switch (group) {
    case 0:
        return zaocanShowFoodHeat();
    case 1:
        return wucanShowFoodHeat();
    case 2:
        return wancanShowFoodHeat();
    case 3:
        return jiacanShowFoodHeat();
    // Group 4 lands here, and so does a number outside 0 to 4.
    default:
        return sportHeat();
    }
}

QDateTime CalRecord::date() const
{
    return Function::dateWithJsonString(datetime());
}

CalRecordDay CalRecordDay::initWithAttributes(const QJsonObject &content)
{
    CalRecordDay day;
    day.setRecord(Json::record<CalRecord>(content, QStringLiteral("CalRecord")));
    // The lists are made up front, so a meal without entries still has its empty list and an
    // entry's type can serve as the index. The isMealType() test must stay ahead of that indexing,
    // since another type would reach outside the lists.
    QList<QList<FoodItem>> meals(FoodItem::kMealCount);
    for (const FoodItem &item : Json::list<FoodItem>(content, QStringLiteral("FoodItems")))
        if (FoodItem::isMealType(item.type()))
            meals[item.type()].append(item);
    day.setMeals(meals);
    day.setSports(Json::list<SportItem>(content, QStringLiteral("SportItems")));
    return day;
}
