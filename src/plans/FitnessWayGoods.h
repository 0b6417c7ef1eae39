// The goods a plan run needs, by category, each with whether the user has
// marked it ready, and the requests on "/api/Mobile_GoodsReady" that read
// the list and mark or unmark one good.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

// One good of the list.
class FitnessWayGoodsSingle
{
public:
    static FitnessWayGoodsSingle initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)         // "Id": sent back as "mallChannelGoodId"
    ZELVARA_PROPERTY(QString, title, setTitle)       // "Title"
    ZELVARA_PROPERTY(QString, summary, setSummary)   // "Summary"
    ZELVARA_PROPERTY(QString, image, setImage)       // "Image": the picture's address
    ZELVARA_PROPERTY(int, mallGoodId, setMallGoodId) // "MallGoodId": the shop's product, never sent
    ZELVARA_PROPERTY(bool, isReady, setIsReady)      // "IsReady": marked ready
};

// One category with its goods (a category without goods is never built).
class FitnessWayGoodsCategory
{
public:
    static FitnessWayGoodsCategory initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(QString, title, setTitle)                      // "Title"
    ZELVARA_PROPERTY(QList<FitnessWayGoodsSingle>, goods, setGoods) // "MallChannelGoods", in server order
};

class FitnessWayGoods
{
public:
    static FitnessWayGoods initWithAttributes(const QJsonObject &attributes);

    // GET {"userFitnessWayId"}: the list ("Content").
    static void getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<FitnessWayGoods> block);
    // POST {"userFitnessWayId", "mallChannelGoodId"}: marks the good ready.
    static void addWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    // DELETE with the same parameters: unmarks it.
    static void deleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);

    ZELVARA_PROPERTY(int, mallChannelId, setMallChannelId) // "MallChannelId"
    // "MallChannelGoodCategories", in server order, only those with goods.
    ZELVARA_PROPERTY(QList<FitnessWayGoodsCategory>, fitnessWayGoodsCategories, setFitnessWayGoodsCategories)
};
