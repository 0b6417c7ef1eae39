#include "PageWorkers.h"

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

QThreadPool &pool()
{
    // Never deleted: its threads may still be in a step when the process
    // ends, and a page's thread never ends while the app runs.
    static QThreadPool *workers = [] {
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
        if (--pendingWork == 0)
            releaseFreedMemory();
    }));
}

bool PageWorkers::stopAll(const QDeadlineTimer &deadline)
{
    QThreadPool &workers = pool();
    workers.clear();
    return workers.waitForDone(int(std::min<qint64>(deadline.remainingTime(), INT_MAX)));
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
