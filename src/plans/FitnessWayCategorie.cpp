/*
 * Reads one method category from JSON. Nothing is filtered here: a category with "IsDeleted" set
 * is still built, and carries the flag for its user to look at. FitnessWayCategories builds its
 * lists from these records.
 */
#include "plans/FitnessWayCategorie.h"

#include "plans/PlanJson.h"

FitnessWayCategorie FitnessWayCategorie::initWithAttributes(const QJsonObject &attributes)
{
    FitnessWayCategorie r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setContent(PlanJson::text(attributes, QStringLiteral("Content")));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    r.setFitnessWayCount(Json::intValue(attributes, QStringLiteral("FitnessWayCount")));
    r.setJoinPersonNumber(Json::intValue(attributes, QStringLiteral("JoinPersonNumber")));
    r.setType(Json::intValue(attributes, QStringLiteral("Type")));
    r.setSNum(Json::intValue(attributes, QStringLiteral("SNum")));
    r.setIsDeleted(Json::boolValue(attributes, QStringLiteral("IsDeleted")));
    return r;
}
