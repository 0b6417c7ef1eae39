// The screen size as the configuration spells it. Apart from the rest of
// Device because the launch library needs it: the launcher sizes the
// launch picture before the app's own code is loaded.
#include "Device.h"

#include "Config.h"

namespace sys {

QSizeF Device::parseScreenSize(const QString &text)
{
    const QString t = text.trimmed().toLower();
    const int x = t.indexOf(QLatin1Char('x'));
    if (x <= 0)
        return {};
    bool okW = false;
    bool okH = false;
    const double w = t.left(x).trimmed().toDouble(&okW);
    const double h = t.mid(x + 1).trimmed().toDouble(&okH);
    if (!okW || !okH || w <= 0 || h <= 0)
        return {};
    return QSizeF(w, h);
}

QSizeF Device::configuredScreenSize()
{
    const QSizeF screen = parseScreenSize(Config::value(QStringLiteral("DEVICE_SCREEN")));
    return screen.isEmpty() ? DeviceProfile().screenSize : screen;
}

} // namespace sys
