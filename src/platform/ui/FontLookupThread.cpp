#include "FontLookupThread.h"

#include "FontFaces.h"

#include <QTextLayout>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ui {

namespace {

struct Request
{
    const std::vector<FontLookupThread::Sample> *samples = nullptr;
    const std::atomic<bool> *stopped = nullptr;
    const std::function<void(size_t)> *laidOut = nullptr;
};

struct Lookups
{
    // One caller's samples at a time: held from its request to its end.
    std::mutex turn;
    // The request between its caller and the thread.
    std::mutex mutex;
    std::condition_variable asked;
    std::condition_variable answered;
    const Request *request = nullptr;
    // Asked to end with nothing laid out: no page is under way.
    bool end = false;
    bool answer = false;
    // Whether the thread ends after this request.
    bool retiring = false;
    std::thread thread;
    int layouts = 0;
    std::atomic<int> started{0};
};

Lookups &lookups()
{
    // Never destroyed: a quit that could not wait for the pages ends the
    // process with the thread still in it.
    static Lookups *all = new Lookups;
    return *all;
}

void serve(Lookups &l)
{
    std::unique_lock<std::mutex> lock(l.mutex);
    for (;;) {
        l.asked.wait(lock, [&l] { return l.request != nullptr || l.end; });
        if (l.end) {
            l.end = false;
            return;
        }
        const Request &request = *l.request;
        lock.unlock();
        int made = 0;
        for (size_t i = 0; i < request.samples->size(); ++i) {
            if (*request.stopped)
                break;
            const FontLookupThread::Sample &sample = request.samples->at(i);
            QTextLayout layout(sample.text, FontFaces::fresh(sample.description));
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            ++made;
            (*request.laidOut)(i);
        }
        lock.lock();
        l.layouts += made;
        l.retiring = l.layouts >= FontLookupThread::kLayoutsPerThread;
        l.request = nullptr;
        l.answer = true;
        l.answered.notify_all();
        // Its fonts are torn down as it ends, while its caller waits to
        // join it: nothing else is laid out here meanwhile.
        if (l.retiring)
            return;
    }
}

} // namespace

void FontLookupThread::layOut(const std::vector<Sample> &samples, const std::atomic<bool> &stopped,
                              const std::function<void(size_t)> &laidOut)
{
    if (samples.empty() || stopped)
        return;
    Lookups &l = lookups();
    const std::lock_guard<std::mutex> turn(l.turn);
    if (!l.thread.joinable()) {
        l.layouts = 0;
        l.retiring = false;
        ++l.started;
        l.thread = std::thread([&l] { serve(l); });
    }
    const Request request{&samples, &stopped, &laidOut};
    bool retired = false;
    {
        std::unique_lock<std::mutex> lock(l.mutex);
        l.answer = false;
        l.request = &request;
        l.asked.notify_one();
        l.answered.wait(lock, [&l] { return l.answer; });
        retired = l.retiring;
    }
    if (retired)
        l.thread.join();
}

void FontLookupThread::endIdle()
{
    Lookups &l = lookups();
    const std::lock_guard<std::mutex> turn(l.turn);
    if (!l.thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(l.mutex);
        l.end = true;
        l.asked.notify_one();
    }
    l.thread.join();
}

int FontLookupThread::threadsStarted()
{
    return lookups().started.load();
}

} // namespace ui
