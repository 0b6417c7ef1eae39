// The pages' local server, in a process of its own. The pages it makes run
// to megabytes, and what its threads free stays in their malloc arenas: in
// the app's process that was counted as the app's memory (most of what the
// runs said the app held). Apart, the app's figure is the app's, and the
// server stands in for the far end as a real one does.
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
    int m_lifeline = -1;
};

} // namespace pagefuzz
