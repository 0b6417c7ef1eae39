// One order of the shop as the order inquiry lists it, the state texts,
// and the shop server's two order requests: creating an order and finding
// the orders of a phone number.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <optional>

// What the shop server answers when it created an order.
class PelmorCreatedOrder
{
public:
    static PelmorCreatedOrder initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(QString, orderNumber, setOrderNumber) // "OrderNumber", as it came
    ZELVARA_PROPERTY(float, payPrice, setPayPrice)         // "PayPrice": the amount to pay
};

class PelmorOrderInfo
{
public:
    // The parameter that names the product; it travels in the path.
    static inline const QString kProductIdKey = QStringLiteral("productId");
    // The inquiry's parameter.
    static inline const QString kPhoneKey = QStringLiteral("phone");

    static PelmorOrderInfo initWithAttributes(const QJsonObject &attributes);

    // POST "/api/ZelvaraCreateOrder?productId=<id>" on the shop server with
    // "Number", "Name", "Phone", "Address" and "UserNotes"; `parameters`
    // carries the product id under kProductIdKey, which goes into the path.
    static void createWithParameters(const QVariantMap &parameters, QObject *context,
                                     ApiRequest::RecordBlock<PelmorCreatedOrder> block);
    // GET "/api/ZelvaraCheckOrder" {"phone": number}: the number's orders in
    // server order. Without a phone number nothing is sent and the block
    // gets an empty list: the shop server would list orders of no one.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<PelmorOrderInfo> block);

    // "订单已关闭" (-1) ... "订单已完成" (5); "未知状态" for any other state.
    static QString stateText(int orderState);

    ZELVARA_PROPERTY(int, thisId, setThisId)               // "Id"
    ZELVARA_PROPERTY(QString, orderNumber, setOrderNumber) // "OrderNumber"
    ZELVARA_PROPERTY(float, orderPrice, setOrderPrice)     // "OrderPrice": the order's total
    ZELVARA_PROPERTY(QString, buyDatetime, setBuyDatetime) // "BuyDatetime", shown as received
    ZELVARA_PROPERTY(int, orderState, setOrderState)       // "OrderState", see stateText()
    ZELVARA_PROPERTY(QString, name, setName)               // "Name": the receiver
    ZELVARA_PROPERTY(QString, phone, setPhone)             // "Phone"
    ZELVARA_PROPERTY(QString, address, setAddress)         // "Address"
    // Absent when the server sent null, an empty or a blank text.
    ZELVARA_PROPERTY(std::optional<QString>, userNotes, setUserNotes)         // "UserNotes"
    ZELVARA_PROPERTY(std::optional<QString>, expressNumber, setExpressNumber) // "ExpressNumber": shipping
    // From the first of "OrderItems".
    ZELVARA_PROPERTY(QString, title, setTitle) // "Title"
    ZELVARA_PROPERTY(int, number, setNumber)   // "Number": boxes
    ZELVARA_PROPERTY(float, price, setPrice)   // "Price": one box
};
