/*
 * Reads the titled groups of method categories and passes on those that have something to show.
 * The reply goes through a wrapping block that filters it before the caller's own block runs.
 */
#include "plans/FitnessWayCategories.h"

#include "plans/PlanJson.h"

FitnessWayCategories FitnessWayCategories::initWithAttributes(const QJsonObject &attributes)
{
    FitnessWayCategories r;
    r.setFitnessWayCategoryTitle(PlanJson::text(attributes, QStringLiteral("FitnessWayCategoryTitle")));
    r.setFitnessWayCategories(Json::list<FitnessWayCategorie>(attributes, QStringLiteral("FitnessWayCategories")));
    return r;
}

void FitnessWayCategories::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                                 ApiRequest::ListBlock<FitnessWayCategories> block)
{
    ApiRequest::sendList<FitnessWayCategories>(
        ApiRequest::Method::Get, QStringLiteral("/api/Mobile_FitnessWay"), parameters, context,
        [block = std::move(block)](const std::optional<QList<FitnessWayCategories>> &list, const net::Error &error) {
            if (!block)
                return;
            // A missing list is passed on with its error, since the loop below may only
            // dereference a list that is there.
            if (!list) {
                block(list, error);
                return;
            }
            QList<FitnessWayCategories> groups;
            // Groups with 4, 0 and 2 categories come out as two groups, still in order.
            for (const FitnessWayCategories &group : *list)
                if (!group.fitnessWayCategories().isEmpty())
                    groups.append(group);
            block(groups, error);
        },
        QStringLiteral("FitnessWayCategories"));
}
