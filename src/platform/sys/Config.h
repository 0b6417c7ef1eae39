// Configuration read at start: environment variables ZELVARA_<KEY> first,
// then "KEY=value" lines of the configuration file (ZELVARA_CONFIG, or
// zelvara.conf in the app's config folder), then the caller's default.
// Every key the app reads is declared once so `zelvara --help` can list it.
#pragma once

#include <QList>
#include <QString>

namespace sys {

class Config
{
public:
    struct Key
    {
        QString name; // "API_BASE" -> environment ZELVARA_API_BASE
        QString defaultValue;
        QString description;
    };

    // Declares a key (idempotent); returns its name so it can initialise a constant.
    static QString declare(const QString &name, const QString &defaultValue, const QString &description);
    static QList<Key> declaredKeys();

    // The value of a key: environment, then file, then the declared default
    // (or the given fallback when the key was never declared).
    static QString value(const QString &name, const QString &fallback = {});
    static int intValue(const QString &name, int fallback);

    // The text `zelvara --help` prints: every declared key with its default.
    static QString helpText();

    // Tests: forget the values read from the file and any overrides.
    static void setOverride(const QString &name, const QString &value);
    static void clearOverrides();
    static void reload();
};

} // namespace sys
