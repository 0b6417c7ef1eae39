// The shop server's routes: the product, orders, the order inquiry and the
// payment service's notice that an order was paid; and, for walks by hand,
// the stand-in payment service the app's payment sheet reports to (no
// payment happens anywhere).
#include "DemoPayment.h"
#include "DevServer.h"
#include "RequestTape.h"

#include <QJsonArray>

#include <cmath>

namespace {

// "key=\"value\"" fields joined by "&", as the app writes a payment order.
QMap<QString, QString> orderFields(const QString &text)
{
    QMap<QString, QString> fields;
    for (const QString &part : text.split(QLatin1Char('&'))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        QString value = part.mid(eq + 1);
        if (eq <= 0 || value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
            continue;
        fields.insert(part.left(eq), value.mid(1, value.size() - 2));
    }
    return fields;
}

QJsonObject paymentResult(const QString &status, const QString &result, const QString &memo)
{
    return {{"resultStatus", status}, {"result", result}, {"memo", memo}};
}

} // namespace

QList<DevServer::Route> DevServer::shopRoutes()
{
    return {
        {"GET", "/api/ZelvaraProduct", "ZelvaraProduct.json", nullptr, Route::Open},
        {"POST", "/api/ZelvaraCreateOrder", "ZelvaraProduct.json", &DevServer::createOrder, Route::Open},
        {"GET", "/api/ZelvaraCheckOrder", "ZelvaraCheckOrder.json", &DevServer::checkOrder, Route::Open},
        {"POST", "/api/Alipay_Callback_Mobile", nullptr, &DevServer::paymentNotice, Route::Open},
        // Not a path of the real servers: only the stand-in payment sheet calls it.
        {"POST", "/devserver/payment", nullptr, &DevServer::standInPayment, Route::Open},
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
                                    .arg(RequestTape::now().toString(QStringLiteral("yyyyMMddHHmmss")))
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

bool DevServer::signedWithRunKey(const QString &signType, const QByteArray &message, const QByteArray &signature) const
{
    // Taped: a replayed payment is not refused by the next run's new key.
    return RequestTape::check(
        [&] { return signType == QLatin1String("RSA") && DemoPayment::verify(paymentPublicKey_, message, signature); });
}

// The payment service's notice that an order was paid, a form as the service
// posts it. As a real shop does, it counts only when the service's
// signature holds: every field but "sign" and "sign_type", sorted by name,
// as "name=value" joined by "&", signed with the run's demo key (whose
// private half the developer holds, in the payment service's place). Then
// a successful trade of the demo seller for an order of this run at its own
// price makes the order paid (state 3). The answer is the service's plain
// "success", or "fail" (the service would send the notice again).
DevReply DevServer::paymentNotice(const DevRequest &r, const QJsonObject &)
{
    DevReply answer;
    answer.contentType = "text/plain; charset=utf-8";
    answer.body = "fail";
    QStringList fields; // QMap: sorted by name
    for (auto it = r.params.cbegin(); it != r.params.cend(); ++it)
        if (it.key() != QLatin1String("sign") && it.key() != QLatin1String("sign_type") && !it.value().isEmpty())
            fields << it.key() + QLatin1Char('=') + it.value();
    const QString status = r.value("trade_status");
    std::lock_guard<std::mutex> lock(mutex_);
    if (!signedWithRunKey(r.value("sign_type"), fields.join(QLatin1Char('&')).toUtf8(), r.value("sign").toLatin1())
        || (status != QLatin1String("TRADE_SUCCESS") && status != QLatin1String("TRADE_FINISHED"))
        || r.value("seller_id") != DemoPayment::kSeller)
        return answer;
    for (qsizetype i = 0; i < orders_.size(); ++i) {
        QJsonObject order = orders_.at(i).toObject();
        if (order.value("OrderNumber").toString() != r.value("out_trade_no"))
            continue;
        if (QString::asprintf("%.2f", order.value("OrderPrice").toDouble()) != r.value("total_fee"))
            return answer;
        order.insert("OrderState", 3);
        orders_.replace(i, order);
        answer.body = "success";
        return answer;
    }
    return answer;
}

// {"order": the signed order string as the app hands it to the payment app,
// "choice": "pay", "cancel" or "fail"}. Only an order of this run, signed
// with the demo key for the demo merchant and asking its own price, is
// taken; "pay" makes it paid as the payment service's notice would.
DevReply DevServer::standInPayment(const DevRequest &r, const QJsonObject &)
{
    const QString choice = r.value("choice");
    if (choice != QLatin1String("pay") && choice != QLatin1String("cancel") && choice != QLatin1String("fail"))
        return DevReply::refuse(QStringLiteral("未知的支付选择。"));
    const QString signedOrder = r.value("order");
    const qsizetype signAt = signedOrder.indexOf(QLatin1String("&sign=\""));
    if (signAt <= 0)
        return DevReply::refuse(QStringLiteral("订单没有签名。"));
    const QString orderString = signedOrder.left(signAt);
    const QMap<QString, QString> signature = orderFields(signedOrder.mid(signAt + 1));
    const QMap<QString, QString> order = orderFields(orderString);

    std::lock_guard<std::mutex> lock(mutex_);
    const QByteArray sign = QByteArray::fromPercentEncoding(signature.value("sign").toLatin1());
    if (!signedWithRunKey(signature.value("sign_type"), orderString.toUtf8(), sign))
        return DevReply::refuse(QStringLiteral("订单签名不正确。"));
    if (order.value("partner") != DemoPayment::kPartner || order.value("seller_id") != DemoPayment::kSeller
        || order.value("service") != QLatin1String("mobile.securitypay.pay"))
        return DevReply::refuse(QStringLiteral("不是演示商户的订单。"));
    for (qsizetype i = 0; i < orders_.size(); ++i) {
        QJsonObject o = orders_.at(i).toObject();
        if (o.value("OrderNumber").toString() != order.value("out_trade_no"))
            continue;
        if (QString::asprintf("%.2f", o.value("OrderPrice").toDouble()) != order.value("total_fee"))
            return DevReply::refuse(QStringLiteral("订单金额不符。"));
        if (choice == QLatin1String("cancel"))
            return DevReply::ok(paymentResult(QStringLiteral("6001"), QString(), QStringLiteral("用户中途取消")));
        if (choice == QLatin1String("fail"))
            return DevReply::ok(paymentResult(QStringLiteral("4000"), QString(), QStringLiteral("订单支付失败")));
        o.insert("OrderState", 3);
        orders_.replace(i, o);
        return DevReply::ok(paymentResult(
            QStringLiteral("9000"),
            orderString + QStringLiteral("&success=\"true\"&sign_type=\"RSA\"&sign=\"devserver-stand-in\""),
            QString()));
    }
    return DevReply::refuse(QStringLiteral("订单不存在。"));
}
