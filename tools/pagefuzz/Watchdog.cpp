#include "Watchdog.h"

#include "PageFuzzer.h"

#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebPictureLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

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

} // namespace

Watchdog::Watchdog(const PageFuzzer &fuzzer, int stallSeconds)
    : m_thread([this, &fuzzer, stallSeconds] { watch(fuzzer, stallSeconds); })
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
                // Said by the screen's thread: the loaders' counts and replies
                // are its own.
                QMetaObject::invokeMethod(
                    qApp,
                    [&fuzzer, page = view.page] {
                        std::printf("pagefuzz: page %d under way for %d s; pages under way: %s; page threads %d, "
                                    "decodes %d, sockets open %d, network replies alive: pages %d, pictures %d\n",
                                    page, kSlowPageSeconds, qPrintable(fuzzer.pagesUnderWayText()),
                                    ui::WebPageLoader::pagesUnderWay(), ui::WebPictureLoader::decodesUnderWay(),
                                    openSockets(), ui::WebPageLoader::repliesAlive(),
                                    ui::WebPictureLoader::repliesAlive());
                        std::fflush(stdout);
                    },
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
