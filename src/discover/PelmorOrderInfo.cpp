/*
 * Converts the shop server's JSON into order records, sends the two order requests and names the
 * order states. Both requests go through ApiRequest with the shop's own shared client. Creating an
 * order moves the product id from the parameters into the path, while the inquiry passes its
 * parameters on unchanged. The inquiry answers by itself, without a request, when it has no phone
 * number.
 */
#include "discover/PelmorOrderInfo.h"

#include "app/server/AFAppDotNetAPIClientWithPelmor.h"

#include <QJsonArray>

namespace {

// A text the buyer or the shop may leave out: null, empty or blank, there is
// nothing to show, so the order has none.
std::optional<QString> unlessBlank(const QJsonObject &attributes, const QString &key)
{
    const QJsonValue value = attributes.value(key);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    // The trim serves only the blank test: "   " gives no value, while " gift " is returned with
    // its spaces.
    const QString text = Json::toString(value);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

PelmorCreatedOrder PelmorCreatedOrder::initWithAttributes(const QJsonObject &attributes)
{
    PelmorCreatedOrder r;
    r.setOrderNumber(Json::stringValue(attributes, QStringLiteral("OrderNumber")));
    r.setPayPrice(Json::floatValue(attributes, QStringLiteral("PayPrice")));
    return r;
}

PelmorOrderInfo PelmorOrderInfo::initWithAttributes(const QJsonObject &attributes)
{
    PelmorOrderInfo r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setOrderNumber(Json::stringValue(attributes, QStringLiteral("OrderNumber")));
    r.setOrderPrice(Json::floatValue(attributes, QStringLiteral("OrderPrice")));
    r.setBuyDatetime(Json::stringValue(attributes, QStringLiteral("BuyDatetime")));
    r.setOrderState(Json::intValue(attributes, QStringLiteral("OrderState")));
    r.setName(Json::stringValue(attributes, QStringLiteral("Name")));
    r.setPhone(Json::stringValue(attributes, QStringLiteral("Phone")));
    r.setAddress(Json::stringValue(attributes, QStringLiteral("Address")));
    r.setUserNotes(unlessBlank(attributes, QStringLiteral("UserNotes")));
    r.setExpressNumber(unlessBlank(attributes, QStringLiteral("ExpressNumber")));
    // Only the first item is read, so an order with several products is shown by its first one.
    // With no items, title, number and price are not set here.
    const QJsonArray items = Json::arrayValue(attributes, QStringLiteral("OrderItems"));
    if (!items.isEmpty()) {
        const QJsonObject item = Json::toObject(items.first());
        r.setTitle(Json::stringValue(item, QStringLiteral("Title")));
        r.setNumber(Json::intValue(item, QStringLiteral("Number")));
        r.setPrice(Json::floatValue(item, QStringLiteral("Price")));
    }
    return r;
}

void PelmorOrderInfo::createWithParameters(const QVariantMap &parameters, QObject *context,
                                           ApiRequest::RecordBlock<PelmorCreatedOrder> block)
{
    // The copy is needed because take() removes the id while reading it: {"productId": 7,
    // "Number": 2} gives "?productId=7" and a form with only "Number". A missing id becomes 0.
    QVariantMap form = parameters;
    const int productId = form.take(kProductIdKey).toInt();
    ApiRequest::sendRecord<PelmorCreatedOrder>(
        ApiRequest::Method::Post, QStringLiteral("/api/ZelvaraCreateOrder?productId=%1").arg(productId), form, context,
        std::move(block), QString(), AFAppDotNetAPIClientWithPelmor::sharedClient());
}

void PelmorOrderInfo::getListWithParameters(const QVariantMap &parameters, QObject *context,
                                            ApiRequest::ListBlock<PelmorOrderInfo> block)
{
    if (parameters.value(kPhoneKey).toString().isEmpty()) {
        // The block runs within this call, before it returns, so callers must be ready for the
        // answer when they ask.
        if (block)
            block(QList<PelmorOrderInfo>(), net::Error());
        return;
    }
    ApiRequest::sendList<PelmorOrderInfo>(
        ApiRequest::Method::Get, QStringLiteral("/api/ZelvaraCheckOrder"), parameters, context, std::move(block),
        QString(), ApiRequest::OnTransportFailure::EmptyList, AFAppDotNetAPIClientWithPelmor::sharedClient());
}

QString PelmorOrderInfo::stateText(int orderState)
{
    // A text's position is its state plus one, so the order of this list must not change. The
    // range check follows the list's size: with seven texts the highest state is 5.
    static const QStringList texts = {
        QStringLiteral("订单已关闭"), QStringLiteral("订单不完整"),       QStringLiteral("未付款"),
        QStringLiteral("货到付款"),   QStringLiteral("已付款，等待发货"), QStringLiteral("订单已发货"),
        QStringLiteral("订单已完成"),
    };
    // The states run from -1; checked before any arithmetic, as the shop may
    // send any int.
    if (orderState < -1 || orderState > texts.size() - 2)
        return QStringLiteral("未知状态");
    // State -1 reads index 0 and state 3 reads index 4, "已付款，等待发货".
    return texts.at(orderState + 1);
}
