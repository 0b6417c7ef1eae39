#include "SignUpViews.h"

namespace signup {

QString maskedSecret(const QString &secret)
{
    // Count what the user typed, not UTF-16 units, so a character outside
    // the basic plane shows as one bullet like it does in a secure field.
    const qsizetype characters = secret.toUcs4().size();
    return QString(characters, QChar(0x2022));
}

} // namespace signup
