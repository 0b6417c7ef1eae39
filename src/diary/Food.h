// One food of a catalogue list (a category, a search, the favourites), and
// the owner of the food requests: the lists, the detail and the favourite
// switch.
#pragma once

#include "diary/FoodDetail.h"

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QString>

class Food
{
public:
    // Stars of the slimming index: index / 20 lit, none for a negative index, at most five.
    static constexpr int kStarCount = 5;
    static int litStarsForIndex(int index);

    static Food initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_Food" ({"page", "foodCategoryId", "orderType"} or
    // {"page", "keyword"}): "Foods" in reply order.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<Food> block);
    // GET "/api/Mobile_FoodFav" {"page"}: the user's favourite foods.
    static void getFavListWithParameters(const QVariantMap &parameters, QObject *context,
                                         ApiRequest::ListBlock<Food> block);
    // GET "/api/Mobile_Food" {"foodId"}: the food detail reply.
    static void getDetailWithFoodId(int foodId, QObject *context, ApiRequest::RecordBlock<FoodDetail> block);
    // POST "/api/Mobile_FoodFav" {"FoodId"} to add, DELETE {"foodId"} to remove.
    static void setFavWithFoodId(int foodId, bool favourite, QObject *context, ApiRequest::ErrorBlock block);

    int litStars() const { return litStarsForIndex(shoushengzhishu()); }

    ZELVARA_PROPERTY(int, thisId, setThisId)                   // "Id"
    ZELVARA_PROPERTY(QString, title, setTitle)                 // "Title"
    ZELVARA_PROPERTY(QString, anotherTitle, setAnotherTitle)   // "AnotherTitle"
    ZELVARA_PROPERTY(QString, image, setImage)                 // "Image"
    ZELVARA_PROPERTY(int, weight, setWeight)                   // "Weight"
    ZELVARA_PROPERTY(int, heat, setHeat)                       // "Heat", kcal per 100 g
    ZELVARA_PROPERTY(int, realHeat, setRealHeat)               // "RealHeat"
    ZELVARA_PROPERTY(int, singleHeat, setSingleHeat)           // "SingleHeat"
    ZELVARA_PROPERTY(int, realSingleHeat, setRealSingleHeat)   // "RealSingleHeat"
    ZELVARA_PROPERTY(int, shoushengzhishu, setShoushengzhishu) // "瘦身指数", 0 to 100
    ZELVARA_PROPERTY(int, type, setType)                       // "Type"
    ZELVARA_PROPERTY(int, unitCount, setUnitCount)             // "UnitCount"
    ZELVARA_PROPERTY(int, bigClassId, setBigClassId)           // "BigClassId"
    ZELVARA_PROPERTY(int, smallClassId, setSmallClassId)       // "SmallClassId"
};
