/*
 * Answers questions about the device from one profile, built from configuration on first use and
 * then kept. The plain getters go through profile(), so a profile put in by setProfile() changes
 * what they report at once, and resetProfile() makes the next one read the configuration again.
 * The two identifiers and the hardware address stand outside the profile: the identifiers live in
 * files in the data folder, and the address is looked up from the system's interfaces on each
 * call.
 */
#include "Device.h"

#include "Config.h"
#include "Paths.h"
#include "PrivateFile.h"

#include <QNetworkInterface>
#include <QUuid>

#include <optional>

namespace sys {

namespace {

std::optional<DeviceProfile> &currentProfile()
{
    // Empty means the configuration has not been read yet; profile() fills it and resetProfile()
    // empties it again.
    static std::optional<DeviceProfile> profile;
    return profile;
}

// The device keys are declared by Config itself (so `--help` lists them
// before anything asked for the device); these are their names.
DeviceProfile profileFromConfig()
{
    // Starts with the struct's defaults, so a key that is empty or unreadable leaves its default
    // standing.
    DeviceProfile profile;
    const QString model = Config::value(QStringLiteral("DEVICE_MODEL"));
    if (!model.isEmpty())
        profile.model = model;
    const QString version = Config::value(QStringLiteral("DEVICE_SYSTEM_VERSION"));
    if (!version.isEmpty())
        profile.systemVersion = version;
    const QString name = Config::value(QStringLiteral("DEVICE_NAME"));
    if (!name.isEmpty())
        profile.name = name;

    // Trimmed and lowercased, so " Pad " counts as "pad"; a text that matches none of these names
    // keeps the default, Phone.
    const QString idiom = Config::value(QStringLiteral("DEVICE_IDIOM")).trimmed().toLower();
    if (idiom == QLatin1String("pad") || idiom == QLatin1String("tablet"))
        profile.idiom = Idiom::Pad;
    else if (idiom == QLatin1String("phone"))
        profile.idiom = Idiom::Phone;

    profile.screenSize = Device::configuredScreenSize();

    bool ok = false;
    // Empty text does not parse as a number, so an unset scale, like "0" or "-1", leaves the
    // default of 2.
    const double scale = Config::value(QStringLiteral("DEVICE_SCALE")).toDouble(&ok);
    if (ok && scale > 0)
        profile.scale = scale;

    // Unlike the keys above, this one overwrites the struct's default in every case: a text other
    // than "emulated" turns the keyboard off.
    profile.onScreenKeyboard = Config::value(QStringLiteral("DEVICE_KEYBOARD")).trimmed().toLower()
                               == QLatin1String("emulated");
    return profile;
}

// A UUID made on first use and kept in the data folder, so it stays the same
// for this installation.
QString storedIdentifier(const QString &fileName)
{
    const QString path = Paths::data() + QLatin1Char('/') + fileName;
    const QString stored = QString::fromLatin1(privatefile::read(path)).trimmed();
    // Text that does not parse as a UUID comes back null, and a new identifier then replaces it in
    // the file.
    if (!QUuid::fromString(stored).isNull())
        return stored;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    privatefile::write(path, made.toLatin1());
    return made;
}

} // namespace

const DeviceProfile &Device::profile()
{
    auto &profile = currentProfile();
    if (!profile)
        profile = profileFromConfig();
    // The reference points into the shared optional: setProfile() changes what it shows, and it
    // must not be held across resetProfile().
    return *profile;
}

void Device::setProfile(const DeviceProfile &profile)
{
    currentProfile() = profile;
}

void Device::resetProfile()
{
    currentProfile().reset();
}

QString Device::model()
{
    return profile().model;
}

QString Device::systemVersion()
{
    return profile().systemVersion;
}

double Device::systemVersionNumber()
{
    return versionNumber(profile().systemVersion);
}

double Device::versionNumber(const QString &version)
{
    // Digits, then at most one dot and its digits: "7.1.2" reads 7.1, "8" 8,
    // anything unreadable 0.
    const QString text = version.trimmed();
    int end = 0;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    if (end == 0)
        return 0;
    if (end < text.size() && text.at(end) == QLatin1Char('.')) {
        int frac = end + 1;
        while (frac < text.size() && text.at(frac).isDigit())
            ++frac;
        // A dot counts only with a digit after it: "8." stops at "8", while "7.1.2" moves the end
        // past "7.1" and leaves ".2" out.
        if (frac > end + 1)
            end = frac;
    }
    return text.left(end).toDouble();
}

Idiom Device::idiom()
{
    return profile().idiom;
}

QString Device::name()
{
    return profile().name;
}

QSizeF Device::screenSize()
{
    return profile().screenSize;
}

bool Device::hasOnScreenKeyboard()
{
    return profile().onScreenKeyboard;
}

qreal Device::scale()
{
    return profile().scale;
}

QString Device::identifierForVendor()
{
    return storedIdentifier(QStringLiteral("identifierForVendor"));
}

QString Device::advertisingIdentifier()
{
    return storedIdentifier(QStringLiteral("advertisingIdentifier"));
}

QString Device::macAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        QByteArray bytes;
        for (const QString &part : iface.hardwareAddress().split(QLatin1Char(':'))) {
            bool ok = false;
            const uint value = part.toUInt(&ok, 16);
            if (!ok || value > 0xff) {
                // One bad part discards the whole address, since the size check below then fails.
                // An interface without an address ends here too: its empty text splits into one
                // empty part, which is no number.
                bytes.clear();
                break;
            }
            bytes.append(static_cast<char>(value));
        }
        // Only Ethernet-style six-byte addresses; tunnels report none or zeros.
        if (bytes.size() == 6 && bytes != QByteArray(6, '\0'))
            return formatMacAddress(bytes);
    }
    return formatMacAddress(QByteArray(6, '\0'));
}

QString Device::formatMacAddress(const QByteArray &bytes)
{
    if (bytes.size() != 6)
        return {};
    // Read as unsigned, because a signed char of 0xAB would widen to a negative int and print as
    // FFFFFFAB.
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
}

QString AppInfo::shortVersion()
{
    return QStringLiteral(ZELVARA_VERSION);
}

QString AppInfo::buildVersion()
{
    return QStringLiteral(ZELVARA_BUILD);
}

} // namespace sys
