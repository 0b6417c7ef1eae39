// The shop server's routes: the product, orders, the order inquiry and the
// payment service's notice that an order was paid (sent by hand with curl
// for a walk through the shop: no payment happens anywhere).
#include "DevServer.h"

#include <QJsonArray>

#include <cmath>

QList<DevServer::Route> DevServer::shopRoutes()
{
    return {
        {"GET", "/api/ZelvaraProduct", "ZelvaraProduct.json", nullptr, Route::Open},
        {"POST", "/api/ZelvaraCreateOrder", "ZelvaraProduct.json", &DevServer::createOrder, Route::Open},
        {"GET", "/api/ZelvaraCheckOrder", "ZelvaraCheckOrder.json", &DevServer::checkOrder, Route::Open},
        {"POST", "/api/Alipay_Callback_Mobile", nullptr, &DevServer::paymentNotice, Route::Open},
    };
}

DevReply DevServer::createOrder(const DevRequest &r, const QJsonObject &productFixture)
{
    const QJsonObject product = productFixture.value("Content").toObject();
    bool ok = false;
    const int productId = r.value("productId").toInt(&ok);
    if (!ok || productId != product.value("Id").toInt())
        return DevReply::refuse(QStringLiteral("商品不存在或已下架。"));
    const int number = r.value("Number").toInt(&ok);
    if (!ok || number < 1 || number > 99)
        return DevReply::refuse(QStringLiteral("购买数量不正确。"));
    if (r.value("Name").isEmpty())
        return DevReply::refuse(QStringLiteral("请填写收货人姓名"));
    if (r.value("Phone").size() < 8)
        return DevReply::refuse(QStringLiteral("请填写收货人手机号码"));
    if (r.value("Address").size() < 5)
        return DevReply::refuse(QStringLiteral("请填写详细的收货地址"));

    const double price = product.value("Price").toDouble();
    const double pay = std::round((price * number + product.value("PostagePrice").toDouble()) * 100) / 100;
    std::lock_guard<std::mutex> lock(mutex_);
    const int serial = ++orderSerial_;
    const QString orderNumber = QStringLiteral("ZV%1%2")
                                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")))
                                    .arg(serial % 1000, 3, 10, QLatin1Char('0'));
    const QJsonObject order{
        {"Id", 70000 + serial},
        {"OrderNumber", orderNumber},
        {"OrderPrice", pay},
        {"BuyDatetime", now()},
        {"OrderState", 1},
        {"Name", r.value("Name")},
        {"Phone", r.value("Phone")},
        {"Address", r.value("Address")},
        {"UserNotes", r.value("UserNotes")},
        {"ExpressNumber", QJsonValue::Null},
        {"OrderItems",
         QJsonArray{QJsonObject{{"Title", product.value("Title")}, {"Number", number}, {"Price", price}}}},
    };
    orders_.prepend(order);
    return DevReply::ok(QJsonObject{{"OrderNumber", orderNumber}, {"PayPrice", pay}});
}

DevReply DevServer::checkOrder(const DevRequest &r, const QJsonObject &fixture)
{
    const QString phone = r.value("phone");
    QJsonArray found;
    if (phone.isEmpty())
        return DevReply::ok(found);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const QJsonValue &order : orders_)
            if (order.toObject().value("Phone").toString() == phone)
                found.append(order);
    }
    for (const QJsonValue &order : fixture.value("Content").toArray())
        if (order.toObject().value("Phone").toString() == phone)
            found.append(order);
    return DevReply::ok(found);
}

// "out_trade_no" of an order made in this run and "trade_status"
// TRADE_SUCCESS: the order becomes paid (state 3), as the inquiry then shows.
DevReply DevServer::paymentNotice(const DevRequest &r, const QJsonObject &)
{
    if (r.value("trade_status") != QLatin1String("TRADE_SUCCESS"))
        return DevReply::refuse(QStringLiteral("交易未成功。"));
    std::lock_guard<std::mutex> lock(mutex_);
    for (qsizetype i = 0; i < orders_.size(); ++i) {
        QJsonObject order = orders_.at(i).toObject();
        if (order.value("OrderNumber").toString() != r.value("out_trade_no"))
            continue;
        order.insert("OrderState", 3);
        orders_.replace(i, order);
        return DevReply::ok();
    }
    return DevReply::refuse(QStringLiteral("订单不存在。"));
}
