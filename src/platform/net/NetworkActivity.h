// How many HTTP requests are on the wire right now, over every client of the
// process: a request counts from when it is handed to the network until it
// finishes, fails, times out or is aborted. Requests still waiting in a
// client's queue do not count. The status-bar spinner follows this.
#pragma once

#include <QObject>

namespace net {

class NetworkActivity : public QObject
{
    Q_OBJECT
public:
    static NetworkActivity *instance();

    int activeCount() const { return m_count; }

    // The clients' bookkeeping: one begin per request sent, one end when it
    // is over. An end without a begin is ignored.
    void begin();
    void end();

signals:
    void activeCountChanged(int count);

private:
    NetworkActivity() = default;
    int m_count = 0;
};

} // namespace net
