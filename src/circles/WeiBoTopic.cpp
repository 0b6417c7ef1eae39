/*
 * Builds a topic record from a JSON object, reading one key per property into a fresh record that
 * is returned by value.
 */
#include "circles/WeiBoTopic.h"

#include "app/util/Json.h"

WeiBoTopic WeiBoTopic::initWithAttributes(const QJsonObject &attributes)
{
    WeiBoTopic t;
    t.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    t.setTitle(Json::stringValue(attributes, QStringLiteral("Title")));
    t.setContent(Json::stringValue(attributes, QStringLiteral("Content")));
    t.setImage(Json::stringValue(attributes, QStringLiteral("Image")));
    t.setType(Json::intValue(attributes, QStringLiteral("Type")));
    t.setWeiBos(Json::intValue(attributes, QStringLiteral("WeiBos")));
    t.setTuijian(Json::boolValue(attributes, QStringLiteral("TuiJian")));
    return t;
}
