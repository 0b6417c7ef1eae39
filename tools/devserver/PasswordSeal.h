// How the devserver keeps a password: a salted PBKDF2 hash, never the
// password itself, in memory and in the world's file alike.
#pragma once

#include <QString>

namespace PasswordSeal {

// "pbkdf2-sha256$ROUNDS$SALT$HASH" (base64) with a new random salt; empty
// for an empty password (an account without one).
QString seal(const QString &password);

// Whether the password is the one the seal was made of.
bool matches(const QString &sealed, const QString &password);

} // namespace PasswordSeal
