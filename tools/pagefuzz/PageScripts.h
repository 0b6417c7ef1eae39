// The hostile scripts of fuzzed pages: loops that never end, floods of
// dialogs and windows, a memory bomb, pages that navigate themselves,
// huge canvases, deep DOM, floods of what a page tells the browser
// (titles, console lines, history entries), timers, frames, unload
// handlers and workers; and, on a few pages, memory grown outside the
// script heap or the app's thread flooded without end, for the app's page
// guard to end. Each is made from the page's random stream alone.
#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QString>

namespace pagefuzz {

class PageScripts
{
public:
    enum Kind {
        Endless, // a loop that never ends (the page may never end)
        Bomb,    // arrays grown until the script heap's bound ends the page's process
        Busy,
        Dialogs,
        Windows,
        SelfNavigation,
        Canvas,
        DeepDom,
        Floods,
        Timers,
        Frames,
        Unload,
        Workers,
        // Drawn apart from the kinds above, on a few pages (kinds()):
        MemoryBomb,   // buffers, canvases, a DOM or pictures grown without end, outside the script heap
        EndlessFlood, // titles, history entries, errors or console lines handed out without end
        KindCount
    };
    struct Kinds
    {
        QList<Kind> list;
        bool endless() const { return list.contains(Endless); }
        bool bomb() const { return list.contains(Bomb); }
        bool memoryBomb() const { return list.contains(MemoryBomb); }
        bool endlessFlood() const { return list.contains(EndlessFlood); }
        // What the app's page guard is there to end (PageGuard).
        bool greedy() const { return memoryBomb() || endlessFlood(); }
    };

    // Of a run's pages, in a hundred.
    static constexpr int kMemoryBombPercent = 3;
    static constexpr int kEndlessFloodPercent = 3;

    // The kinds of a page's scripts, from a stream of the page's own: only
    // a page's first hop holds loops that never end and bombs of either kind
    // and endless floods (the pages it leads to, by refresh, frame or its
    // own navigation, end).
    static Kinds kinds(QRandomGenerator &rng, int hop);
    static const char *name(Kind kind);

    // One script of `kind`. `self`: the page's own address; `onward`: the
    // next hop's; `page` and `hop` make its names its own.
    static QString script(Kind kind, QRandomGenerator &rng, const QString &self, const QString &onward, int page,
                          int hop);
};

} // namespace pagefuzz
