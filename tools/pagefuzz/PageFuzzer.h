// Runs fuzzed pages through a few web views in one process, each view
// taking the next page by address in turn and going through it as the
// page's plan says (FuzzPages.h): waiting for it to end, or acting at once,
// some turns or milliseconds into its load; leaving it (for the next page
// in the same view or in a new one, the old view going with its page),
// stopping it, reloading it, or ending its process; now and then leaving
// it with a finger still down on it, or as its fling glides.
//
// A page ends when its load finishes or its view shows the view's error, or
// when it is left. What each view waits for, and since when, is readable
// from any thread: the watchdog fails a page that never ends. Every 100 ms
// it reads what each page's process holds against the app's bound for it
// (ui::PageGuard), the processes of pages left too.
#pragma once

#include "FuzzPages.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QWebEnginePage;

namespace ui {
class WebView;
}

namespace pagefuzz {

class PageFuzzer : public QObject
{
    Q_OBJECT
public:
    struct Counts
    {
        int left = 0;     // pages gone through
        int finished = 0; // whose load finished before they were left
        int failed = 0;   // whose view showed its error (and never finished) before they were left
        int cut = 0;      // left before either
        int stops = 0;
        int reloads = 0;
        int kills = 0;          // page processes ended by the fuzz
        int bombs = 0;          // page processes a bomb page's script heap ended
        int unasked = 0;        // page processes that ended otherwise (a crash of the engine's)
        int untold = 0;         // ends the view showed and told apart (an error untold, a failure unshown)
        int idle = 0;           // views that stopped loading without telling an end
        int stalled = 0;        // pages given up on (giveUp())
        int guardEnds = 0;      // pages the app's guard ended (its error shown)
        int overBound = 0;      // page processes held past their bound (kOverBoundPercent, kOverBoundMs)
        int fingersDown = 0;    // pages left with a finger down on them
        int fingersFlung = 0;   // pages left as their fling glided
        int fingersMissed = 0;  // of those planned, with no page drawn to press on yet
        int liftsOnPage = 0;    // fingers left down lifted later onto the page then under them
        int liftsOnNothing = 0; // and onto no page
        int downloads = 0;      // downloads the engine asked the app about
    };

    // How the pages of a kind drawn apart (PageScripts::Kinds::apart()) went.
    struct Outcomes
    {
        int pages = 0;
        int byGuard = 0;         // its error "too much" shown
        int stalled = 0;         // otherwise, its load given up by the view's stall rule
        int finished = 0;        // otherwise, whose load finished
        int otherError = 0;      // otherwise, whose view showed another error
        int cut = 0;             // left before either
        qint64 mostResident = 0; // the most any of their processes held
    };

    // A page's process over its bound (ui::PageGuard::pageBoundBytes()) by
    // more than this for longer than that is one the guard missed: it ends
    // such a page within a tick or two of its own.
    static constexpr int kOverBoundPercent = 10;
    static constexpr int kOverBoundMs = 2000;
    // What the view's error says of a page whose process was killed: the
    // guard's ends (and any other kill but the fuzz's own, which the fuzz
    // tells apart).
    static const QString &guardError();
    // What it says of a load its stall rule gave up with nothing drawn.
    static const QString &stallError();

    // Where a view is with its page, for the watchdog.
    struct Waiting
    {
        int page = -1;
        // Since when (HeldClock::wallNs() / 1e6) the view has been waiting
        // for its page to end, or -1.
        qint64 sinceMs = -1;
        const char *step = "";
        // How much longer than others its page may take to end: one that
        // waits on loads that never come ends at the view's stall rule.
        qint64 slowerMs = 0;
        // Its page's process, or 0.
        qint64 pid = 0;
    };

    // Pages first .. first + count - 1 of `pages`, served at `baseUrl`.
    PageFuzzer(const FuzzPages &pages, const QUrl &baseUrl, int first, int count, int views);
    ~PageFuzzer() override;

    void start();
    // Every `pages` pages, each view leaves its page and goes, and resting()
    // is said once all have; resume() goes on with new views.
    void restEvery(int pages) { m_restEvery = pages; }
    void resume();
    // quitNow() is said at `moment` (once).
    void quitAt(QuitMoment moment) { m_quit = moment; }
    const Counts &counts() const { return m_counts; }
    // How the pages of `kind` (one drawn apart) went.
    Outcomes outcomes(PageScripts::Kind kind) const;
    // The most any page's process held, on which page (-1: one no view
    // showed any more), and its bound then.
    qint64 mostResident() const { return m_mostResident; }
    int mostResidentPage() const { return m_mostResidentPage; }
    qint64 mostResidentBound() const { return m_mostResidentBound; }
    // Asked, on the screen's thread, why the guard ended the page it has
    // just ended (from what it said).
    void whyGuardEnded(std::function<QString(const void *view)> why) { m_whyGuardEnded = std::move(why); }
    // The page each view is on (-1: none); read from any thread.
    std::vector<int> pagesUnderWay() const;
    // The same as text: "12 - 14" ("-": a view on no page); any thread.
    QString pagesUnderWayText() const;
    // The same, kept as the pages change: cheap, the screen's thread only.
    const QString &pagesText() const { return m_pagesText; }
    std::vector<Waiting> waiting() const;
    int progress() const { return m_progress.load(); }
    // Leaves `page`, which has not ended in the stall time (the screen's thread).
    void giveUp(int page);
    // Says what the view on `page` is at (the screen's thread).
    void sayView(int page) const;
    // Says everything each view's engine page tells (its loads, navigations
    // and process), to follow a page a run named.
    void trace(bool on) { m_trace = on; }

signals:
    // Every page left and every view gone.
    void allLeft();
    // The moment given to quitAt() came.
    void quitNow();
    // A rest is due (restEvery()): the other views are still on their pages.
    void restDue();
    // Every view has left its page for the rest.
    void resting();

private:
    struct Slot;
    class Listener;

    void next(size_t slot);
    void setPage(Slot &slot, int page);
    void heard(size_t slot, quint64 wait, bool finished);
    void ended(size_t slot, quint64 wait, bool finished);
    void watchEnds();
    void awaitEnd(size_t slot, const char *step, std::function<void()> then);
    void after(size_t slot, int ms, std::function<void()> then);
    void afterTurns(size_t slot, int turns, std::function<void()> then);
    void act(size_t slot);
    void awaitGuard(size_t slot);
    void sampleProcesses();
    void sayApart(const Slot &slot);
    void reload(size_t slot, std::function<void()> then);
    void kill(size_t slot);
    void drag(size_t slot);
    void fingerLeaves(size_t slot);
    void fingerStep(size_t slot, int step);
    void lift(quint64 finger);
    void leave(size_t slot);
    void processEnded(size_t slot, int status, int exitCode);
    void attach(size_t slot);
    void traceEngine(size_t slot, QWebEnginePage *engine);
    void say(size_t slot, const QString &what) const;

    const FuzzPages &m_pages;
    QUrl m_baseUrl;
    int m_first;
    int m_count;
    int m_issued = 0;
    int m_restEvery = 0;
    int m_restedAt = 0;
    size_t m_resting = 0;
    Counts m_counts;
    std::optional<QuitMoment> m_quit;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::vector<qint64> m_killed;
    std::map<PageScripts::Kind, Outcomes> m_apart;
    // The engine's profiles whose downloads are counted.
    QSet<const QObject *> m_profiles;
    // The finger on a page (one at a time, as a hand has): where it is,
    // on which view's page, and whether it is down.
    struct Finger
    {
        QPointer<QWidget> widget;
        size_t slot = 0;
        QPoint at;
        quint64 id = 0;
        bool down = false;
    };
    Finger m_finger;
    // Each page process's time over its bound (the wall clock in ms when
    // it passed it, -1: within it) and whether it was said.
    struct Over
    {
        qint64 sinceMs = -1;
        bool said = false;
        bool seen = false;
        // The last page a view showed in it (-1: none seen).
        int page = -1;
    };
    std::unordered_map<qint64, Over> m_over;
    // The engine's renderers, listed now and then: those of pages left too.
    std::vector<qint64> m_renderers;
    // The page each process a view was told of was last for (a process may
    // go on once its view has gone, unsampled before).
    std::unordered_map<qint64, int> m_pagesOfPids;
    int m_ticks = 0;
    qint64 m_mostResident = 0;
    int m_mostResidentPage = -1;
    qint64 m_mostResidentBound = 0;
    std::function<QString(const void *view)> m_whyGuardEnded;
    QString m_pagesText;
    bool m_trace = false;
    std::atomic<int> m_progress{0};
};

} // namespace pagefuzz
