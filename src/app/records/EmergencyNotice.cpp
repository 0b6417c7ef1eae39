/*
 * Reads a notice's title and text from one JSON object, ignoring its other keys.
 */
#include "app/records/EmergencyNotice.h"

#include "app/util/Json.h"

EmergencyNotice EmergencyNotice::initWithAttributes(const QJsonObject &attributes)
{
    EmergencyNotice r;
    r.setTitle(Json::stringValue(attributes, QStringLiteral("Title")));
    r.setContent(Json::stringValue(attributes, QStringLiteral("Content")));
    return r;
}
