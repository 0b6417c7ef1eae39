/*
 * Reads a nested topic and a selected flag from one JSON object into a record returned by value.
 */
#include "circles/WeiBoTopicState.h"

#include "app/util/Json.h"

WeiBoTopicState WeiBoTopicState::initWithAttributes(const QJsonObject &attributes)
{
    WeiBoTopicState s;
    s.setWeiBoTopic(Json::record<WeiBoTopic>(attributes, QStringLiteral("WeiBoTopicCount")));
    s.setIsSelected(Json::boolValue(attributes, QStringLiteral("IsSelected")));
    return s;
}
