// Heavy work on downloaded pictures (reading them from disk, decoding,
// writing them to disk) on two threads shared by the whole app, away from
// the screen's thread; each job's end is handed back on the screen's thread
// while its context lives. A job stopped before it starts is skipped, and a
// running decode sees its stop flag at its next step.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>

class QObject;

namespace ui {

class PictureWorker
{
public:
    PictureWorker() = delete;

    using Work = std::function<void(const std::atomic<bool> &stopped)>;
    using Done = std::function<void()>;
    // Set it to stop the job: once set, `done` is never called.
    using Stop = std::shared_ptr<std::atomic<bool>>;

    // Threads at most: a screen of photos is decoded two at a time, leaving
    // the rest of a phone's cores to the screen and the network.
    static constexpr int kThreads = 2;

    // Runs `work` in a worker thread, then `done` (if any) on the screen's
    // thread, unless `context` (if given) is gone by then or the job was
    // stopped. Call on the screen's thread.
    static Stop run(QObject *context, Work work, Done done = nullptr);

    // Jobs queued or running, their ends not yet handed back.
    static int jobsUnderWay();
};

} // namespace ui
