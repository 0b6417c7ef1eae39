/*
 * Builds a notice from one JSON object and posts the request that clears notices, passing the
 * caller's parameters on as they are.
 */
#include "app/records/RedPointNotice.h"

RedPointNotice RedPointNotice::initWithAttributes(const QJsonObject &attributes)
{
    RedPointNotice r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setName(Json::stringValue(attributes, QStringLiteral("Name")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    return r;
}

void RedPointNotice::removeNoticeWithParameters(const QVariantMap &parameters, QObject *context,
                                                ApiRequest::ErrorBlock block)
{
    // No record is touched here: a list already held by a UserState keeps the notice after this
    // call.
    ApiRequest::sendChange(ApiRequest::Method::Post, QStringLiteral("/api/Mobile_RedPointNotice"), parameters, context,
                           std::move(block));
}
