// Runs fuzzed pages through a few web views in one process, each view
// taking the next page by address in turn and going through it as the
// page's plan says (FuzzPages.h): waiting for it to end, or acting at once,
// some turns or milliseconds into its load; leaving it (for the next page
// in the same view or in a new one, the old view going with its page),
// stopping it, reloading it, or ending its process.
//
// A page ends when its load finishes or its view shows the view's error, or
// when it is left. What each view waits for, and since when, is readable
// from any thread: the watchdog fails a page that never ends.
#pragma once

#include "FuzzPages.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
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
        int kills = 0;   // page processes ended by the fuzz
        int bombs = 0;   // page processes a bomb page's script heap ended
        int unasked = 0; // page processes that ended otherwise (a crash of the engine's)
        int untold = 0;  // ends the view showed and told apart (an error untold, a failure unshown)
        int idle = 0;    // views that stopped loading without telling an end
        int stalled = 0; // pages given up on (giveUp())
    };

    // Where a view is with its page, for the watchdog.
    struct Waiting
    {
        int page = -1;
        // Since when (HeldClock::wallNs() / 1e6) the view has been waiting
        // for its page to end, or -1.
        qint64 sinceMs = -1;
        const char *step = "";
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
    void reload(size_t slot, std::function<void()> then);
    void kill(size_t slot);
    void drag(size_t slot);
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
    QString m_pagesText;
    bool m_trace = false;
    std::atomic<int> m_progress{0};
};

} // namespace pagefuzz
