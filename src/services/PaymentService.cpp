#include "PaymentService.h"

#include "ServicesLog.h"
#include "platform/Guard.h"
#include "platform/sys/Config.h"
#include "platform/sys/LibCrypto.h"

#include "platform/net/Error.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"

#include <QJsonObject>
#include <QPointer>

#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cstring>
#include <memory>

PaymentService::~PaymentService() = default;

void LocalPaymentService::record(const QString &call)
{
    m_calls.append(call);
    qCDebug(lcServices).noquote() << "payment:" << call;
}

QVariantMap LocalPaymentService::resultFromUrl(const QUrl &url)
{
    QVariantMap result;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &item : items)
        result.insert(item.first, item.second);
    return result;
}

namespace {

// A field of the order string ("key=\"value\"" parts joined by "&").
QString orderField(const QString &order, const QString &key)
{
    const QString head = key + QStringLiteral("=\"");
    for (const QString &part : order.split(QLatin1Char('&')))
        if (part.startsWith(head) && part.endsWith(QLatin1Char('"')))
            return part.mid(head.size(), part.size() - head.size() - 1);
    return {};
}

QVariantMap result(const QString &status, const QString &text, const QString &memo)
{
    return {{QStringLiteral("resultStatus"), status}, {QStringLiteral("result"), text}, {QStringLiteral("memo"), memo}};
}

} // namespace

void LocalPaymentService::payOrder(const QString &signedOrder, const QString &appScheme, QObject *context,
                                   ResultBlock block)
{
    record(QStringLiteral("pay order (%1 characters) scheme=%2").arg(signedOrder.size()).arg(appScheme));
    if (!block)
        return;
    if (!ui::Application::sharedApplication()->keyWindow()) {
        const QVariantMap cancelled = result(kCancelledStatus, QString(), QStringLiteral("no payment app"));
        QTimer::singleShot(0, platform::guard(context, [block, cancelled]() { block(cancelled); }));
        return;
    }
    // Subject and amount as the payment app shows them; one line each.
    const QString title = QStringLiteral("演示收银台 · 不会真的付款\n%1\n¥%2")
                              .arg(orderField(signedOrder, QStringLiteral("subject")),
                                   orderField(signedOrder, QStringLiteral("total_fee")));
    auto *sheet = new ui::ActionSheet(title, nullptr, kCancel, QString(), {kPay, kFail});
    sheet->setObjectName(QStringLiteral("paymentStandInSheet"));
    QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    sheet->setClickedHandler([this, signedOrder, guard, guarded, block](ui::ActionSheet *shown, int index) {
        if (guarded && !guard)
            return;
        const QString title = shown->buttonTitleAtIndex(index);
        answer(title == kPay    ? QStringLiteral("pay")
               : title == kFail ? QStringLiteral("fail")
                                : QStringLiteral("cancel"),
               signedOrder, guard, block);
    });
    sheet->show();
}

QVariantMap LocalPaymentService::localAnswer(const QString &choice, const QString &signedOrder)
{
    if (choice == QLatin1String("pay")) {
        const qsizetype signAt = signedOrder.indexOf(QLatin1String("&sign="));
        const QString order = signAt < 0 ? signedOrder : signedOrder.left(signAt);
        return result(kPaidStatus, order + QStringLiteral("&success=\"true\"&sign_type=\"RSA\"&sign=\"stand-in\""),
                      QString());
    }
    if (choice == QLatin1String("fail"))
        return result(kFailedStatus, QString(), QStringLiteral("订单支付失败"));
    return result(kCancelledStatus, QString(), QStringLiteral("用户中途取消"));
}

// The choice in the stand-in service's words; its refusal or silence is a
// failed payment, with the service's message as the memo.
void LocalPaymentService::answer(const QString &choice, const QString &signedOrder, QObject *context,
                                 const ResultBlock &block)
{
    record(QStringLiteral("stand-in sheet: %1").arg(choice));
    const QString base = sys::Config::value(kStandInBaseKey).trimmed();
    const QUrl baseUrl(base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/'));
    if (!sys::Config::isWebAddress(base)) {
        const QVariantMap local = localAnswer(choice, signedOrder);
        QTimer::singleShot(0, platform::guard(context, [block, local]() { block(local); }));
        return;
    }
    auto *client = new net::HttpClient(baseUrl);
    const QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    auto deliver = [client, guard, guarded, block](const QVariantMap &answer) {
        client->deleteLater();
        if (!guarded || guard)
            block(answer);
    };
    client->post(
        QStringLiteral("devserver/payment"),
        {{QStringLiteral("order"), signedOrder}, {QStringLiteral("choice"), choice}}, nullptr,
        [deliver](const QJsonValue &json) {
            const QJsonObject reply = json.toObject();
            const QJsonObject content = reply.value(QStringLiteral("Content")).toObject();
            if (reply.value(QStringLiteral("Result")).toBool())
                deliver(content.toVariantMap());
            else
                deliver(result(kFailedStatus, QString(), content.value(QStringLiteral("ErrorMessage")).toString()));
        },
        [deliver](const net::Error &) {
            deliver(result(kFailedStatus, QString(), QStringLiteral("stand-in payment service unreachable")));
        });
}

void LocalPaymentService::handleOrderResultUrl(const QUrl &url, ResultBlock standby)
{
    const QVariantMap result = resultFromUrl(url);
    // A payment's result is the user's business: only its arrival is noted.
    record(QStringLiteral("order result received"));
    if (standby)
        standby(result);
}

void LocalPaymentService::handleAuthV2ResultUrl(const QUrl &url, ResultBlock block)
{
    const QVariantMap result = resultFromUrl(url);
    // The same URLs carry payment results: their status stays out of the log.
    record(QStringLiteral("auth v2 result received"));
    if (block)
        block(result);
}

void LocalPaymentService::handleAuthResultUrl(const QUrl &url, ResultBlock block)
{
    const QVariantMap result = resultFromUrl(url);
    record(QStringLiteral("auth result received"));
    if (block)
        block(result);
}

// ---- Order signing ----------------------------------------------------------

namespace {

// What these free came from the library, so it is open by then.
const sys::LibCrypto::Functions *opened()
{
    return sys::LibCrypto::functions();
}

struct KeyDeleter
{
    void operator()(EVP_PKEY *key) const { opened()->EVP_PKEY_free(key); }
};
struct BioDeleter
{
    void operator()(BIO *bio) const { opened()->BIO_free(bio); }
};
struct ContextDeleter
{
    void operator()(EVP_MD_CTX *context) const { opened()->EVP_MD_CTX_free(context); }
};
struct KeyContextDeleter
{
    void operator()(EVP_PKEY_CTX *context) const { opened()->EVP_PKEY_CTX_free(context); }
};

// Overwrites a copy of the key before its memory is released.
struct Wiped
{
    QByteArray bytes;
    ~Wiped()
    {
        if (!bytes.isEmpty())
            explicit_bzero(bytes.data(), size_t(bytes.size()));
    }
};

std::unique_ptr<EVP_PKEY, KeyDeleter> readKey(const sys::LibCrypto::Functions *crypto, const QByteArray &pem)
{
    std::unique_ptr<BIO, BioDeleter> bio(crypto->BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return nullptr;
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(crypto->PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key || crypto->EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        return nullptr;
    std::unique_ptr<EVP_PKEY_CTX, KeyContextDeleter> check(crypto->EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!check || crypto->EVP_PKEY_private_check(check.get()) != 1 || crypto->EVP_PKEY_pairwise_check(check.get()) != 1)
        return nullptr;
    return key;
}

} // namespace

QByteArray PaymentOrderSigner::pemFromKeyText(const QByteArray &keyText)
{
    // Views, not copies, of the key; the PEM is written into one buffer of
    // its final size, so growing it leaves no unwiped copy behind.
    const QByteArrayView body = QByteArrayView(keyText).trimmed();
    if (body.startsWith("-----BEGIN")) {
        QByteArray pem;
        pem.reserve(body.size() + 1);
        pem.append(body).append('\n');
        return pem;
    }
    constexpr QByteArrayView head("-----BEGIN PRIVATE KEY-----\n");
    constexpr QByteArrayView tail("-----END PRIVATE KEY-----\n");
    constexpr qsizetype kLine = 64;
    QByteArray pem;
    pem.reserve(head.size() + body.size() + (body.size() + kLine - 1) / kLine + tail.size());
    pem.append(head);
    for (qsizetype i = 0; i < body.size(); i += kLine)
        pem.append(body.sliced(i, std::min(kLine, body.size() - i))).append('\n');
    pem.append(tail);
    return pem;
}

std::optional<QString> PaymentOrderSigner::sign(const QString &order, const QByteArray &privateKey)
{
    const Wiped pem{pemFromKeyText(privateKey)};
    const sys::LibCrypto::Functions *crypto = sys::LibCrypto::functions();
    if (!crypto)
        return std::nullopt;
    const auto key = readKey(crypto, pem.bytes);
    crypto->ERR_clear_error();
    if (!key)
        return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(crypto->EVP_MD_CTX_new());
    EVP_PKEY_CTX *keyContext = nullptr;
    if (!context || crypto->EVP_DigestSignInit(context.get(), &keyContext, crypto->EVP_sha1(), nullptr, key.get()) != 1
        || crypto->EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    const QByteArray message = order.toUtf8();
    size_t length = 0;
    if (crypto->EVP_DigestSign(context.get(), nullptr, &length,
                               reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
        != 1)
        return std::nullopt;
    QByteArray signature(qsizetype(length), '\0');
    if (crypto->EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                               reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
        != 1)
        return std::nullopt;
    signature.resize(qsizetype(length));
    // Standard alphabet with "=" padding, one line.
    return QString::fromLatin1(signature.toBase64());
}

QString PaymentOrderSigner::percentEncoded(const QString &signature)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(signature));
}
