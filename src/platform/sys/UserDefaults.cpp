#include "UserDefaults.h"

#include "Paths.h"
#include "PrivateFile.h"

#include <QSettings>

#include <cstdlib>
#include <memory>

namespace sys {

namespace {

std::unique_ptr<UserDefaults> &standardInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

// QSettings reads "/" and "\" as group separators, drops leading and doubled
// ones, and compares keys case-insensitively on some platforms. Keys here are
// arbitrary texts (Chinese, mixed case), so only [a-z0-9] is written as is and
// every other UTF-8 byte as "_" and two hex digits: the result has no
// separators and no case to lose.
QString encodedKey(const QString &key)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = key.toUtf8();
    QString out;
    out.reserve(utf8.size() + 8);
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            out += QLatin1Char(c);
        } else {
            out += QLatin1Char('_');
            out += QLatin1Char(hex[byte >> 4]);
            out += QLatin1Char(hex[byte & 0xf]);
        }
    }
    // An empty key would be the group itself.
    return out.isEmpty() ? QStringLiteral("_") : out;
}

// The ini format keeps only texts: a number or a boolean would come back as
// text. Every other value is therefore wrapped in a one-entry map, which
// QSettings stores as a serialised variant with exact types (nested maps
// included); texts stay readable in the file.
const QString kWrapped = QStringLiteral("v");

QVariant wrapped(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value;
    return QVariantMap{{kWrapped, value}};
}

QVariant unwrapped(const QVariant &stored)
{
    if (stored.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = stored.toMap();
        if (map.size() == 1 && map.contains(kWrapped))
            return map.value(kWrapped);
    }
    return stored;
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number read from the front of a text, as the phone's string conversions
// do: leading blanks skipped, reading stops at the first character that does
// not fit ("28天" is 28), nothing readable is 0.
double leadingDouble(const QString &text)
{
    const QByteArray latin = text.toUtf8();
    return std::strtod(latin.constData(), nullptr);
}

qint64 leadingInteger(const QString &text)
{
    const QByteArray latin = text.toUtf8();
    return std::strtoll(latin.constData(), nullptr, 10);
}

// "Y", "y", "T", "t" or a digit 1-9 after blanks, a sign and leading zeros.
bool leadingBool(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        ++i;
    while (i < text.size() && text.at(i) == '0')
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

} // namespace

UserDefaults &UserDefaults::standard()
{
    auto &instance = standardInstance();
    if (!instance)
        instance = std::make_unique<UserDefaults>(Paths::data() + QStringLiteral("/UserDefaults.ini"));
    return *instance;
}

void UserDefaults::resetStandard()
{
    standardInstance().reset();
}

UserDefaults::UserDefaults(const QString &filePath)
{
    // Made 0600 before QSettings first writes it; QSettings then replaces it
    // keeping that mode (and sync() checks again).
    privatefile::ensureExists(filePath);
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}

bool UserDefaults::contains(const QString &key) const
{
    return m_settings->contains(encodedKey(key));
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    return unwrapped(m_settings->value(encodedKey(key)));
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isNumber(value))
        return value.toString();
    return {};
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return leadingInteger(value.toString());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return static_cast<qint64>(value.toDouble());
    if (isNumber(value) || value.typeId() == QMetaType::Bool)
        return value.toLongLong();
    return 0;
}

double UserDefaults::doubleForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return leadingDouble(value.toString());
    if (isNumber(value) || value.typeId() == QMetaType::Bool)
        return value.toDouble();
    return 0;
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return leadingBool(value.toString());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0;
    return false;
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    // Storing nothing removes the key.
    if (!value.isValid() || value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    m_settings->setValue(encodedKey(key), wrapped(value));
    synchronize();
}

void UserDefaults::setString(const QString &value, const QString &key)
{
    // An empty text is a value, unlike a null one.
    m_settings->setValue(encodedKey(key), value.isNull() ? QString(QLatin1String("")) : value);
    synchronize();
}

void UserDefaults::setInteger(qint64 value, const QString &key)
{
    setObject(QVariant::fromValue(value), key);
}

void UserDefaults::setDouble(double value, const QString &key)
{
    setObject(QVariant(value), key);
}

void UserDefaults::setBool(bool value, const QString &key)
{
    setObject(QVariant(value), key);
}

void UserDefaults::setDictionary(const QVariantMap &value, const QString &key)
{
    setObject(QVariant(value), key);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    const QString encoded = encodedKey(key);
    if (!m_settings->contains(encoded))
        return;
    m_settings->remove(encoded);
    synchronize();
}

void UserDefaults::synchronize()
{
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        qWarning("UserDefaults: cannot write %s", qPrintable(m_settings->fileName()));
    privatefile::restrict(m_settings->fileName());
}

} // namespace sys
