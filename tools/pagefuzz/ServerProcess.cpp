#include "ServerProcess.h"

#include "FakeServer.h"
#include "FuzzPages.h"
#include "HostilePages.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <vector>

namespace pagefuzz {

namespace {

void routeFirstPage(zt::FakeServer &server)
{
    server.route("GET", "/first", [](const zt::RecordedRequest &) {
        return zt::Reply::html(QStringLiteral("<h1>页</h1><p>%1 Every day.</p><table border=\"1\"><tr><td>%1</td>"
                                              "<td><img src=\"/pic/good?k=first\"></td></tr></table>"
                                              "<script>document.title=[1,2,3].map(function(n){return n*2}).join()"
                                              "</script>")
                                   .arg(zt::hostile::kSentence)
                                   .toUtf8());
    });
}

qint64 monotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The held port: takes every connection, reads what the client sends and
// answers nothing, until the client closes it. A page's requests there
// never end while it is shown; they go when the engine lets them go.
class HeldPort
{
public:
    // More held at once than this, the oldest is let go (a run's worth of
    // pages never comes near it, unless the engine keeps what it left);
    // fewer where the process may open fewer files, so an accept never
    // fails for want of one (its connection would wake every poll).
    static constexpr size_t kMostHeld = 2000;

    HeldPort()
    {
        rlimit files{};
        if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
            m_most = std::clamp<size_t>(files.rlim_cur / 2, 1, kMostHeld);
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_listener < 0)
            return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listener, 512) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            ::close(m_listener);
            m_listener = -1;
            return;
        }
        m_port = ntohs(address.sin_port);
    }
    ~HeldPort()
    {
        for (const int held : m_held)
            ::close(held);
        if (m_listener >= 0)
            ::close(m_listener);
    }

    int port() const { return m_port; }

    // What to poll: the listener, then every connection held.
    void watch(std::vector<pollfd> &fds) const
    {
        if (m_listener >= 0)
            fds.push_back({m_listener, POLLIN, 0});
        for (const int held : m_held)
            fds.push_back({held, POLLIN, 0});
    }

    // After a poll over what watch() gave, from `first` on.
    void handle(const std::vector<pollfd> &fds, size_t first)
    {
        std::deque<int> kept;
        size_t at = first;
        const bool incoming = m_listener >= 0 && (fds[at++].revents & POLLIN);
        for (const int held : m_held) {
            const short events = fds[at++].revents;
            if (events && !drain(held))
                ::close(held);
            else
                kept.push_back(held);
        }
        m_held.swap(kept);
        if (incoming)
            accept();
    }

private:
    // Reads what came and drops it; false once the client has let go.
    static bool drain(int fd)
    {
        char block[4096];
        for (;;) {
            const ssize_t got = ::recv(fd, block, sizeof block, MSG_DONTWAIT);
            if (got > 0)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return true;
            return false;
        }
    }

    void accept()
    {
        for (;;) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return;
            if (m_held.size() >= m_most) {
                ::close(m_held.front());
                m_held.pop_front();
            }
            m_held.push_back(fd);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    size_t m_most = kMostHeld;
    std::deque<int> m_held;
};

// The child: serves until the parent closes the lifeline or goes, letting
// go of the requests it recorded as it runs (a long run keeps none).
[[noreturn]] void serve(quint64 seed, int toParent, int lifeline)
{
    // Room for the held connections beside the page server's own.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    int ports[2] = {0, 0};
    {
        HeldPort held;
        zt::FakeServer server;
        std::unique_ptr<FuzzPages> pages;
        if (server.isListening() && held.port() > 0) {
            pages = std::make_unique<FuzzPages>(seed, server.port(), held.port());
            pages->serve(server);
            routeFirstPage(server);
            ports[0] = server.port();
            ports[1] = held.port();
        }
        while (::write(toParent, ports, sizeof ports) < 0 && errno == EINTR) { }
        ::close(toParent);
        qint64 clearedMs = monotonicMs();
        std::vector<pollfd> fds;
        while (ports[0] > 0) {
            fds.clear();
            fds.push_back({lifeline, POLLIN, 0});
            held.watch(fds);
            const int ready = ::poll(fds.data(), nfds_t(fds.size()), 1000);
            if (ready < 0 && errno != EINTR)
                break;
            if (ready > 0 && fds[0].revents)
                break;
            if (ready > 0)
                held.handle(fds, 1);
            if (monotonicMs() - clearedMs >= 1000) {
                server.clearRequests();
                clearedMs = monotonicMs();
            }
        }
        server.stop();
    }
    ::_exit(0);
}

} // namespace

ServerProcess::ServerProcess(quint64 seed)
{
    int toParent[2];
    int lifeline[2];
    if (::pipe2(toParent, O_CLOEXEC) != 0)
        return;
    if (::pipe2(lifeline, O_CLOEXEC) != 0) {
        ::close(toParent[0]);
        ::close(toParent[1]);
        return;
    }
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
        // Goes with the app, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(0);
        ::close(toParent[0]);
        ::close(lifeline[1]);
        serve(seed, toParent[1], lifeline[0]);
    }
    ::close(toParent[1]);
    ::close(lifeline[0]);
    m_lifeline = lifeline[1];
    if (m_pid < 0) {
        ::close(toParent[0]);
        stop();
        return;
    }
    int ports[2] = {0, 0};
    ssize_t got;
    while ((got = ::read(toParent[0], ports, sizeof ports)) < 0 && errno == EINTR) { }
    ::close(toParent[0]);
    if (got == ssize_t(sizeof ports) && ports[0] > 0) {
        m_port = ports[0];
        m_heldPort = ports[1];
    } else {
        stop();
    }
}

ServerProcess::~ServerProcess()
{
    stop();
}

QUrl ServerProcess::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

QUrl ServerProcess::url(const QString &path) const
{
    return baseUrl().resolved(QUrl(path.startsWith(QLatin1Char('/')) ? path.mid(1) : path));
}

void ServerProcess::stop()
{
    if (m_lifeline >= 0) {
        ::close(m_lifeline);
        m_lifeline = -1;
    }
    if (m_pid > 0) {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        m_pid = -1;
    }
}

} // namespace pagefuzz
