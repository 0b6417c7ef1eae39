// A titled group of the topic picker, with the request for the groups.
#pragma once

#include "circles/Topic.h"

#include "app/server/ApiRequest.h"

#include <QList>

class TopicClass
{
public:
    static TopicClass initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(QString, topicClassTitle, setTopicClassTitle) // "Title"
    ZELVARA_PROPERTY(QList<Topic>, topics, setTopics)              // "Topics"

public:
    // GET "/api/Mobile_WeiBoTopic" with {"orderby": "weibos"} or {"title": t}:
    // the groups of "WeiBoTopicTitles", less those without topics.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<TopicClass> block);
    static QVariantMap parametersForSearch(const QString &text);
};
