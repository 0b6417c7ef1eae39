/*
 * Answers reachability questions from an override when one is set, otherwise from Qt's network
 * information, whose backend is loaded once on demand. Missing knowledge is read as a working
 * Wi-Fi link, so callers are held back only by a definite report.
 */
#include "Reachability.h"

#include <QNetworkInformation>

#include <optional>

namespace net {

namespace {

std::optional<Reachability::Status> &overrideStatus()
{
    static std::optional<Reachability::Status> status;
    return status;
}

// Loaded on first question only: the backend may talk to system services.
QNetworkInformation *information()
{
    // Set before loading, so a failed load is not repeated; instance() is then null, which callers
    // must check.
    static bool tried = false;
    if (!tried) {
        tried = true;
        QNetworkInformation::loadDefaultBackend();
    }
    return QNetworkInformation::instance();
}

bool isCellular(const QNetworkInformation *info)
{
    return info->supports(QNetworkInformation::Feature::TransportMedium)
           && info->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
}

} // namespace

Reachability::Status Reachability::status()
{
    if (overrideStatus())
        return *overrideStatus();
    const QNetworkInformation *info = information();
    // Without a backend (or one that does not know) nothing says the network
    // is down; assume it is up and let requests find out.
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return ReachableViaWiFi;
    // Local and Site mean a link without internet, so they count as unreachable here.
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return NotReachable;
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    // A wired link, or a backend that cannot name the medium, is reported as Wi-Fi.
    return isCellular(info) ? ReachableViaWWAN : ReachableViaWiFi;
}

bool Reachability::isLocalWiFiReachable()
{
    if (overrideStatus())
        return *overrideStatus() == ReachableViaWiFi;
    const QNetworkInformation *info = information();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return true;
    // Only Disconnected rules the link out: with Site, status() says NotReachable while this still
    // answers true.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return false;
    return !isCellular(info);
}

Reachability::Status Reachability::statusForHost(const QString &host)
{
    Q_UNUSED(host);
    return status();
}

void Reachability::setOverride(Status status)
{
    overrideStatus() = status;
}

void Reachability::clearOverride()
{
    overrideStatus().reset();
}

} // namespace net
