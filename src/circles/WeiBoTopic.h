// One topic of the community: a named subject whose posts carry its title
// between two number signs.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class WeiBoTopic
{
public:
    static WeiBoTopic initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)       // "Id", sent as "weiBoTopicCountId"
    ZELVARA_PROPERTY(QString, title, setTitle)     // "Title", without number signs
    ZELVARA_PROPERTY(QString, content, setContent) // "Content", a one-line description
    ZELVARA_PROPERTY(QString, image, setImage)     // "Image", icon address
    ZELVARA_PROPERTY(int, type, setType)           // "Type", carried unread
    ZELVARA_PROPERTY(int, weiBos, setWeiBos)       // "WeiBos", number of posts
    ZELVARA_PROPERTY(bool, tuijian, setTuijian)    // "TuiJian", a recommended topic
};
