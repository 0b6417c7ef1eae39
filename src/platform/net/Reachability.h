// Is the network reachable, and through which kind of link. Answers come from
// the platform's network information where it has a backend; tests set an
// override.
#pragma once

#include <QString>

namespace net {

class Reachability
{
public:
    // The phone platform's numbering: 0 none, 1 Wi-Fi, 2 mobile network.
    enum Status { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

    // The general internet connection.
    static Status status();
    static bool isReachable() { return status() != NotReachable; }
    static bool isReachableViaWiFi() { return status() == ReachableViaWiFi; }
    static bool isReachableViaWWAN() { return status() == ReachableViaWWAN; }

    // The local Wi-Fi link (a wired link counts as one here): up even when
    // only the local network can be reached.
    static bool isLocalWiFiReachable();

    // A named host: without sending anything the best answer is the general
    // connection's.
    static Status statusForHost(const QString &host);

    // Tests: answer this instead of asking the platform.
    static void setOverride(Status status);
    static void clearOverride();
};

} // namespace net
