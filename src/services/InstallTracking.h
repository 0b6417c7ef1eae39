// The fire-and-forget install-tracking request sent at launch: GET
// "<endpoint>/ping/<app key>/?devicename=..&mac=..&idfa=..&idfv=..".
#pragma once

#include <QString>
#include <QUrl>

class InstallTracking
{
public:
    // The request's address; empty when no endpoint is configured or the
    // endpoint is not an http(s) address.
    static QUrl pingUrl(const QString &endpoint, const QString &appKey, const QString &deviceName, const QString &mac,
                        const QString &idfa, const QString &idfv);
    // Sends it without waiting or looking at the answer; false (nothing
    // sent) when there is no address.
    static bool ping(const QString &endpoint, const QString &appKey, const QString &deviceName, const QString &mac,
                     const QString &idfa, const QString &idfv);
};
