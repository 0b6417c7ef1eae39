// The devserver's demo merchant: a partner, a seller and an RSA key pair
// made fresh at every start, so a developer can walk an order to its
// payment without any real merchant data. The private key goes only to the
// file the developer names (for the app's PAYMENT_KEY_FILE); the devserver
// keeps the public half to check the orders the app signs.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace DemoPayment {

// The app's built-in partner id, so a walk needs to set only the seller.
inline const QString kPartner = QStringLiteral("7315004962718843");
// An address that can never reach a real account.
inline const QString kSeller = QStringLiteral("demo-seller@devserver.invalid");

struct KeyPair
{
    QByteArray privatePem; // PKCS #8
    QByteArray publicPem;  // SubjectPublicKeyInfo
};

// A new RSA key pair; none when OpenSSL fails.
std::optional<KeyPair> generate();

// Writes the private key to a new file readable by its owner only; false
// with *error when the file cannot be written.
bool writePrivateKey(const QString &path, const QByteArray &pem, QString *error);

// Whether the base64 text is the RSA PKCS #1 v1.5 SHA-1 signature of the
// message under the public key (the payment service's order signature).
bool verify(const QByteArray &publicPem, const QByteArray &message, const QByteArray &base64Signature);

} // namespace DemoPayment
