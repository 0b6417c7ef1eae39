// The pages' local server, in a process of its own. The pages it makes run
// to megabytes, and what its threads free stays in their malloc arenas: in
// the app's process that was counted as the app's memory (most of what the
// runs said the app held). Apart, the app's figure is the app's, and the
// server stands in for the far end as a real one does.
//
// Beside the pages' port it has a held port: a request there is read and
// never answered, its connection held open until the client lets go (the
// page left) or the run ends; on one poll loop of the child's own, so the
// page server's few threads are never taken by a held reply.
#pragma once

#include <QString>
#include <QUrl>

#include <sys/types.h>

namespace pagefuzz {

class ServerProcess
{
public:
    // Forks the server of seed `seed`'s pages; make it before any thread
    // starts (the child runs nothing of the parent's but the server).
    explicit ServerProcess(quint64 seed);
    ~ServerProcess();

    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    bool isListening() const { return m_port > 0; }
    int port() const { return m_port; }
    // Where requests are held unanswered (0 without one).
    int heldPort() const { return m_heldPort; }
    qint64 pid() const { return m_pid; }
    // "http://127.0.0.1:PORT/"
    QUrl baseUrl() const;
    QUrl url(const QString &path) const;

    // Closes the server's lifeline and waits for it to end (delayed replies
    // are cut short).
    void stop();

private:
    pid_t m_pid = -1;
    int m_port = 0;
    int m_heldPort = 0;
    int m_lifeline = -1;
};

} // namespace pagefuzz
