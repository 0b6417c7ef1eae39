/*
 * Resolves named settings from several layers: program overrides, environment variables, a
 * configuration file and declared defaults, in that order. Keys are declared by the code that uses
 * them, often during static initialisation, and the same list feeds the help text and the address
 * check. All layers except the environment live in one shared State, which the public methods
 * touch only under a recursive lock. The file is read lazily, on the first lookup that gets past
 * the override and the environment, and again after reload().
 */
#include "Config.h"

#include "Device.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <mutex>

namespace sys {

namespace {

struct State
{
    State();

    QList<Config::Key> keys;
    QHash<QString, QString> fileValues;
    QHash<QString, QString> overrides;
    bool fileRead = false;
};

// The platform's own keys are declared here rather than where they are read,
// so `--help` lists them even before anything asked for the device.
State::State()
{
    // A default-built profile supplies most of the defaults, so they are not spelled out a second
    // time here.
    const DeviceProfile d;
    const auto size = QStringLiteral("%1x%2").arg(d.screenSize.width()).arg(d.screenSize.height());
    keys.append({QStringLiteral("DEVICE_MODEL"), d.model, QStringLiteral("Device model text the app reports")});
    keys.append({QStringLiteral("DEVICE_SYSTEM_VERSION"), d.systemVersion,
                 QStringLiteral("System version the app believes it runs on (e.g. 7.1, 8.0)")});
    keys.append({QStringLiteral("DEVICE_IDIOM"), QStringLiteral("phone"), QStringLiteral("Device kind: phone or pad")});
    keys.append({QStringLiteral("DEVICE_SCREEN"), size,
                 QStringLiteral("Screen size in points, WIDTHxHEIGHT (320x568, 375x667)")});
    keys.append(
        {QStringLiteral("DEVICE_SCALE"), QString::number(d.scale), QStringLiteral("Screen scale (pixels per point)")});
    keys.append({QStringLiteral("DEVICE_NAME"), d.name, QStringLiteral("Device name the app reports")});
    keys.append({QStringLiteral("DEVICE_KEYBOARD"), QStringLiteral("none"),
                 QStringLiteral("On-screen keyboard: none (typed on a real keyboard; nothing moves out of its way) "
                                "or emulated (a phone's keyboard shows while a field edits)")});
}

// Built on first use, so a declaration made from another source file's static initialiser finds it
// ready whatever the initialisation order.
State &state()
{
    static State s;
    return s;
}

// The launcher reads settings while the app's library, opened beside it,
// declares its keys as it loads: every reach into the state holds this.
std::recursive_mutex &stateLock()
{
    // Recursive because addressErrors() holds it while calling value(), which takes it again; a
    // plain mutex would deadlock there.
    static std::recursive_mutex lock;
    return lock;
}

using Hold = std::lock_guard<std::recursive_mutex>;

QString configFilePath()
{
    const QString named = qEnvironmentVariable("ZELVARA_CONFIG");
    if (!named.isEmpty())
        return named;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/zelvara.conf";
}

// Called with the lock held, since it fills the shared state.
void readFile()
{
    State &s = state();
    if (s.fileRead)
        return;
    // Set before the file is opened, so a missing file is not tried again on each lookup; only
    // reload() allows another attempt.
    s.fileRead = true;
    QFile file(configFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The first '=' splits the line, so "A=b=c" gives A the value "b=c". Lines without '=' or
        // with nothing before it are skipped.
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        QString key = line.left(eq).trimmed();
        // Names are stored without the prefix, whose length is the 8 cut off here, so
        // "ZELVARA_DEVICE_NAME=x" and "DEVICE_NAME=x" set the same key. When a key is repeated,
        // the last line wins.
        if (key.startsWith("ZELVARA_"))
            key = key.mid(8);
        s.fileValues.insert(key, line.mid(eq + 1).trimmed());
    }
}

// A value as it can be shown on one line of a terminal: quoted, control
// characters escaped.
QString quoted(const QString &value)
{
    QString text = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            text += QLatin1Char('\\');
            text += c;
        } else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            text += c;
        }
    }
    return text + QLatin1Char('"');
}

// The first declaration of a name wins: a later one changes neither default nor description, but
// still gets the name back, so its caller can look the key up as usual.
QString declareKey(Config::Key key)
{
    const Hold hold(stateLock());
    for (const Config::Key &held : state().keys)
        if (held.name == key.name)
            return key.name;
    state().keys.append(key);
    return key.name;
}

} // namespace

QString Config::declare(const QString &name, const QString &defaultValue, const QString &description)
{
    return declareKey({name, defaultValue, description, false});
}

QString Config::declareAddress(const QString &name, const QString &defaultValue, const QString &description)
{
    return declareKey({name, defaultValue, description, true});
}

QList<Config::Key> Config::declaredKeys()
{
    const Hold hold(stateLock());
    // Returns a copy, so the caller can walk it after the lock is released, even while more keys
    // are being declared.
    return state().keys;
}

// The first layer that has the name decides. `fallback` is reached only for a name that was never
// declared; a declared key without a setting gives its default, even an empty one.
QString Config::value(const QString &name, const QString &fallback)
{
    const Hold hold(stateLock());
    State &s = state();
    if (s.overrides.contains(name))
        return s.overrides.value(name);
    const QByteArray env = qgetenv(("ZELVARA_" + name).toUtf8().constData());
    // An empty variable counts as unset and falls through, whereas an empty override or a bare
    // "KEY=" line in the file is itself the answer.
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    readFile();
    if (s.fileValues.contains(name))
        return s.fileValues.value(name);
    for (const Key &key : s.keys)
        if (key.name == name)
            return key.defaultValue;
    return fallback;
}

int Config::intValue(const QString &name, int fallback)
{
    bool ok = false;
    // No fallback is passed on: an undeclared name gives empty text, which fails to parse and so
    // ends in `fallback`, as does text like "30s".
    const int v = value(name).toInt(&ok);
    return ok ? v : fallback;
}

QString Config::helpText()
{
    const Hold hold(stateLock());
    QString text;
    QTextStream out(&text);
    out << "Configuration is read from the environment (ZELVARA_<KEY>), then from\n"
        << "KEY=value lines in " << configFilePath() << " (or the file named by ZELVARA_CONFIG).\n"
        << "A setting marked [address] that is set to anything but an http or https address stops\n"
        << "the start: zelvara names it and its value on stderr and exits with status 2. An empty\n"
        << "address counts as unset: the default applies.\n\n";
    // Keys appear in the order they were declared, the device keys first because State's
    // constructor adds them.
    for (const Key &key : state().keys) {
        out << "  ZELVARA_" << key.name << (key.address ? " [address]" : "") << "\n      " << key.description;
        if (!key.defaultValue.isEmpty())
            out << " (default: " << key.defaultValue << ")";
        out << "\n";
    }
    return text;
}

bool Config::isWebAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

QStringList Config::addressErrors()
{
    const Hold hold(stateLock());
    QStringList errors;
    for (const Key &key : state().keys) {
        const QString value = Config::value(key.name);
        if (!key.address || value.trimmed().isEmpty() || isWebAddress(value))
            continue;
        // Follows the same order as value(), so the origin named is the layer the value came from.
        // The file's values are already loaded when they are consulted, because value() reads the
        // file whenever neither an override nor the environment answers.
        QString origin;
        if (state().overrides.contains(key.name))
            origin = QStringLiteral("set by the program");
        else if (!qgetenv(("ZELVARA_" + key.name).toUtf8().constData()).isEmpty())
            origin = QStringLiteral("set in the environment");
        else if (state().fileValues.contains(key.name))
            origin = QStringLiteral("set in ") + configFilePath();
        else
            origin = QStringLiteral("built-in default");
        // The three texts go in with a single arg() call, so a "%3" inside the value is printed as
        // it stands instead of being replaced by the origin.
        errors << QStringLiteral("ZELVARA_%1=%2 (%3) is not an http or https address")
                      .arg(key.name, quoted(value), origin);
    }
    return errors;
}

void Config::setOverride(const QString &name, const QString &value)
{
    const Hold hold(stateLock());
    state().overrides.insert(name, value);
}

void Config::clearOverrides()
{
    const Hold hold(stateLock());
    state().overrides.clear();
}

void Config::reload()
{
    // Only the file's layer is dropped; overrides and declared keys stay. The file is opened again
    // by the next lookup that needs it, not here.
    const Hold hold(stateLock());
    state().fileValues.clear();
    state().fileRead = false;
}

} // namespace sys
