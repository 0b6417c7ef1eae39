// How a finished QNetworkReply failed on its way, told apart from what the
// server answered; the HTTP client and the web view judge replies by it.
#pragma once

#include <QNetworkReply>

namespace net {

// The reply ended before the body its headers announced: the connection was
// lost mid-reply. The network layer reports that as RemoteHostClosedError,
// or, depending on how its socket events interleave, as another error or none
// at all. Ask before reading the body.
bool isCutShort(const QNetworkReply &reply);

// The transport failure of a finished reply, NoError when the server's whole
// answer arrived (whatever its status). Errors below the HTTP content range
// are transport failures even after a status line came, and so is any error
// when none came; a reply cut short is RemoteHostClosedError whatever the
// network layer said. Ask before reading the body.
QNetworkReply::NetworkError transportFailure(const QNetworkReply &reply);

} // namespace net
