/*
 * Turns a password into a text that carries its own scheme, rounds and salt beside the hash, and
 * tests a password by deriving the hash again from those stored values. Both ways run through
 * derive, whose empty result means failure: seal then gives an empty string and matches gives
 * false.
 */
#include "PasswordSeal.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace PasswordSeal {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Enough for a demo server's accounts; a login stays quick under the sanitizers.
constexpr int kRounds = 20000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int rounds)
{
    const QByteArray text = password.toUtf8();
    QByteArray hash(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char *>(hash.data()))
        != 1)
        return {};
    return hash;
}

} // namespace

QString seal(const QString &password)
{
    if (password.isEmpty())
        return {};
    QByteArray salt(kSaltBytes, '\0');
    // fillRange counts 32-bit words, so 16 bytes are 4 of them; a kSaltBytes that is no multiple
    // of 4 would leave its last bytes zero.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    const QByteArray hash = derive(password, salt, kRounds);
    if (hash.isEmpty())
        return {};
    return QStringList{kScheme, QString::number(kRounds), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool matches(const QString &sealed, const QString &password)
{
    const QStringList parts = sealed.split(QLatin1Char('$'));
    bool ok = false;
    const int rounds = parts.size() == 4 ? parts.at(1).toInt(&ok) : 0;
    // Rounds come from the seal, so older seals outlive a change of kRounds; the cap, 10 * 20000 =
    // 200000, keeps a damaged count from stalling a login.
    if (!ok || parts.at(0) != kScheme || rounds < 1 || rounds > 10 * kRounds || password.isEmpty())
        return false;
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    const QByteArray hash = derive(password, QByteArray::fromBase64(parts.at(2).toLatin1()), rounds);
    // CRYPTO_memcmp reads hash.size() bytes of both, hence the size test first.
    return !hash.isEmpty() && hash.size() == expected.size()
           && CRYPTO_memcmp(hash.constData(), expected.constData(), size_t(hash.size())) == 0;
}

} // namespace PasswordSeal
