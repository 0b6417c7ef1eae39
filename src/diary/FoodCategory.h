// One category of the food library: a food category (belong 0) or a dish
// category (belong -1), and the request for all of them.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QString>

class FoodCategory
{
public:
    static constexpr int kBelongFood = 0;
    static constexpr int kBelongDish = -1;

    static FoodCategory initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_FoodCategory" {"type": "all"}: "Categories" in reply order.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<FoodCategory> block);

    ZELVARA_PROPERTY(QString, title, setTitle) // "Title"
    ZELVARA_PROPERTY(int, belong, setBelong)   // "Belong"
    ZELVARA_PROPERTY(QString, image, setImage) // "Image"
    ZELVARA_PROPERTY(int, thisId, setThisId)   // "Id"
};
