// Runs fuzzed pages through a few web views in one process, each view
// taking the next page by address in turn and leaving it as the page's plan
// says: when done, at once, or some turns of the event loop into its load.
#pragma once

#include "FuzzPages.h"

#include "platform/ui/WebView.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace pagefuzz {

class PageFuzzer : public QObject
{
    Q_OBJECT
public:
    struct Counts
    {
        int left = 0;     // pages gone through
        int finished = 0; // shown before they were left
        int failed = 0;   // the view's error page before they were left
        int cut = 0;      // left before either
    };

    // Pages first .. first + count - 1 of `pages`, served by `server`.
    PageFuzzer(const FuzzPages &pages, zt::FakeServer &server, int first, int count, int views);
    ~PageFuzzer() override;

    void start();
    // Every `pages` pages, each view leaves its page and goes, and resting()
    // is said once all have; resume() goes on with new views.
    void restEvery(int pages) { m_restEvery = pages; }
    void resume();
    // quitNow() is said at `moment` (once).
    void quitAt(QuitMoment moment) { m_quit = moment; }
    const Counts &counts() const { return m_counts; }
    // The page each view is on (-1: none), for a report while it runs;
    // read from any thread.
    std::vector<int> pagesUnderWay() const;
    // The same as text: "12 - 14" ("-": a view on no page).
    QString pagesUnderWayText() const;
    int progress() const { return m_progress.load(); }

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
    void loaded(size_t slot, quint64 generation);
    void turn(size_t slot, quint64 generation, int turnsLeft);
    void leave(size_t slot);
    void countDownToQuit(int turnsLeft);

    const FuzzPages &m_pages;
    zt::FakeServer &m_server;
    int m_first;
    int m_count;
    int m_issued = 0;
    int m_restEvery = 0;
    int m_restedAt = 0;
    size_t m_resting = 0;
    Counts m_counts;
    std::optional<QuitMoment> m_quit;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::atomic<int> m_progress{0};
};

} // namespace pagefuzz
