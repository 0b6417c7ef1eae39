// Generic items by service and account in a file readable only by its user.
// Values are never stored in plain text: retrievable items are encrypted
// with a per-installation key; check-only items keep a salted hash.
#pragma once

#include <QString>

namespace sys {

class Keychain
{
public:
    // Retrievable secret; empty when none.
    static QString passwordForService(const QString &service, const QString &account);
    static bool setPassword(const QString &password, const QString &service, const QString &account);
    // True when an item was there and is gone.
    static bool deletePassword(const QString &service, const QString &account);
    static bool hasItem(const QString &service, const QString &account);

    // Check-only secret (a passcode): stored as a salted, slow hash; an empty
    // one removes the item. verifyPassword() also checks retrievable items.
    static bool setCheckOnlyPassword(const QString &password, const QString &service, const QString &account);
    static bool verifyPassword(const QString &password, const QString &service, const QString &account);

    static QString filePath();
};

} // namespace sys
