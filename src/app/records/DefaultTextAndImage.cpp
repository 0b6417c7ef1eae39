/*
 * Turns a JSON object into a text-and-image record and requests a list of such records from the
 * server.
 */
#include "app/records/DefaultTextAndImage.h"

#include "app/util/Json.h"

DefaultTextAndImage DefaultTextAndImage::initWithAttributes(const QJsonObject &attributes)
{
    DefaultTextAndImage r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setTitle(Json::stringValue(attributes, QStringLiteral("Title")));
    r.setContent(Json::stringValue(attributes, QStringLiteral("Content")));
    r.setImage(Json::stringValue(attributes, QStringLiteral("Image")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    return r;
}

// Adds no parameter and no filter of its own: a caller after the advertisement has to look for
// kAdvertisementTitle among the titles it receives.
void DefaultTextAndImage::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                                ApiRequest::ListBlock<DefaultTextAndImage> block)
{
    ApiRequest::sendList<DefaultTextAndImage>(ApiRequest::Method::Get, kListPath, parameters, context, std::move(block),
                                              QStringLiteral("DefaultTextAndImages"));
}
