/*
 * Keeps passwords as items in one JSON file, each found by its service and account. setPassword()
 * seals the text so that passwordForService() can give it back; setCheckOnlyPassword() stores a
 * salted hash that verifyPassword() can only compare against. Each change reads the whole list,
 * alters it in memory and writes it all back, and a stored item's "kind" decides how it is read
 * later. The cryptography goes through a table of libcrypto functions, and when that table is not
 * available, sealing, opening and hashing fail and nothing new is stored.
 */
#include "Keychain.h"

#include "Paths.h"
#include "PrivateFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "LibCrypto.h"

#include <memory>

// Retrievable items are sealed with AES-256-GCM under a random key kept in a
// second 0600 file. That keeps secrets out of a casual read of the item file
// (a backup, a pasted log, a look over the shoulder); it does not protect
// against the same user, who can read the key file too. Check-only items keep
// a salted PBKDF2 hash, so their text is not recoverable even with the key.

namespace sys {

namespace {

constexpr int kKeyBytes = 32;
// 12 bytes is the nonce length GCM takes by default in libcrypto, so no call sets it. unseal()
// cuts stored values by this and kTagBytes, so changing either makes existing items unreadable.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr int kSaltBytes = 16;
// verifyPassword() hashes to this length and sameBytes() rejects unequal lengths, so another value
// would make stored hashes stop matching.
constexpr int kHashBytes = 32;
// Can change without breaking old items: each hashed item records the count it was made with, and
// verifyPassword() uses that one.
constexpr int kIterations = 100000;

// These texts are written to the file as each item's "kind" and compared on reading, so a changed
// spelling orphans items already stored.
const QString kSealed = QStringLiteral("aes-256-gcm");
const QString kHashed = QStringLiteral("pbkdf2-sha256");

QString keyPath()
{
    return Paths::data() + QStringLiteral("/keychain.key");
}

QByteArray randomBytes(int count)
{
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    // Empty is the one failure signal here; callers test for it before they use the bytes as key,
    // nonce or salt.
    if (!crypto)
        return {};
    QByteArray bytes(count, '\0');
    if (crypto->RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        return {};
    return bytes;
}

// The installation's key; made on first write. Reading never makes one, so a
// lost key file does not silently turn existing items into garbage.
QByteArray installationKey(bool create)
{
    const QByteArray key = privatefile::read(keyPath());
    if (key.size() == kKeyBytes)
        return key;
    // A key file with content of the wrong length, say 20 bytes, is never replaced, even when
    // create is true: a new key could not open items sealed under the old one.
    if (!create || !key.isEmpty())
        return {};
    const QByteArray made = randomBytes(kKeyBytes);
    // The key is handed out only once it is written, otherwise an item could be sealed under a key
    // that is lost when the program ends.
    if (made.isEmpty() || !privatefile::write(keyPath(), made))
        return {};
    return made;
}

// Binds a sealed value to its item, so values cannot be swapped between items.
QByteArray associatedData(const QString &service, const QString &account)
{
    // The zero byte marks where the service ends: without it "ab" with "c" and "a" with "bc" would
    // bind to the same bytes.
    return service.toUtf8() + '\0' + account.toUtf8();
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// nonce + ciphertext + tag; empty on failure.
QByteArray seal(const QByteArray &key, const QByteArray &plain, const QByteArray &aad)
{
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    if (!crypto)
        return {};
    // Each seal needs a fresh nonce, as GCM loses its protection when one repeats under the same
    // key. It is no secret and travels in front of the ciphertext.
    const QByteArray nonce = randomBytes(kNonceBytes);
    CipherContext ctx(crypto->EVP_CIPHER_CTX_new(), crypto->EVP_CIPHER_CTX_free);
    if (nonce.isEmpty() || !ctx)
        return {};
    // GCM ciphertext is as long as the plain text, with the tag put right behind it. A 10-byte
    // password gives 12 + 10 + 16 = 38 bytes in the end; an empty one still gives 28, so an empty
    // result can only mean failure.
    QByteArray out(plain.size() + kTagBytes, '\0');
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    int len = 0;
    int total = 0;
    // The order matters: key and nonce first, then the associated data, then the text. A null
    // output buffer tells libcrypto that the bytes are to be authenticated only, not encrypted.
    if (crypto->EVP_EncryptInit_ex(ctx.get(), crypto->EVP_aes_256_gcm(), nullptr,
                                   reinterpret_cast<const unsigned char *>(key.constData()),
                                   reinterpret_cast<const unsigned char *>(nonce.constData()))
            != 1
        || crypto->EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()),
                                     aad.size())
               != 1
        || crypto->EVP_EncryptUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char *>(plain.constData()),
                                     plain.size())
               != 1)
        return {};
    // Saved because the next call overwrites len. The tag can be fetched only after EncryptFinal
    // has completed it.
    total = len;
    if (crypto->EVP_EncryptFinal_ex(ctx.get(), o + total, &len) != 1)
        return {};
    total += len;
    if (crypto->EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, o + total) != 1)
        return {};
    out.resize(total + kTagBytes);
    return nonce + out;
}

// Reverses seal() with the same key and associated data. *plain is written only on success, so on
// false the caller's bytes are unchanged.
bool unseal(const QByteArray &key, const QByteArray &sealed, const QByteArray &aad, QByteArray *plain)
{
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    if (!crypto)
        return false;
    // Exactly 28 bytes passes: that is an empty text, sealed.
    if (sealed.size() < kNonceBytes + kTagBytes)
        return false;
    // For 38 bytes: 0 to 11 are the nonce, 12 to 21 the ciphertext, 22 to 37 the tag.
    const QByteArray nonce = sealed.left(kNonceBytes);
    const QByteArray cipher = sealed.mid(kNonceBytes, sealed.size() - kNonceBytes - kTagBytes);
    QByteArray tag = sealed.right(kTagBytes);
    CipherContext ctx(crypto->EVP_CIPHER_CTX_new(), crypto->EVP_CIPHER_CTX_free);
    if (!ctx)
        return false;
    QByteArray out(cipher.size() + 16, '\0');
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    int len = 0;
    int total = 0;
    if (crypto->EVP_DecryptInit_ex(ctx.get(), crypto->EVP_aes_256_gcm(), nullptr,
                                   reinterpret_cast<const unsigned char *>(key.constData()),
                                   reinterpret_cast<const unsigned char *>(nonce.constData()))
            != 1
        || crypto->EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()),
                                     aad.size())
               != 1
        || crypto->EVP_DecryptUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char *>(cipher.constData()),
                                     cipher.size())
               != 1)
        return false;
    total = len;
    // DecryptFinal checks the tag, so it must be set first. Until that check passes, the bytes in
    // out are unverified, which is why they are copied to the caller only afterwards.
    if (crypto->EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1
        || crypto->EVP_DecryptFinal_ex(ctx.get(), o + total, &len) != 1)
        return false; // wrong key or altered item
    total += len;
    out.resize(total);
    *plain = out;
    return true;
}

// Salt and count come from the caller, so that a check can repeat the hash with the values stored
// in the item.
QByteArray pbkdf2(const QString &password, const QByteArray &salt, int iterations)
{
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    if (!crypto)
        return {};
    const QByteArray pw = password.toUtf8();
    QByteArray hash(kHashBytes, '\0');
    if (crypto->PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                                  salt.size(), iterations, crypto->EVP_sha256(), kHashBytes,
                                  reinterpret_cast<unsigned char *>(hash.data()))
        != 1)
        return {};
    return hash;
}

// Equal, in a time that does not tell where they differ.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
    // both sides. Without libcrypto nothing counts as equal.
    return crypto && a.size() == b.size() && crypto->CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

QByteArray fromBase64(const QJsonValue &value)
{
    // A missing field or one that is no string becomes empty bytes, which unseal() rejects as too
    // short.
    return QByteArray::fromBase64(value.toString().toLatin1());
}

QJsonArray readItems()
{
    const QJsonDocument doc = QJsonDocument::fromJson(privatefile::read(Keychain::filePath()));
    // Text that does not parse as a JSON object, empty text included, reads as a list without
    // items.
    return doc.object().value(QStringLiteral("items")).toArray();
}

bool writeItems(const QJsonArray &items)
{
    const QJsonObject root{{QStringLiteral("version"), 1}, {QStringLiteral("items"), items}};
    return privatefile::write(Keychain::filePath(), QJsonDocument(root).toJson(QJsonDocument::Indented));
}

int indexOf(const QJsonArray &items, const QString &service, const QString &account)
{
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        if (item.value(QStringLiteral("service")).toString() == service
            && item.value(QStringLiteral("account")).toString() == account)
            return i;
    }
    return -1;
}

// Replaces the whole item of the same service and account, whatever its kind, so a check-only
// password takes the place of a retrievable one and the pair stays unique.
bool storeItem(const QString &service, const QString &account, QJsonObject item)
{
    item.insert(QStringLiteral("service"), service);
    item.insert(QStringLiteral("account"), account);
    QJsonArray items = readItems();
    const int at = indexOf(items, service, account);
    if (at >= 0)
        items.replace(at, item);
    else
        items.append(item);
    return writeItems(items);
}

bool readSealed(const QJsonObject &item, const QString &service, const QString &account, QByteArray *plain)
{
    if (item.value(QStringLiteral("kind")).toString() != kSealed)
        return false;
    const QByteArray key = installationKey(false);
    if (key.isEmpty()) {
        qWarning("Keychain: the installation key is missing; items cannot be read");
        return false;
    }
    // The associated data is made from what the caller asked for, not from the item's own fields,
    // so a value moved under another name fails its tag check.
    return unseal(key, fromBase64(item.value(QStringLiteral("data"))), associatedData(service, account), plain);
}

} // namespace

QString Keychain::filePath()
{
    return Paths::data() + QStringLiteral("/keychain.json");
}

QString Keychain::passwordForService(const QString &service, const QString &account)
{
    const QJsonArray items = readItems();
    const int at = indexOf(items, service, account);
    QByteArray plain;
    // An empty result can mean no item, a check-only item, a failed opening or an empty password;
    // hasItem() tells the first case from the others.
    if (at < 0 || !readSealed(items.at(at).toObject(), service, account, &plain))
        return {};
    return QString::fromUtf8(plain);
}

bool Keychain::setPassword(const QString &password, const QString &service, const QString &account)
{
    const QByteArray key = installationKey(true);
    if (key.isEmpty())
        return false;
    // Sealed before the list is touched, so a failure here leaves an earlier password in place.
    const QByteArray sealed = seal(key, password.toUtf8(), associatedData(service, account));
    if (sealed.isEmpty())
        return false;
    return storeItem(
        service, account,
        {{QStringLiteral("kind"), kSealed}, {QStringLiteral("data"), QString::fromLatin1(sealed.toBase64())}});
}

bool Keychain::deletePassword(const QString &service, const QString &account)
{
    QJsonArray items = readItems();
    const int at = indexOf(items, service, account);
    // False also when there was nothing to delete, not only when writing fails.
    if (at < 0)
        return false;
    items.removeAt(at);
    return writeItems(items);
}

bool Keychain::hasItem(const QString &service, const QString &account)
{
    return indexOf(readItems(), service, account) >= 0;
}

bool Keychain::setCheckOnlyPassword(const QString &password, const QString &service, const QString &account)
{
    // An empty passcode means no lock: no item, so hasItem() tells whether one is set.
    if (password.isEmpty()) {
        deletePassword(service, account);
        // Judged by whether the item is gone, since deletePassword() returns false for one that
        // never existed, which is a success here.
        return !hasItem(service, account);
    }
    // A new salt each time gives the same passcode a different hash in each item.
    const QByteArray salt = randomBytes(kSaltBytes);
    const QByteArray hash = salt.isEmpty() ? QByteArray() : pbkdf2(password, salt, kIterations);
    if (hash.isEmpty())
        return false;
    return storeItem(service, account,
                     {{QStringLiteral("kind"), kHashed},
                      {QStringLiteral("iterations"), kIterations},
                      {QStringLiteral("salt"), QString::fromLatin1(salt.toBase64())},
                      {QStringLiteral("hash"), QString::fromLatin1(hash.toBase64())}});
}

bool Keychain::verifyPassword(const QString &password, const QString &service, const QString &account)
{
    const QJsonArray items = readItems();
    const int at = indexOf(items, service, account);
    if (at < 0)
        return false;
    const QJsonObject item = items.at(at).toObject();
    if (item.value(QStringLiteral("kind")).toString() == kHashed) {
        const int iterations = item.value(QStringLiteral("iterations")).toInt();
        // toInt() gives 0 for a missing or non-numeric count, which ends here before any hashing.
        if (iterations < 1)
            return false;
        const QByteArray hash = pbkdf2(password, fromBase64(item.value(QStringLiteral("salt"))), iterations);
        // The empty check matters: a failed hash and a missing stored one are both zero bytes long
        // and would otherwise compare equal.
        return !hash.isEmpty() && sameBytes(hash, fromBase64(item.value(QStringLiteral("hash"))));
    }
    // A retrievable item can be checked as well.
    QByteArray plain;
    // An item of an unknown kind gets here too, and readSealed() refuses it.
    if (!readSealed(item, service, account, &plain))
        return false;
    return sameBytes(password.toUtf8(), plain);
}

} // namespace sys
