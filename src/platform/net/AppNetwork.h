// Network access managers that end while the application still stands.
//
// A manager ends its own thread as it goes, and that thread closes the
// connections it kept; closing a TLS one looks Qt's TLS backend up again.
// Left to go with the application's children, once the application was no
// more, that look-up said "QObject::connect(QObject, Unknown): invalid
// nullptr parameter" at the end of every run that had used TLS.
#pragma once

class QNetworkAccessManager;

namespace net {

class AppNetwork
{
public:
    AppNetwork() = delete;

    // A new manager, the application's child, deleted as the application's
    // end begins (with its post routines). Made on the application's thread.
    static QNetworkAccessManager *make();
};

} // namespace net
