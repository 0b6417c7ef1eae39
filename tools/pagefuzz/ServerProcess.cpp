#include "ServerProcess.h"

#include "FakeServer.h"
#include "FuzzPages.h"
#include "HostilePages.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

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

// The child: serves until the parent closes the lifeline or goes, letting
// go of the requests it recorded as it runs (a long run keeps none).
[[noreturn]] void serve(quint64 seed, int toParent, int lifeline)
{
    int port = 0;
    {
        zt::FakeServer server;
        std::unique_ptr<FuzzPages> pages;
        if (server.isListening()) {
            pages = std::make_unique<FuzzPages>(seed, server.port());
            pages->serve(server);
            routeFirstPage(server);
            port = server.port();
        }
        while (::write(toParent, &port, sizeof port) < 0 && errno == EINTR) { }
        ::close(toParent);
        pollfd watch{lifeline, POLLIN, 0};
        while (port > 0) {
            const int ready = ::poll(&watch, 1, 1000);
            if (ready > 0 || (ready < 0 && errno != EINTR))
                break;
            server.clearRequests();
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
    int port = 0;
    ssize_t got;
    while ((got = ::read(toParent[0], &port, sizeof port)) < 0 && errno == EINTR) { }
    ::close(toParent[0]);
    if (got == ssize_t(sizeof port) && port > 0)
        m_port = port;
    else
        stop();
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
