// A topic together with whether the logged-in user subscribes to it.
#pragma once

#include "circles/WeiBoTopic.h"

class WeiBoTopicState
{
public:
    static WeiBoTopicState initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(WeiBoTopic, weiBoTopic, setWeiBoTopic) // "WeiBoTopicCount", always built
    ZELVARA_PROPERTY(bool, isSelected, setIsSelected)       // "IsSelected", subscribed
};
