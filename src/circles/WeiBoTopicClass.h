// A titled group of topics, with the subscription requests: the user's topic
// circle, the recommended topics, subscribe and unsubscribe.
#pragma once

#include "circles/WeiBoTopicState.h"

#include "app/server/ApiRequest.h"

#include <QList>

class WeiBoTopicClass
{
public:
    static WeiBoTopicClass initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_WeiBoTopic" without parameters: the groups of the
    // user's topic circle. Groups without topics are dropped; refused: no
    // list; transport failure: an empty list.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<WeiBoTopicClass> block);
    // The same with {"tuijian": "True"}: the recommended groups.
    static void getAllListWithParameters(const QVariantMap &parameters, QObject *context,
                                         ApiRequest::ListBlock<WeiBoTopicClass> block);
    // POST / DELETE "/api/Mobile_WeiBoTopic" with {"weiBoTopicCountId": id}.
    static void addWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    static void deleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);

    static QVariantMap recommendedParameters();                   // {"tuijian": "True"}
    static QVariantMap subscriptionParametersWithId(int topicId); // {"weiBoTopicCountId": id}

    ZELVARA_PROPERTY(QString, weiBoTopicTitle, setWeiBoTopicTitle)                  // "WeiBoTopicCountTitle"
    ZELVARA_PROPERTY(QList<WeiBoTopicState>, weiBoTopicStates, setWeiBoTopicStates) // "WeiBoTopicCounts"
};
