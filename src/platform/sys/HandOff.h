// Work handed from one thread to another through Qt's queues: a thread
// pool's start, a queued call, a future's end. Qt orders each with locks of
// its own, which ThreadSanitizer cannot see in a Qt it did not build, so it
// took every such hand-off for a race and hid the real ones among them.
// A hand-off here is the same order said where it sees it: one atomic
// counter, released by the sender once the work is made and by the work
// once it has run, acquired before the work (or its end) is read.
//
//   pool.start(sys::handedOff([job] { ... }));
//   QMetaObject::invokeMethod(qApp, sys::handedOff([page] { ... }), Qt::QueuedConnection);
#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

namespace sys {

class HandOff
{
public:
    HandOff() = delete;

    // Everything this thread wrote so far is seen by a thread that receives.
    static void sent() { s_edge.fetch_add(1, std::memory_order_release); }
    // Everything a thread wrote before it last sent is seen from here on.
    static void received() { (void)s_edge.load(std::memory_order_acquire); }

private:
    static std::atomic<unsigned> s_edge;
};

// A callable that is sent where it is made and received where it runs or
// is destroyed; its own writes are sent when it returns.
template <class F> class HandedOff
{
public:
    explicit HandedOff(F f) : m_f(std::move(f)) { HandOff::sent(); }
    // Qt and std::function move or copy it into their own storage, on either
    // side: QtConcurrent moves it out of its task on the worker, before the
    // call. So a move or copy receives before it reads the work, and sends
    // what it wrote.
    HandedOff(HandedOff &&other) noexcept(std::is_nothrow_move_constructible_v<F>)
        : m_f((HandOff::received(), std::move(other.m_f)))
    {
        HandOff::sent();
    }
    HandedOff(const HandedOff &other) : m_f((HandOff::received(), other.m_f)) { HandOff::sent(); }
    HandedOff &operator=(const HandedOff &) = delete;
    HandedOff &operator=(HandedOff &&) = delete;
    ~HandedOff() { HandOff::received(); } // before the captures go

    template <class... Args> decltype(auto) operator()(Args &&...args)
    {
        HandOff::received();
        struct Done
        {
            ~Done() { HandOff::sent(); }
        } done;
        return m_f(std::forward<Args>(args)...);
    }

private:
    F m_f;
};

template <class F> HandedOff<std::decay_t<F>> handedOff(F &&f)
{
    return HandedOff<std::decay_t<F>>(std::forward<F>(f));
}

} // namespace sys
