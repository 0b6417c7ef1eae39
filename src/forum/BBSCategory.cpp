/*
 * Fills the board records from decoded JSON objects, one field per key; the second record nests a
 * whole board and puts the user's own flag beside it.
 */
#include "forum/BBSCategory.h"
#include "forum/BBSCategorySelected.h"

#include "app/util/Json.h"

BBSCategory BBSCategory::initWithAttributes(const QJsonObject &a)
{
    BBSCategory r;
    r.setTitle(Json::stringValue(a, QStringLiteral("Title")));
    r.setContent(Json::stringValue(a, QStringLiteral("Content")));
    r.setOnline(Json::boolValue(a, QStringLiteral("Online")));
    r.setImage(Json::stringValue(a, QStringLiteral("Image")));
    r.setType(Json::intValue(a, QStringLiteral("Type")));
    r.setFitnessWayCategoryId(Json::intValue(a, QStringLiteral("FitnessWayCategoryId")));
    // The management page finds a board by this id and sends it when subscribing or unsubscribing.
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    return r;
}

BBSCategorySelected BBSCategorySelected::initWithAttributes(const QJsonObject &a)
{
    BBSCategorySelected r;
    r.setBbsCategory(Json::record<BBSCategory>(a, QStringLiteral("BBSCategory")));
    r.setIsSelected(Json::boolValue(a, QStringLiteral("IsSelected")));
    return r;
}
