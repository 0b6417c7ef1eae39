// What a web page may take of the device, as a phone's system bounds it:
// each page's process its memory, and the app's own thread and heap what
// the page hands them. A page past a bound is ended (its process killed)
// and its view says so with "重新加载"; the app and every other page run on.
//
// - Memory: a page's process may hold kPageBoundMb resident, or less when
//   that would leave the device less than kDeviceReserveMb free.
// - Traffic: a page that hands the screen's thread more than
//   kMostTrafficPerSecond things a second (titles, addresses, frames, ...)
//   for a second, or that holds it while doing so, floods the app.
// - Downloads: more than kMostDownloadsUntapped asked for with no tap.
// - The app's heap: grown kMostAppGrowthMb past what it held when the
//   first page opened, the page that grew it is ended. Each growth is laid
//   to the pages that worked while it came (their processes' CPU time and
//   what they handed the app), in their shares: a page that only sits
//   there (one she reads) is never blamed for another's blobs or frames.
//   With no page at work, the one whose process holds the most.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace ui {

class WebView;

class PageGuard : public QObject
{
public:
    static constexpr int kPageBoundMb = 1536;
    static constexpr int kDeviceReserveMb = 512;
    // Never less than this, however short the device.
    static constexpr int kLeastPageBoundMb = 384;
    static constexpr int kMostTrafficPerSecond = 1000;
    // Half-second windows in a row past that rate.
    static constexpr int kHotWindowsToEnd = 2;
    static constexpr int kMostAppGrowthMb = 256;
    // Downloads a page may ask for with no tap of hers since (each is
    // refused, and costs the screen's thread and the app's heap; a page
    // asking in a loop floods both).
    static constexpr int kMostDownloadsUntapped = 20;
    // A turn of the screen's thread this much late, with a page's traffic
    // in it, counts as held by that page.
    static constexpr int kHeldTurnMs = 500;

    static void watch(WebView *view);
    static void forget(WebView *view);
    // A page's process its view has left: watched on until it is gone (the
    // engine ends it a little later), and ended past its bound meanwhile.
    static void watchLeft(qint64 pid);

    // What the view's page process held when last looked at (0 if never).
    static qint64 lastResident(const WebView *view);
    // A page process that crashed holding this much ran out of memory: the
    // engine ends a page whose script heap reaches its bound (768 MB) so.
    static constexpr int kOutOfMemoryMb = 384;

    // What a page's process of `residentBytes` may hold now.
    static qint64 pageBoundBytes(qint64 residentBytes = 0);
    // Traffic windows the guard has ended (tests wait on them, not on a
    // time).
    static quint64 windowsSeen();
    // Bounds other than the ones above (tests, the bench); 0 restores one.
    static void setPageBoundMb(int mb);
    static void setAppGrowthMb(int mb);

private:
    struct Watched
    {
        QPointer<WebView> view;
        quint64 windowTraffic = 0;
        quint64 tickTraffic = 0;
        int hotWindows = 0;
        int heldTurns = 0;
        double rate = 0;
        qint64 resident = 0;
        // What it did since the last tick, and its share of the app's
        // growth since the baseline.
        qint64 cpuTicks = -1;
        quint64 blameTraffic = 0;
        double work = 0;
        double blame = 0;
    };

    // A left page's process, and when it started (sys::engineProcessStart).
    struct Left
    {
        qint64 pid = 0;
        qint64 started = 0;
    };

    PageGuard();
    static PageGuard &instance();
    void tick();
    void checkTraffic(Watched &watched, quint64 traffic, bool held, bool windowEnded, qint64 windowMs);
    void endPage(WebView *view, const char *why);
    void checkAppGrowth();
    void rest();

    void checkLeft();

    std::vector<Watched> m_watched;
    std::vector<Left> m_left;
    QTimer m_timer;
    QElapsedTimer m_window;
    QElapsedTimer m_sinceTick;
    qint64 m_appBaseline = 0;
    qint64 m_appLast = 0;
    qint64 m_available = -1;
    int m_pageBoundMb = 0;
    int m_appGrowthMb = 0;
    quint64 m_windowsSeen = 0;
};

} // namespace ui
