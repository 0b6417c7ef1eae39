/*
 * Reads one app record out of a JSON object and sends the list request; ApiRequest::sendList is
 * given the record type and the name of the list, "OtherApps", and reports through the block.
 */
#include "discover/OtherApp.h"

OtherApp OtherApp::initWithAttributes(const QJsonObject &attributes)
{
    OtherApp r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setTitle(Json::stringValue(attributes, QStringLiteral("Title")));
    r.setSummary(Json::stringValue(attributes, QStringLiteral("Summary")));
    r.setUrl(Json::stringValue(attributes, QStringLiteral("Url")));
    r.setClickNum(Json::intValue(attributes, QStringLiteral("ClickNum")));
    r.setImage(Json::stringValue(attributes, QStringLiteral("Image")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    r.setFrom(Json::intValue(attributes, QStringLiteral("From")));
    return r;
}

void OtherApp::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                     ApiRequest::ListBlock<OtherApp> block)
{
    // The block is moved, not copied, because it is handed on here and not used again afterwards.
    ApiRequest::sendList<OtherApp>(ApiRequest::Method::Get, QStringLiteral("/api/Mobile_OtherApp"), parameters, context,
                                   std::move(block), QStringLiteral("OtherApps"));
}
