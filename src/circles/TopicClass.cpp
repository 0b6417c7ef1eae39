/*
 * Turns the server's JSON for topic groups into records and fetches those groups. The reply
 * reaches the caller's block with empty groups taken out, or as nullopt with the error. The search
 * text decides which parameters are sent.
 */
#include "circles/TopicClass.h"

#include "app/util/Json.h"

Topic Topic::initWithAttributes(const QJsonObject &attributes)
{
    Topic t;
    t.setTitle(Json::stringValue(attributes, QStringLiteral("Title")));
    t.setImage(Json::stringValue(attributes, QStringLiteral("Image")));
    return t;
}

TopicClass TopicClass::initWithAttributes(const QJsonObject &attributes)
{
    TopicClass c;
    c.setTopicClassTitle(Json::stringValue(attributes, QStringLiteral("Title")));
    c.setTopics(Json::list<Topic>(attributes, QStringLiteral("Topics")));
    return c;
}

void TopicClass::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                       ApiRequest::ListBlock<TopicClass> block)
{
    ApiRequest::sendList<TopicClass>(
        ApiRequest::Method::Get, QStringLiteral("/api/Mobile_WeiBoTopic"), parameters, context,
        [block = std::move(block)](const std::optional<QList<TopicClass>> &list, const net::Error &error) {
            if (!block)
                return;
            if (!list) {
                block(std::nullopt, error);
                return;
            }
            // An empty result differs from a failed one: groups with 3, 0 and 2 topics give two
            // groups, and a reply of empty groups alone gives an empty list, not nullopt.
            QList<TopicClass> kept;
            for (const TopicClass &group : *list)
                if (!group.topics().isEmpty())
                    kept.append(group);
            block(kept, error);
        },
        QStringLiteral("WeiBoTopicTitles"));
}

QVariantMap TopicClass::parametersForSearch(const QString &text)
{
    // Empty text asks for an order, other text for a title, sent as given: a single space counts
    // as text.
    if (text.isEmpty())
        return {{QStringLiteral("orderby"), QStringLiteral("weibos")}};
    return {{QStringLiteral("title"), text}};
}
