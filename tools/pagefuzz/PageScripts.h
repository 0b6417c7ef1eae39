// The hostile scripts of fuzzed pages: loops that never end, floods of
// dialogs and windows, a memory bomb, pages that navigate themselves,
// huge canvases, deep DOM, floods of what a page tells the browser
// (titles, console lines, history entries), timers, frames, unload
// handlers and workers. Each is made from the page's random stream alone.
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
        KindCount
    };
    struct Kinds
    {
        QList<Kind> list;
        bool endless() const { return list.contains(Endless); }
        bool bomb() const { return list.contains(Bomb); }
    };

    // The kinds of a page's scripts, from a stream of the page's own: only
    // a page's first hop holds loops that never end and bombs (the pages it
    // leads to, by refresh, frame or its own navigation, end).
    static Kinds kinds(QRandomGenerator &rng, int hop);
    static const char *name(Kind kind);

    // One script of `kind`. `self`: the page's own address; `onward`: the
    // next hop's; `page` and `hop` make its names its own.
    static QString script(Kind kind, QRandomGenerator &rng, const QString &self, const QString &onward, int page,
                          int hop);
};

} // namespace pagefuzz
