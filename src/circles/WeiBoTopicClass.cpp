/*
 * Reads groups of topics and sends subscription changes, with one path serving GET, POST and
 * DELETE. Both list reads go through sendGroups, which filters the reply before the caller's block
 * sees it, so they differ just in the parameters passed in. The two parameter builders make maps
 * for the caller to hand to these requests.
 */
#include "circles/WeiBoTopicClass.h"

#include "app/util/Json.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_WeiBoTopic");
// Used at two levels: for the array of groups in the list reply and, inside a group, for the array
// of its topics.
const QString kGroupsKey = QStringLiteral("WeiBoTopicCounts");

// The groups of a list reply, in reply order, less those without topics.
void sendGroups(const QVariantMap &parameters, QObject *context, ApiRequest::ListBlock<WeiBoTopicClass> block)
{
    ApiRequest::sendList<WeiBoTopicClass>(
        ApiRequest::Method::Get, kPath, parameters, context,
        [block = std::move(block)](const std::optional<QList<WeiBoTopicClass>> &list, const net::Error &error) {
            if (!block)
                return;
            // A missing list is passed on as missing, so the caller can tell it from a reply whose
            // groups were all empty, which gives an empty list.
            if (!list) {
                block(std::nullopt, error);
                return;
            }
            QList<WeiBoTopicClass> kept;
            for (const WeiBoTopicClass &group : *list)
                if (!group.weiBoTopicStates().isEmpty())
                    kept.append(group);
            block(kept, error);
        },
        kGroupsKey);
}

} // namespace

WeiBoTopicClass WeiBoTopicClass::initWithAttributes(const QJsonObject &attributes)
{
    WeiBoTopicClass c;
    c.setWeiBoTopicTitle(Json::stringValue(attributes, QStringLiteral("WeiBoTopicCountTitle")));
    c.setWeiBoTopicStates(Json::list<WeiBoTopicState>(attributes, kGroupsKey));
    return c;
}

void WeiBoTopicClass::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                            ApiRequest::ListBlock<WeiBoTopicClass> block)
{
    sendGroups(parameters, context, std::move(block));
}

void WeiBoTopicClass::getAllListWithParameters(const QVariantMap &parameters, QObject *context,
                                               ApiRequest::ListBlock<WeiBoTopicClass> block)
{
    sendGroups(parameters, context, std::move(block));
}

void WeiBoTopicClass::addWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Post, kPath, parameters, context, std::move(block));
}

void WeiBoTopicClass::deleteWithParameters(const QVariantMap &parameters, QObject *context,
                                           ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kPath, parameters, context, std::move(block));
}

QVariantMap WeiBoTopicClass::recommendedParameters()
{
    // The value is the text "True", not a boolean.
    return {{QStringLiteral("tuijian"), QStringLiteral("True")}};
}

QVariantMap WeiBoTopicClass::subscriptionParametersWithId(int topicId)
{
    return {{QStringLiteral("weiBoTopicCountId"), topicId}};
}
