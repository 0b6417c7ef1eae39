// Pieces the sign-up screens of both wizards share.
#pragma once

#include <QString>

namespace signup {

// Texts the sign-up shows in place of a secret: one bullet per character.
QString maskedSecret(const QString &secret);

} // namespace signup
