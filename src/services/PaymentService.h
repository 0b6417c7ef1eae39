// The payment vendor's client: paying a signed order, and the results the
// payment app hands back through URLs (host "safepay" for payments, host
// "platformapi" for authorisations). Results are dictionaries with
// "resultStatus" and "result", or "authCode" for authorisations.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class PaymentService
{
public:
    using ResultBlock = std::function<void(const QVariantMap &result)>;

    virtual ~PaymentService();

    // Hands a signed order string to the payment client, which shows its own
    // screens and calls back once with the result, unless the context is gone.
    virtual void payOrder(const QString &signedOrder, const QString &appScheme, QObject *context, ResultBlock block)
        = 0;
    // A payment result URL; the result reaches the order's callback, and the
    // stand-by callback when that is gone.
    virtual void handleOrderResultUrl(const QUrl &url, ResultBlock standby) = 0;
    // A second-version authorisation result URL.
    virtual void handleAuthV2ResultUrl(const QUrl &url, ResultBlock block) = 0;
    // An authorisation result URL.
    virtual void handleAuthResultUrl(const QUrl &url, ResultBlock block) = 0;
};

// Stand-in for the payment app on a machine without one. An order shows a
// sheet with its subject and amount and the payment app's three ways out,
// "支付", "失败" and "取消". With PAYMENT_STANDIN_BASE set (the devserver
// of a walk by hand or a test) the choice goes there with the signed order,
// as a payment app reports to its service, and the service's answer is the
// result; without it the sheet answers by itself ("9000" with a stand-in
// signature, "4000", "6001"), so only the shop's order inquiry can say
// whether anything was paid. Without a window to show the sheet in, an order
// is answered "cancelled by the user" ("6001") on the next turn. A result
// URL's query items are its result dictionary, passed on at once. Orders are
// recorded by size and results only by their arrival (they carry
// signatures, codes and order numbers).
class LocalPaymentService : public PaymentService
{
public:
    static inline const QString kPaidStatus = QStringLiteral("9000");
    static inline const QString kFailedStatus = QStringLiteral("4000");
    static inline const QString kCancelledStatus = QStringLiteral("6001");
    static inline const QString kStandInBaseKey = QStringLiteral("PAYMENT_STANDIN_BASE");
    // The sheet's buttons, in its order.
    static inline const QString kPay = QStringLiteral("支付");
    static inline const QString kFail = QStringLiteral("失败");
    static inline const QString kCancel = QStringLiteral("取消");

    void payOrder(const QString &signedOrder, const QString &appScheme, QObject *context, ResultBlock block) override;
    void handleOrderResultUrl(const QUrl &url, ResultBlock standby) override;
    void handleAuthV2ResultUrl(const QUrl &url, ResultBlock block) override;
    void handleAuthResultUrl(const QUrl &url, ResultBlock block) override;

    // The query items of a URL as a dictionary (the stand-in's result form).
    static QVariantMap resultFromUrl(const QUrl &url);
    // The sheet's own answer to a choice ("pay", "fail", "cancel"), when no
    // stand-in service is set.
    static QVariantMap localAnswer(const QString &choice, const QString &signedOrder);

    QStringList calls() const { return m_calls; }

private:
    void answer(const QString &choice, const QString &signedOrder, QObject *context, const ResultBlock &block);
    void record(const QString &call);
    QStringList m_calls;
};

// The RSA signature of a payment order string, in the payment service's
// form: SHA-1 digest, PKCS #1 v1.5, base64 on one line. The key is a PEM
// private key, or the bare one-line base64 of a PKCS #8 key (wrapped into
// PEM here); it is decoded in memory for this one signature and the copies
// made here are wiped. Nothing is logged.
class PaymentOrderSigner
{
public:
    // The base64 signature of the order's UTF-8 bytes; none when the key
    // cannot be read, is not an RSA key or fails the RSA key check.
    static std::optional<QString> sign(const QString &order, const QByteArray &privateKey);
    // The signature as it goes into the signed string: percent-encoded in
    // UTF-8 with everything but letters, digits and "-._~" escaped.
    static QString percentEncoded(const QString &signature);
    // A one-line base64 key body as a PEM private-key block (a PEM key as it
    // is); the caller wipes the result.
    static QByteArray pemFromKeyText(const QByteArray &keyText);
};
