// A titled group of weight-loss method categories, and the request for
// every group (the first level of "/api/Mobile_FitnessWay").
#pragma once

#include "plans/FitnessWayCategorie.h"

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

class FitnessWayCategories
{
public:
    static FitnessWayCategories initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_FitnessWay" (no parameters for the groups): the groups
    // of "Content"."FitnessWayCategories" in order, leaving out each group
    // without categories. A transport failure gives an empty list.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<FitnessWayCategories> block);

    ZELVARA_PROPERTY(QString, fitnessWayCategoryTitle, setFitnessWayCategoryTitle) // "FitnessWayCategoryTitle"
    ZELVARA_PROPERTY(QList<FitnessWayCategorie>, fitnessWayCategories, setFitnessWayCategories)
};
