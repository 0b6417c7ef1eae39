// Configuration read at start: environment variables ZELVARA_<KEY> first,
// then "KEY=value" lines of the configuration file (ZELVARA_CONFIG, or
// zelvara.conf in the app's config folder), then the caller's default.
// Every key the app reads is declared once so `zelvara --help` can list it.
// A key declared as an address must hold an http or https address when it
// is set at all: the app refuses to start with one that is not, rather than
// send its requests somewhere else. Safe to use from any thread: the
// launcher reads it while the app's library declares its keys as it loads.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sys {

class Config
{
public:
    struct Key
    {
        QString name; // "API_BASE" -> environment ZELVARA_API_BASE
        QString defaultValue;
        QString description;
        bool address = false;
    };

    // Declares a key (idempotent); returns its name so it can initialise a constant.
    static QString declare(const QString &name, const QString &defaultValue, const QString &description);
    // The same for a server or page address (see addressErrors()).
    static QString declareAddress(const QString &name, const QString &defaultValue, const QString &description);
    static QList<Key> declaredKeys();

    // The value of a key: environment, then file, then the declared default
    // (or the given fallback when the key was never declared).
    static QString value(const QString &name, const QString &fallback = {});
    static int intValue(const QString &name, int fallback);

    // The text `zelvara --help` prints: every declared key with its default.
    static QString helpText();

    // Whether text is an address requests can go to: http or https, with a
    // host, well formed. The one check every address setting passes.
    static bool isWebAddress(const QString &text);
    // One line per address key that is set (not empty) to something that
    // is no web address, naming the key, its value and where it was set.
    // An empty one is unset: its default applies.
    static QStringList addressErrors();

    // Tests: forget the values read from the file and any overrides.
    static void setOverride(const QString &name, const QString &value);
    static void clearOverrides();
    static void reload();
};

} // namespace sys
