// The shop's payment order: the order string in the payment service's
// field order, its signature with the merchant's key, the signed string
// handed to the payment client, and the reading of the result the client
// delivers.
#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class PelmorPayment
{
public:
    // The scheme under which the payment app returns to this app.
    static inline const QString kAppScheme = QStringLiteral("cmbkasgqrtxwo");
    static inline const QString kService = QStringLiteral("mobile.securitypay.pay");
    static inline const QString kNotifyPath = QStringLiteral("api/Alipay_Callback_Mobile");

    // The merchant's data, from configuration.
    struct Merchant
    {
        QString partner;
        QString seller;
        QString keyFile; // names the file of the private key
        QUrl shopBase;   // the notification address is under it
        QString showUrl;
        static Merchant fromConfiguration();
        bool isComplete() const;
    };

    // What the shop server and the product give the order.
    struct Order
    {
        QString orderNumber; // "out_trade_no"
        QString subject;     // the product's title
        QString body;        // the product's net weight
        float totalFee = 0;  // what the server asks, as "%.2f"
    };

    // Whether a value could add or change fields of the order string:
    // values are written between double quotes and joined by "&", without
    // escaping, so either character would break out of its field.
    static bool isSafeValue(const QString &value);
    static bool isSafeOrder(const Order &order);

    // "partner=\"...\"&seller_id=\"...\"&..." in the service's field order;
    // a field without a value is left out.
    static QString orderString(const Merchant &merchant, const Order &order);
    // The order string with its percent-encoded signature and type.
    static QString signedOrderString(const QString &orderString, const QString &encodedSignature);
    // Reads the key file and signs; none when the file cannot be read or
    // the key cannot sign. The key stays in memory only for this call.
    static std::optional<QString> sign(const QString &orderString, const QString &keyFile);

    // A result reads as success only with "resultStatus" 9000, a "success"
    // part whose value is "true" in double quotes and a "sign" part.
    static bool isSuccessResult(const QVariantMap &result);
};
