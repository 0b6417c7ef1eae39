/*
 * Makes an RSA key pair as PEM text, writes the private half to a file and checks signatures
 * against the public half. The functions share no state: the caller carries the PEM bytes from
 * generate() to the other two. OpenSSL objects live in unique_ptrs, so each early return frees
 * them.
 */
#include "DemoPayment.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <memory>
#include <unistd.h>

namespace DemoPayment {

namespace {

constexpr int kKeyBits = 2048;

// One deleter for three OpenSSL types: unique_ptr picks the overload by pointer type.
struct Free
{
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
    void operator()(BIO *p) const { BIO_free(p); }
    void operator()(EVP_MD_CTX *p) const { EVP_MD_CTX_free(p); }
};

QByteArray bioText(BIO *bio)
{
    char *data = nullptr;
    // The BIO still owns these bytes, so they are copied out before it is freed.
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

} // namespace

std::optional<KeyPair> generate()
{
    std::unique_ptr<EVP_PKEY, Free> key(EVP_RSA_gen(kKeyBits));
    std::unique_ptr<BIO, Free> priv(BIO_new(BIO_s_mem()));
    std::unique_ptr<BIO, Free> pub(BIO_new(BIO_s_mem()));
    // The null cipher leaves the private key's PEM unencrypted, so no passphrase is needed to read
    // it.
    if (!key || !priv || !pub
        || PEM_write_bio_PKCS8PrivateKey(priv.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1)
        return std::nullopt;
    return KeyPair{bioText(priv.get()), bioText(pub.get())};
}

bool writePrivateKey(const QString &path, const QByteArray &pem, QString *error)
{
    const QByteArray name = path.toLocal8Bit();
    // Never through a link, and owner-only even when the file was there before.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        if (fd >= 0)
            ::close(fd);
        *error = QStringLiteral("cannot write the payment key file %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const ssize_t written = ::write(fd, pem.constData(), size_t(pem.size()));
    ::close(fd);
    // One comparison catches both an error (-1) and a short write.
    if (written != pem.size()) {
        *error = QStringLiteral("cannot write the payment key file %1").arg(path);
        return false;
    }
    return true;
}

bool verify(const QByteArray &publicPem, const QByteArray &message, const QByteArray &base64Signature)
{
    // Strict decoding yields an empty array on any malformed input, rejected below. A 2048-bit
    // key's signature is 256 bytes, or 344 base64 characters.
    const QByteArray signature = QByteArray::fromBase64(base64Signature, QByteArray::AbortOnBase64DecodingErrors);
    if (signature.isEmpty())
        return false;
    std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(publicPem.constData(), int(publicPem.size())));
    std::unique_ptr<EVP_PKEY, Free> key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
    // Owned by the digest context, so it must not be freed separately.
    EVP_PKEY_CTX *keyContext = nullptr;
    if (!key || !context || EVP_DigestVerifyInit(context.get(), &keyContext, EVP_sha1(), nullptr, key.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1)
        return false;
    // Only 1 means a match; 0 and negative results both count as false.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(message.constData()),
                            size_t(message.size()))
           == 1;
}

} // namespace DemoPayment
