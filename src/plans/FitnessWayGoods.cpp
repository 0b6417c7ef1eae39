/*
 * Reads the goods a plan run needs and marks or unmarks one of them. The JSON nests goods in
 * categories and categories in the list, and each level parses the one below. One path serves all
 * three requests, and the HTTP method tells them apart.
 */
#include "plans/FitnessWayGoods.h"

#include "plans/PlanJson.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_GoodsReady");

} // namespace

FitnessWayGoodsSingle FitnessWayGoodsSingle::initWithAttributes(const QJsonObject &attributes)
{
    FitnessWayGoodsSingle r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setSummary(PlanJson::text(attributes, QStringLiteral("Summary")));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    r.setMallGoodId(Json::intValue(attributes, QStringLiteral("MallGoodId")));
    r.setIsReady(Json::boolValue(attributes, QStringLiteral("IsReady")));
    return r;
}

FitnessWayGoodsCategory FitnessWayGoodsCategory::initWithAttributes(const QJsonObject &attributes)
{
    FitnessWayGoodsCategory r;
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setGoods(Json::list<FitnessWayGoodsSingle>(attributes, QStringLiteral("MallChannelGoods")));
    return r;
}

FitnessWayGoods FitnessWayGoods::initWithAttributes(const QJsonObject &attributes)
{
    FitnessWayGoods r;
    r.setMallChannelId(Json::intValue(attributes, QStringLiteral("MallChannelId")));
    QList<FitnessWayGoodsCategory> categories;
    // Categories with 2, 0 and 5 goods leave two, so the last one has index 1 here and not its
    // index 2 in the reply. Callers must index the filtered list, which also spares the screen
    // empty sections.
    for (const FitnessWayGoodsCategory &c :
         Json::list<FitnessWayGoodsCategory>(attributes, QStringLiteral("MallChannelGoodCategories")))
        if (!c.goods().isEmpty())
            categories << c;
    r.setFitnessWayGoodsCategories(categories);
    return r;
}

void FitnessWayGoods::getWithParameters(const QVariantMap &parameters, QObject *context,
                                        ApiRequest::RecordBlock<FitnessWayGoods> block)
{
    ApiRequest::sendRecord<FitnessWayGoods>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block));
}

void FitnessWayGoods::addWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    // Marking and unmarking differ only in the HTTP method. Keep this signature equal to that of
    // deleteWithParameters, as the goods screen picks one of the two through a function pointer.
    ApiRequest::sendChange(ApiRequest::Method::Post, kPath, parameters, context, std::move(block));
}

void FitnessWayGoods::deleteWithParameters(const QVariantMap &parameters, QObject *context,
                                           ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kPath, parameters, context, std::move(block));
}
