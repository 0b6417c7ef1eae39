/*
 * Decodes one food library category from JSON and sends the request for the category list, with
 * the caller's parameters passed through unchanged.
 */
#include "diary/FoodCategory.h"

FoodCategory FoodCategory::initWithAttributes(const QJsonObject &a)
{
    FoodCategory r;
    r.setTitle(Json::stringValue(a, QStringLiteral("Title")));
    r.setBelong(Json::intValue(a, QStringLiteral("Belong")));
    r.setImage(Json::stringValue(a, QStringLiteral("Image")));
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    return r;
}

void FoodCategory::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                         ApiRequest::ListBlock<FoodCategory> block)
{
    // The records are read from the "Categories" key of the reply.
    ApiRequest::sendList<FoodCategory>(ApiRequest::Method::Get, QStringLiteral("/api/Mobile_FoodCategory"), parameters,
                                       context, std::move(block), QStringLiteral("Categories"));
}
