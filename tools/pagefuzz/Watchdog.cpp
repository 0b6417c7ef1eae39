#include "Watchdog.h"

#include "PageFuzzer.h"

#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebPictureLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace pagefuzz {

namespace {

int openSockets()
{
    int sockets = 0;
    for (const QString &fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot))
        sockets += QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + fd).contains(QLatin1String("socket:"))
                       ? 1
                       : 0;
    return sockets;
}

// Asks `url` through `network` and says what came, and when.
void askAgain(QNetworkAccessManager *network, const QUrl &url, const char *how)
{
    QElapsedTimer clock;
    clock.start();
    QNetworkRequest request(url);
    request.setTransferTimeout(20000);
    QNetworkReply *reply = network->get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, clock, how] {
        std::printf("pagefuzz: asked again %s: error %d, %lld bytes, in %lld ms\n", how, int(reply->error()),
                    (long long)reply->readAll().size(), (long long)clock.elapsed());
        std::fflush(stdout);
        reply->deleteLater();
    });
}

// Said by the screen's thread: the loaders' counts and replies are its own.
void saySlowPage(const PageFuzzer &fuzzer, int page, const QUrl &again)
{
    std::printf("pagefuzz: page %d under way for %d s; pages under way: %s; page threads %d, "
                "decodes %d, sockets open %d, network replies alive: pages %d, pictures %d\n",
                page, Watchdog::kSlowPageSeconds, qPrintable(fuzzer.pagesUnderWayText()),
                ui::WebPageLoader::pagesUnderWay(), ui::WebPictureLoader::decodesUnderWay(), openSockets(),
                ui::WebPageLoader::repliesAlive(), ui::WebPictureLoader::repliesAlive());
    std::fflush(stdout);
    static bool asked = false;
    if (asked)
        return;
    asked = true;
    // The same host through the pages' network, another name for it there
    // (a connection of its own), and a network of its own.
    QNetworkAccessManager *pages = ui::WebPageLoader::pageNetwork();
    QUrl byName = again;
    byName.setHost(QStringLiteral("localhost"));
    askAgain(pages, again, "through the pages' network");
    askAgain(pages, byName, "through the pages' network, by name");
    static auto *own = new QNetworkAccessManager(qApp);
    askAgain(own, again, "through a network of its own");
}

} // namespace

Watchdog::Watchdog(const PageFuzzer &fuzzer, int stallSeconds, const QUrl &askAgain)
    : m_askAgain(askAgain), m_thread([this, &fuzzer, stallSeconds] { watch(fuzzer, stallSeconds); })
{ }

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void Watchdog::watch(const PageFuzzer &fuzzer, int stallSeconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    int seen = -1;
    auto since = std::chrono::steady_clock::now();
    // Each view's page, since when it has been on it, and whether it was said.
    struct OnPage
    {
        int page = -1;
        std::chrono::steady_clock::time_point since;
        bool said = false;
    };
    std::vector<OnPage> views;
    while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_done; })) {
        const std::vector<int> pages = fuzzer.pagesUnderWay();
        views.resize(pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            OnPage &view = views[i];
            if (view.page != pages[i]) {
                view = {pages[i], std::chrono::steady_clock::now(), false};
            } else if (view.page >= 0 && !view.said
                       && std::chrono::steady_clock::now() - view.since > std::chrono::seconds(kSlowPageSeconds)) {
                view.said = true;
                QMetaObject::invokeMethod(
                    qApp, [&fuzzer, page = view.page, askAgain = m_askAgain] { saySlowPage(fuzzer, page, askAgain); },
                    Qt::QueuedConnection);
            }
        }
        const int now = fuzzer.progress();
        if (now != seen) {
            seen = now;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(stallSeconds)) {
            std::fprintf(stderr,
                         "pagefuzz: FAILED: no progress for %d s after %d pages; pages under way: %s; "
                         "page threads %d, decodes %d\n",
                         stallSeconds, fuzzer.progress(), qPrintable(fuzzer.pagesUnderWayText()),
                         ui::WebPageLoader::pagesUnderWay(), ui::WebPictureLoader::decodesUnderWay());
            std::fflush(stderr);
            _exit(2);
        }
    }
}

} // namespace pagefuzz
