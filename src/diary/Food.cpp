/*
 * Decodes one JSON object of a food list into a record and sends the food requests. The requests
 * share two paths: the plain one serves both the catalogue list and the detail of a single food,
 * told apart by their parameters, and the favourites one serves the favourites list and the
 * switch. Each request passes the caller's block on to ApiRequest together with a context object,
 * and nothing is kept here between calls.
 */
#include "diary/Food.h"

#include <algorithm>

namespace {

const QString kFoodPath = QStringLiteral("/api/Mobile_Food");
const QString kFavPath = QStringLiteral("/api/Mobile_FoodFav");

} // namespace

int Food::litStarsForIndex(int index)
{
    // Integer division drops the remainder before the clamp: 59 gives 2, 100 gives 5, 140 gives 7
    // and is cut to 5, and -45 gives -2 and is raised to 0.
    return std::clamp(index / 20, 0, kStarCount);
}

Food Food::initWithAttributes(const QJsonObject &a)
{
    // Each property of the class is filled here, so a new one needs its own line.
    Food r;
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    r.setTitle(Json::stringValue(a, QStringLiteral("Title")));
    r.setAnotherTitle(Json::stringValue(a, QStringLiteral("AnotherTitle")));
    r.setImage(Json::stringValue(a, QStringLiteral("Image")));
    r.setWeight(Json::intValue(a, QStringLiteral("Weight")));
    r.setHeat(Json::intValue(a, QStringLiteral("Heat")));
    r.setRealHeat(Json::intValue(a, QStringLiteral("RealHeat")));
    r.setSingleHeat(Json::intValue(a, QStringLiteral("SingleHeat")));
    r.setRealSingleHeat(Json::intValue(a, QStringLiteral("RealSingleHeat")));
    r.setShoushengzhishu(Json::intValue(a, QStringLiteral("瘦身指数")));
    r.setType(Json::intValue(a, QStringLiteral("Type")));
    r.setUnitCount(Json::intValue(a, QStringLiteral("UnitCount")));
    r.setBigClassId(Json::intValue(a, QStringLiteral("BigClassId")));
    r.setSmallClassId(Json::intValue(a, QStringLiteral("SmallClassId")));
    return r;
}

void Food::getListWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ListBlock<Food> block)
{
    ApiRequest::sendList<Food>(ApiRequest::Method::Get, kFoodPath, parameters, context, std::move(block),
                               QStringLiteral("Foods"));
}

void Food::getFavListWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ListBlock<Food> block)
{
    // Favourites are read from the same "Foods" key as the catalogue, so both lists decode into
    // the same record.
    ApiRequest::sendList<Food>(ApiRequest::Method::Get, kFavPath, parameters, context, std::move(block),
                               QStringLiteral("Foods"));
}

void Food::getDetailWithFoodId(int foodId, QObject *context, ApiRequest::RecordBlock<FoodDetail> block)
{
    ApiRequest::sendRecord<FoodDetail>(ApiRequest::Method::Get, kFoodPath, {{QStringLiteral("foodId"), foodId}},
                                       context, std::move(block));
}

void Food::setFavWithFoodId(int foodId, bool favourite, QObject *context, ApiRequest::ErrorBlock block)
{
    // The server names the food "FoodId" in the POST and "foodId" in the DELETE.
    if (favourite)
        ApiRequest::sendChange(ApiRequest::Method::Post, kFavPath, {{QStringLiteral("FoodId"), foodId}}, context,
                               std::move(block));
    else
        ApiRequest::sendChange(ApiRequest::Method::Delete, kFavPath, {{QStringLiteral("foodId"), foodId}}, context,
                               std::move(block));
}
