#include "PaymentService.h"

#include "ServicesLog.h"
#include "platform/Guard.h"
#include "platform/sys/Config.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <QTimer>
#include <QUrlQuery>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>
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

void LocalPaymentService::payOrder(const QString &signedOrder, const QString &appScheme, QObject *context,
                                   ResultBlock block)
{
    record(QStringLiteral("pay order (%1 characters) scheme=%2").arg(signedOrder.size()).arg(appScheme));
    if (!block)
        return;
    QVariantMap answer = standInAnswer();
    if (answer.isEmpty())
        answer = QVariantMap{{QStringLiteral("resultStatus"), kCancelledStatus},
                             {QStringLiteral("result"), QString()},
                             {QStringLiteral("memo"), QStringLiteral("no payment app")}};
    QTimer::singleShot(0, platform::guard(context, [block, answer]() { block(answer); }));
}

QVariantMap LocalPaymentService::standInAnswer()
{
    QFile file(sys::Config::value(kStandInResultKey));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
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

struct KeyDeleter
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct BioDeleter
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
struct ContextDeleter
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
struct KeyContextDeleter
{
    void operator()(EVP_PKEY_CTX *context) const { EVP_PKEY_CTX_free(context); }
};

// Overwrites a copy of the key before its memory is released.
struct Wiped
{
    QByteArray bytes;
    ~Wiped()
    {
        if (!bytes.isEmpty())
            OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    }
};

std::unique_ptr<EVP_PKEY, KeyDeleter> readKey(const QByteArray &pem)
{
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return nullptr;
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        return nullptr;
    std::unique_ptr<EVP_PKEY_CTX, KeyContextDeleter> check(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!check || EVP_PKEY_private_check(check.get()) != 1 || EVP_PKEY_pairwise_check(check.get()) != 1)
        return nullptr;
    return key;
}

// Standard alphabet with "=" padding, one line.
QByteArray base64(const QByteArray &bytes)
{
    QByteArray out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                        reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    out.resize(written);
    return out;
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
    const auto key = readKey(pem.bytes);
    ERR_clear_error();
    if (!key)
        return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    EVP_PKEY_CTX *keyContext = nullptr;
    if (!context || EVP_DigestSignInit(context.get(), &keyContext, EVP_sha1(), nullptr, key.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    const QByteArray message = order.toUtf8();
    size_t length = 0;
    if (EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(message.constData()),
                       size_t(message.size()))
        != 1)
        return std::nullopt;
    QByteArray signature(qsizetype(length), '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
        != 1)
        return std::nullopt;
    signature.resize(qsizetype(length));
    return QString::fromLatin1(base64(signature));
}

QString PaymentOrderSigner::percentEncoded(const QString &signature)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(signature));
}
