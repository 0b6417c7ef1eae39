// Key pairs the shop tests make for themselves: PEM texts of a key and the
// check of an order signature with the public half.
#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace testkeys {

struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

inline QByteArray pem(EVP_PKEY *key, bool isPrivate)
{
    BIO *bio = BIO_new(BIO_s_mem());
    if (isPrivate)
        PEM_write_bio_PKCS8PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    else
        PEM_write_bio_PUBKEY(bio, key);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}

// Whether `signature` (base64) is the PKCS #1 v1.5 SHA-1 signature of `text`.
inline bool verifies(EVP_PKEY *key, const QString &text, const QString &signature)
{
    const QByteArray raw = QByteArray::fromBase64(signature.toLatin1());
    const QByteArray message = text.toUtf8();
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    EVP_PKEY_CTX *keyContext = nullptr;
    bool ok = EVP_DigestVerifyInit(context, &keyContext, EVP_sha1(), nullptr, key) == 1
              && EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) == 1
              && EVP_DigestVerify(context, reinterpret_cast<const unsigned char *>(raw.constData()), size_t(raw.size()),
                                  reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
                     == 1;
    EVP_MD_CTX_free(context);
    return ok;
}

} // namespace testkeys
