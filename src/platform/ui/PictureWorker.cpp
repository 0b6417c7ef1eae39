#include "PictureWorker.h"

#include "platform/sys/ExitStatus.h"
#include "platform/sys/HandOff.h"

#include <QCoreApplication>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

struct Job
{
    std::atomic<bool> stopped{false};
    bool bound = false;
    QPointer<QObject> context;
    PictureWorker::Work work;
    PictureWorker::Done done;
};

int underWay = 0;

// Jobs not yet ended, for quitting.
QMutex liveMutex;
std::vector<std::weak_ptr<Job>> &liveJobs()
{
    static std::vector<std::weak_ptr<Job>> jobs;
    return jobs;
}

QThreadPool &pool()
{
    static QThreadPool *made = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(PictureWorker::kThreads);
        // Quitting stops every job and waits for the threads: none may run
        // on into the image plugins and fonts the teardown destroys, so one
        // still running then ends the process at once.
        qAddPostRoutine([] {
            {
                QMutexLocker lock(&liveMutex);
                for (const std::weak_ptr<Job> &weak : liveJobs())
                    if (const auto job = weak.lock())
                        job->stopped = true;
            }
            pool().clear();
            if (!pool().waitForDone(5000))
                sys::ExitStatus::endNow();
        });
        return p;
    }();
    return *made;
}

// Lives on the screen's thread: the ends of the jobs are posted to it.
QObject *home()
{
    static QObject *made = new QObject;
    return made;
}

void ended(const std::shared_ptr<Job> &job)
{
    --underWay;
    if (!job->stopped && (!job->bound || job->context) && job->done)
        job->done();
    job->work = nullptr;
    job->done = nullptr;
    QMutexLocker lock(&liveMutex);
    auto &live = liveJobs();
    live.erase(std::remove_if(live.begin(), live.end(), [](const std::weak_ptr<Job> &w) { return w.expired(); }),
               live.end());
}

} // namespace

PictureWorker::Stop PictureWorker::run(QObject *context, Work work, Done done)
{
    Q_ASSERT(!QCoreApplication::instance() || QCoreApplication::instance()->thread() == QThread::currentThread());
    auto job = std::make_shared<Job>();
    job->bound = context != nullptr;
    job->context = context;
    job->work = std::move(work);
    job->done = std::move(done);
    QObject *receiver = home();
    {
        QMutexLocker lock(&liveMutex);
        liveJobs().push_back(job);
    }
    ++underWay;
    pool().start(sys::handedOff([job, receiver] {
        if (!job->stopped)
            job->work(job->stopped);
        QMetaObject::invokeMethod(
            receiver, sys::handedOff([job] { ended(job); }), Qt::QueuedConnection);
    }));
    return Stop(job, &job->stopped);
}

int PictureWorker::jobsUnderWay()
{
    return underWay;
}

} // namespace ui
