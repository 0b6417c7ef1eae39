/*
 * Turns the shop server's product JSON into a value object and sends the GET request that fetches
 * it through the shop's own client.
 */
#include "discover/PelmorProductInfo.h"

#include "app/server/AFAppDotNetAPIClientWithPelmor.h"

PelmorProductInfo PelmorProductInfo::initWithAttributes(const QJsonObject &attributes)
{
    // The quoted keys are the names on the wire, so renaming a setter or property must leave its
    // key as it is.
    PelmorProductInfo r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setImage(Json::stringValue(attributes, QStringLiteral("Image")));
    r.setTitle(Json::stringValue(attributes, QStringLiteral("Title")));
    r.setPrice(Json::floatValue(attributes, QStringLiteral("Price")));
    r.setNetWeight(Json::stringValue(attributes, QStringLiteral("NetWeight")));
    r.setPostagePrice(Json::floatValue(attributes, QStringLiteral("PostagePrice")));
    r.setNotesText(Json::stringValue(attributes, QStringLiteral("NotesText")));
    r.setCasBackMoney(Json::floatValue(attributes, QStringLiteral("CasBackMoney")));
    return r;
}

void PelmorProductInfo::getWithParameters(const QVariantMap &parameters, QObject *context,
                                          ApiRequest::RecordBlock<PelmorProductInfo> block)
{
    // The client is the last parameter, so the empty string before it has to be passed to reach
    // it. The block is moved into the call and must not be used here afterwards.
    ApiRequest::sendRecord<PelmorProductInfo>(ApiRequest::Method::Get, QStringLiteral("/api/ZelvaraProduct"),
                                              parameters, context, std::move(block), QString(),
                                              AFAppDotNetAPIClientWithPelmor::sharedClient());
}
