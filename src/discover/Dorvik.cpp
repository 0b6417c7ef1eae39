/*
 * Reads Dorvik records from JSON and fetches them as a list or singly. Both requests are a GET on
 * the same path; they differ in the caller's parameters and in whether the answer is handled as a
 * list or as one record.
 */
#include "discover/Dorvik.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_Dorvik");

} // namespace

Dorvik Dorvik::initWithAttributes(const QJsonObject &attributes)
{
    Dorvik r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setTitle(Json::stringValue(attributes, QStringLiteral("Title")));
    r.setSummary(Json::stringValue(attributes, QStringLiteral("Summary")));
    r.setContent(Json::stringValue(attributes, QStringLiteral("Content")));
    r.setUrl(Json::stringValue(attributes, QStringLiteral("Url")));
    r.setSNum(Json::intValue(attributes, QStringLiteral("SNum")));
    r.setBigImage(Json::stringValue(attributes, QStringLiteral("BigImage")));
    r.setSmallImage(Json::stringValue(attributes, QStringLiteral("SmallImage")));
    // The date is kept as a string; nothing here parses it, so code that needs to compare or
    // format it has to convert it first.
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    return r;
}

void Dorvik::getListWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ListBlock<Dorvik> block)
{
    // Unlike the single-record request, the list request also passes the name "Dorviks".
    ApiRequest::sendList<Dorvik>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block),
                                 QStringLiteral("Dorviks"));
}

void Dorvik::showDetailWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::RecordBlock<Dorvik> block)
{
    ApiRequest::sendRecord<Dorvik>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block));
}
