/*
 * Reads the service's broadcasts, as a list or singly. Both reads are GETs on one path, so the
 * parameters alone tell the server which is wanted: "page" for the list, "systemMessageId" for one
 * record.
 */
#include "messages/SystemMessage.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_SystemMessage");

} // namespace

SystemMessage SystemMessage::initWithAttributes(const QJsonObject &attributes)
{
    SystemMessage r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setSummary(Json::stringValue(attributes, QStringLiteral("Summary")));
    r.setImage(Json::stringValue(attributes, QStringLiteral("Image")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    r.setContent(Json::stringValue(attributes, QStringLiteral("Content")));
    return r;
}

void SystemMessage::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                          ApiRequest::ListBlock<SystemMessage> block)
{
    ApiRequest::sendList<SystemMessage>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block),
                                        QStringLiteral("SystemMessages"));
}

void SystemMessage::getWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::RecordBlock<SystemMessage> block)
{
    // Unlike the list read, this passes no array key, because the reply's content is itself the
    // record. Swapping the two parameter sets would bring back the wrong shape.
    ApiRequest::sendRecord<SystemMessage>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block));
}
