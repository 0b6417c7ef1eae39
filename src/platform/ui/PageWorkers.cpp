#include "PageWorkers.h"

#include "FontLookupThread.h"

#include "platform/sys/HandOff.h"

#include <QDeadlineTimer>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <climits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ui {

namespace {

std::atomic<int> pendingWork{0};

// glibc raises its thresholds as large blocks are freed: up to 32 MB for a
// block to be mapped alone, and 64 MB of freed memory kept at the top of a
// thread's arena, which malloc_trim() never gives back there. After a few
// large pages each worker's arena kept 15-20 MB freed at its top, for good.
// Fixed, a block of 1 MB or more is mapped alone and unmapped when freed,
// and an arena's top gives back what is past 4 MB.
void boundKeptMemory()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
}

QThreadPool &pool()
{
    // Never deleted: its threads may still be in a step when the process
    // ends, and a page's thread never ends while the app runs.
    static QThreadPool *workers = [] {
        boundKeptMemory();
        auto *made = new QThreadPool;
        made->setMaxThreadCount(PageWorkers::kWorkers);
        made->setExpiryTimeout(-1);
        made->setObjectName(QStringLiteral("page workers"));
        return made;
    }();
    return *workers;
}

} // namespace

void PageWorkers::run(std::function<void()> work)
{
    ++pendingWork;
    pool().start(sys::handedOff([work = std::move(work)]() mutable {
        work();
        work = nullptr;
        // The last work: the lookups' faces go before it counts as ended.
        // Should other work come meanwhile, its lookups start a thread anew.
        if (pendingWork.load() == 1)
            FontLookupThread::endIdle();
        if (--pendingWork == 0)
            releaseFreedMemory();
    }));
}

bool PageWorkers::stopAll(const QDeadlineTimer &deadline)
{
    QThreadPool &workers = pool();
    workers.clear();
    if (!workers.waitForDone(int(std::min<qint64>(deadline.remainingTime(), INT_MAX))))
        return false;
    // The lookups' fonts go with their thread now, while the fonts they
    // came from are still there, as when no page is under way.
    FontLookupThread::endIdle();
    return true;
}

void PageWorkers::releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

int PageWorkers::pending()
{
    return pendingWork.load();
}

} // namespace ui
