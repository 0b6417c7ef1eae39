// The hostile scripts of fuzzed pages: loops that never end, floods of
// dialogs and windows, a memory bomb, pages that navigate themselves,
// huge canvases, deep DOM, floods of what a page tells the browser
// (titles, console lines, history entries), timers, frames, unload
// handlers and workers; and, on a few pages, memory grown outside the
// script heap or the app's thread flooded without end (by titles, history
// entries or downloads), for the app's page guard to end; loads that are
// never answered; a thousand frames. Each is made from the page's random
// stream alone.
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
        MemoryBomb,    // buffers, canvases, a DOM or pictures grown without end, outside the script heap
        EndlessFlood,  // titles, history entries, errors or console lines handed out without end
        DownloadFlood, // thousands of downloads asked for, a few hundred a turn
        Hung,          // pictures, a font, a script or a style sheet whose address never answers
        ObjectFrames,  // a thousand <object> frames
        ShadowFrames,  // a thousand frames in a closed shadow root
        KindCount
    };
    struct Kinds
    {
        QList<Kind> list;
        bool endless() const { return list.contains(Endless); }
        bool bomb() const { return list.contains(Bomb); }
        bool memoryBomb() const { return list.contains(MemoryBomb); }
        bool endlessFlood() const { return list.contains(EndlessFlood); }
        bool downloadFlood() const { return list.contains(DownloadFlood); }
        // What the app's page guard is there to end (PageGuard).
        bool greedy() const { return memoryBomb() || endlessFlood() || downloadFlood(); }
        // A load that never ends by itself: the view's stall rule ends it.
        bool hung() const { return list.contains(Hung); }
        bool manyFrames() const { return list.contains(ObjectFrames) || list.contains(ShadowFrames); }
        // The kind drawn apart from the rest, if any (KindCount: none).
        Kind apart() const { return !list.isEmpty() && list.last() >= MemoryBomb ? list.last() : KindCount; }
    };

    // Of a run's pages, in a hundred.
    static constexpr int kMemoryBombPercent = 3;
    static constexpr int kEndlessFloodPercent = 3;
    static constexpr int kDownloadFloodPercent = 2;
    static constexpr int kHungPercent = 2;
    static constexpr int kObjectFramesPercent = 1;
    static constexpr int kShadowFramesPercent = 1;
    // The frames of a page of many.
    static constexpr int kManyFrames = 1000;

    // Where a script goes, for the addresses and names it makes.
    struct Where
    {
        QString self;   // the page's own address
        QString onward; // the next hop's
        QString held;   // the base of addresses asked and never answered ("http://127.0.0.1:PORT")
        int page = 0;
        int hop = 0;
    };

    // The kinds of a page's scripts, from a stream of the page's own: only
    // a page's first hop holds loops that never end, bombs of either kind,
    // floods without end and the kinds drawn apart (the pages it leads to,
    // by refresh, frame or its own navigation, end).
    static Kinds kinds(QRandomGenerator &rng, int hop);
    static const char *name(Kind kind);

    // One script (or the markup) of `kind`.
    static QString script(Kind kind, QRandomGenerator &rng, const Where &where);
};

} // namespace pagefuzz
