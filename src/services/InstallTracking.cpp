#include "InstallTracking.h"

#include "ServicesLog.h"

#include "platform/net/HttpClient.h"
#include "platform/sys/Config.h"

namespace {

QString escaped(const QString &text)
{
    // Every reserved character escaped, so a device name with "&" or "="
    // stays one value.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QUrl InstallTracking::pingUrl(const QString &endpoint, const QString &appKey, const QString &deviceName,
                              const QString &mac, const QString &idfa, const QString &idfv)
{
    const QString base = endpoint.trimmed();
    if (!sys::Config::isWebAddress(base))
        return {};
    QString root = base;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    const QString address
        = QStringLiteral("%1/ping/%2/?devicename=%3&mac=%4&idfa=%5&idfv=%6")
              .arg(root, escaped(appKey), escaped(deviceName), escaped(mac), escaped(idfa), escaped(idfv));
    return QUrl(address, QUrl::StrictMode);
}

bool InstallTracking::ping(const QString &endpoint, const QString &appKey, const QString &deviceName,
                           const QString &mac, const QString &idfa, const QString &idfv)
{
    const QUrl url = pingUrl(endpoint, appKey, deviceName, mac, idfa, idfv);
    if (url.isEmpty() || !url.isValid()) {
        qCDebug(lcServices) << "install tracking: no endpoint configured, nothing sent";
        return false;
    }
    qCDebug(lcServices) << "install tracking: ping sent";
    net::HttpClient::fireAndForget(url);
    return true;
}
