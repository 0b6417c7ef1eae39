#include "PageGuard.h"

#include "WebView.h"

#include "platform/sys/EngineProcess.h"
#include "platform/sys/Memory.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>

#include <signal.h>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(lcPageGuard, "zelvara.pageguard", QtWarningMsg)

constexpr qint64 kMb = 1024 * 1024;
// How often the pages are looked at: more often once one is past half its
// bound, so a page growing fast is caught near it.
constexpr int kTickMs = 200;
constexpr int kNearTickMs = 50;
constexpr int kWindowMs = 500;

// The sanitizer build's allocator keeps freed memory in quarantine: the
// app's own heap grows by that much on any busy page.
constexpr int kAllocatorSlackMb = 1024;

// What a page handed since `before`. Never less than naught: a count that
// fell is a page begun anew (or none left in the view).
quint64 countSince(quint64 now, quint64 before)
{
    return now >= before ? now - before : now;
}

} // namespace

PageGuard::PageGuard()
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

PageGuard &PageGuard::instance()
{
    static PageGuard *guard = new PageGuard;
    return *guard;
}

void PageGuard::watch(WebView *view)
{
    PageGuard &guard = instance();
    // A view's new page: nothing of its last one's is its. Its traffic is
    // counted from naught and its process is another: figures carried over
    // from the last page would be read as a flood (a count that fell wraps
    // round) and end the new page for the last one's held turns.
    for (Watched &watched : guard.m_watched)
        if (watched.view == view) {
            watched.resident = 0;
            watched.windowTraffic = watched.tickTraffic = watched.blameTraffic = view->engineTraffic();
            watched.hotWindows = 0;
            watched.heldTurns = 0;
            watched.rate = 0;
            watched.cpuTicks = -1;
            return;
        }
    if (guard.m_watched.empty()) {
        guard.m_appBaseline = guard.m_appLast = sys::Memory::ownResidentBytes();
        guard.m_available = sys::Memory::availableBytes();
        guard.m_window.start();
        guard.m_sinceTick.start();
        guard.m_timer.start(kTickMs);
    }
    Watched watched;
    watched.view = view;
    watched.windowTraffic = watched.tickTraffic = view->engineTraffic();
    guard.m_watched.push_back(watched);
}

void PageGuard::forget(WebView *view)
{
    PageGuard &guard = instance();
    auto &list = guard.m_watched;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [view](const Watched &watched) { return !watched.view || watched.view == view; }),
               list.end());
    guard.rest();
}

void PageGuard::watchLeft(qint64 pid)
{
    PageGuard &guard = instance();
    const qint64 started = sys::engineProcessStart(pid);
    if (started == 0
        || std::any_of(guard.m_left.begin(), guard.m_left.end(), [pid](const Left &left) { return left.pid == pid; }))
        return;
    guard.m_left.push_back({pid, started});
    if (!guard.m_timer.isActive()) {
        guard.m_sinceTick.start();
        guard.m_window.start();
        guard.m_timer.start(kTickMs);
    }
}

qint64 PageGuard::lastResident(const WebView *view)
{
    for (const Watched &watched : instance().m_watched)
        if (watched.view == view)
            return watched.resident;
    return 0;
}

qint64 PageGuard::pageBoundBytes(qint64 residentBytes)
{
    const PageGuard &guard = instance();
    const qint64 bound = qint64(guard.m_pageBoundMb > 0 ? guard.m_pageBoundMb : kPageBoundMb) * kMb;
    if (guard.m_available < 0)
        return bound;
    // What the page holds, and what the device can spare besides its
    // reserve.
    const qint64 spare = residentBytes + guard.m_available - qint64(kDeviceReserveMb) * kMb;
    return std::min(bound, std::max(spare, std::min(bound, qint64(kLeastPageBoundMb) * kMb)));
}

quint64 PageGuard::windowsSeen()
{
    return instance().m_windowsSeen;
}

void PageGuard::setPageBoundMb(int mb)
{
    instance().m_pageBoundMb = std::max(mb, 0);
}

void PageGuard::setAppGrowthMb(int mb)
{
    instance().m_appGrowthMb = std::max(mb, 0);
}

void PageGuard::tick()
{
    const qint64 sinceTick = m_sinceTick.restart();
    const bool held = sinceTick > m_timer.interval() + kHeldTurnMs;
    const qint64 windowMs = m_window.elapsed();
    const bool windowEnded = windowMs >= kWindowMs;
    if (windowEnded) {
        ++m_windowsSeen;
        m_window.restart();
        m_available = sys::Memory::availableBytes();
    }
    bool near = false;
    for (Watched &watched : m_watched) {
        WebView *view = watched.view;
        if (!view)
            continue;
        const qint64 pid = view->renderProcessPid();
        const qint64 resident = sys::Memory::residentBytes(pid);
        // A process just gone keeps its last figure: why it ended is read
        // from it (lastResident).
        if (resident > 0)
            watched.resident = resident;
        const qint64 bound = pageBoundBytes(resident);
        if (pid > 0 && resident > bound) {
            qCDebug(lcPageGuard) << view << "page holds" << resident / kMb << "MB, bound" << bound / kMb;
            endPage(view, "memory");
            continue;
        }
        near = near || resident > bound / 2;
        checkTraffic(watched, view->engineTraffic(), held, windowEnded, windowMs);
    }
    checkAppGrowth();
    checkLeft();
    rest();
    const int interval = near ? kNearTickMs : kTickMs;
    if (m_timer.isActive() && m_timer.interval() != interval)
        m_timer.setInterval(interval);
}

void PageGuard::checkAppGrowth()
{
    // What each page did since the last tick: its process's CPU time, and
    // what it handed the screen's thread (about ten things to a tick).
    double allWork = 0;
    for (Watched &watched : m_watched) {
        watched.work = 0;
        if (!watched.view)
            continue;
        const qint64 cpu = sys::processWork(watched.view->renderProcessPid()).cpuTicks;
        const quint64 traffic = watched.view->engineTraffic();
        if (watched.cpuTicks >= 0 && cpu >= watched.cpuTicks)
            watched.work += double(cpu - watched.cpuTicks);
        watched.work += double(countSince(traffic, watched.blameTraffic)) / 10.0;
        watched.cpuTicks = cpu;
        watched.blameTraffic = traffic;
        allWork += watched.work;
    }
    const qint64 own = sys::Memory::ownResidentBytes();
    const qint64 grown = own - m_appLast;
    m_appLast = own;
    if (grown > 0 && allWork > 0)
        for (Watched &watched : m_watched)
            watched.blame += double(grown) * watched.work / allWork;

    const qint64 growth = own - m_appBaseline;
    const qint64 growthBound = qint64((m_appGrowthMb > 0 ? m_appGrowthMb : kMostAppGrowthMb)
                                      + (sys::Memory::isHeapSanitized() ? kAllocatorSlackMb : 0))
                               * kMb;
    if (growth <= growthBound)
        return;
    Watched *blamed = nullptr;
    Watched *biggest = nullptr;
    for (Watched &watched : m_watched) {
        if (!watched.view || watched.view->renderProcessPid() <= 0)
            continue;
        if (watched.blame > 0 && (!blamed || watched.blame > blamed->blame))
            blamed = &watched;
        if (!biggest || watched.resident > biggest->resident)
            biggest = &watched;
    }
    if (!blamed)
        blamed = biggest;
    if (blamed) {
        qCDebug(lcPageGuard) << blamed->view << "app grew" << growth / kMb << "MB, of it laid to the page"
                             << qint64(blamed->blame) / kMb;
        endPage(blamed->view, "app heap");
    }
    // What it held is the app's from here on.
    m_appBaseline = m_appLast = sys::Memory::ownResidentBytes();
    for (Watched &watched : m_watched)
        watched.blame = 0;
}

void PageGuard::checkTraffic(Watched &watched, quint64 traffic, bool held, bool windowEnded, qint64 windowMs)
{
    const quint64 sinceTick = countSince(traffic, watched.tickTraffic);
    watched.tickTraffic = traffic;
    // A held turn with the page's traffic in it.
    if (held && sinceTick * 1000 / kMostTrafficPerSecond > quint64(kTickMs))
        ++watched.heldTurns;
    else if (sinceTick == 0)
        watched.heldTurns = 0;
    if (windowEnded) {
        watched.rate = double(countSince(traffic, watched.windowTraffic)) * 1000.0 / double(std::max<qint64>(windowMs, 1));
        watched.windowTraffic = traffic;
        watched.hotWindows = watched.rate > kMostTrafficPerSecond ? watched.hotWindows + 1 : 0;
    }
    if (watched.hotWindows >= kHotWindowsToEnd || watched.heldTurns >= 2) {
        qCDebug(lcPageGuard) << watched.view << "floods the app:" << watched.rate << "a second," << watched.heldTurns
                             << "held turns";
        endPage(watched.view, "traffic");
    }
}

void PageGuard::endPage(WebView *view, const char *why)
{
    for (Watched &watched : m_watched)
        if (watched.view == view) {
            watched.hotWindows = 0;
            watched.heldTurns = 0;
            watched.rate = 0;
        }
    qCInfo(lcPageGuard, "a page took too much (%s): ended (view %p)", why, static_cast<const void *>(view));
    view->endPageForResources();
}

// With no page left to watch, the guard rests.
void PageGuard::rest()
{
    if (m_watched.empty() && m_left.empty())
        m_timer.stop();
}

void PageGuard::checkLeft()
{
    for (auto it = m_left.begin(); it != m_left.end();) {
        const qint64 pid = it->pid;
        const qint64 resident = sys::engineProcessStart(pid) == it->started ? sys::Memory::residentBytes(pid) : 0;
        if (resident == 0) {
            it = m_left.erase(it);
            continue;
        }
        if (resident > pageBoundBytes(resident)) {
            qCDebug(lcPageGuard) << "a left page's process" << pid << "holds" << resident / kMb << "MB: ended";
            ::kill(pid_t(pid), SIGKILL);
            it = m_left.erase(it);
            continue;
        }
        ++it;
    }
}

} // namespace ui
