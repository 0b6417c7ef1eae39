// The device the app believes it runs on: a profile from configuration
// (model, system version, idiom, screen) so tests and the developer can run
// the app as an old or new system, phone or tablet, 320 or 375 points wide.
#pragma once

#include <QSizeF>
#include <QString>

namespace sys {

enum class Idiom { Phone, Pad };

struct DeviceProfile
{
    QString model = QStringLiteral("iPhone");
    QString systemVersion = QStringLiteral("8.4");
    Idiom idiom = Idiom::Phone;
    QString name = QStringLiteral("Zelvara Phone");
    QSizeF screenSize = QSizeF(375, 667); // points, portrait
    qreal scale = 2;
    // Whether a phone's on-screen keyboard is emulated: it "shows" while a
    // field edits and screens move out of its way. A phone has one; the
    // desktop app, typed on a real keyboard, is configured without
    // (DEVICE_KEYBOARD "none"), so nothing moves for a keyboard never seen.
    bool onScreenKeyboard = true;
};

class Device
{
public:
    // The profile in use: configuration (DEVICE_MODEL, DEVICE_SYSTEM_VERSION,
    // DEVICE_IDIOM "phone"/"pad", DEVICE_SCREEN "375x667", DEVICE_SCALE,
    // DEVICE_NAME, DEVICE_KEYBOARD "none"/"emulated") or the defaults above, unless a test set one. Read once and
    // kept; resetProfile() reads the configuration again on next use.
    static const DeviceProfile &profile();
    static void setProfile(const DeviceProfile &profile);
    static void resetProfile();

    static QString model();
    static QString systemVersion();
    // The leading number of the system version ("7.1.2" -> 7.1).
    static double systemVersionNumber();
    static double versionNumber(const QString &version);
    static Idiom idiom();
    static QString name();
    static QSizeF screenSize();
    static qreal scale();
    static bool hasOnScreenKeyboard();
    // "375x667" -> 375 x 667; an empty size when unreadable.
    static QSizeF parseScreenSize(const QString &text);
    // The screen size the configuration sets (DEVICE_SCREEN), or the
    // profile's default: what the device starts with.
    static QSizeF configuredScreenSize();

    // Stable per installation, kept in the data folder ("XXXXXXXX-XXXX-...").
    static QString identifierForVendor();
    static QString advertisingIdentifier();
    // Hardware address of the primary network interface, "%02X:%02X:..."; all
    // zeros when there is none.
    static QString macAddress();
    // Six bytes as "%02X:%02X:%02X:%02X:%02X:%02X"; empty for any other length.
    static QString formatMacAddress(const QByteArray &bytes);
};

// Version texts of the app itself.
class AppInfo
{
public:
    static QString shortVersion(); // "1.0.0"
    static QString buildVersion(); // "100"
};

} // namespace sys
