// The fuzzed pages of a run, each made from the run's seed and its own
// number alone: hostile markup repeated, spliced and wrapped in tables,
// hostile scripts among it (PageScripts), pictures at addresses that fail
// every way an address can, and replies cut, packed, redirected or
// refused; served by a local fake server.
#pragma once

#include "FakeServer.h"
#include "PageScripts.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QUrl>

namespace pagefuzz {

// How a view goes through one page.
struct Plan
{
    // When the act comes: once the page has ended (its load finished or the
    // view shows its error) and stayed `settleMs`, at once, some event-loop
    // turns into its load, or some milliseconds into it.
    enum When { WhenDone, AtOnce, AfterTurns, AfterMs };
    // Leave the page; stop it, then leave; reload it and wait for it to end
    // again, then leave; end its process (SIGKILL), wait for the view's
    // error, then leave (or first reload from the error).
    enum Act { Leave, Stop, Reload, Kill };
    When when = WhenDone;
    Act act = Leave;
    int turns = 0;
    int ms = 0;
    int settleMs = 0;
    bool reloadAfterKill = false;
    // A finger's drag on the page just before the act.
    bool scroll = false;
    // Instead of the act, a finger on the page as it is left: pressed and
    // moved `fingerSteps` steps, then the page left with it still down
    // (its release comes `liftMs` later, to whatever is under it then); or
    // flung (a fast move, released) and the page left as it glides.
    enum Finger { NoFinger, FingerDown, FingerFlung };
    Finger finger = NoFinger;
    int fingerSteps = 0;
    int liftMs = 0;
    // The page goes into a new view (the last one goes with its page).
    bool newView = false;
    // Loaded as the app's own HTML (base: the server) instead of by address.
    bool asText = false;
    // A script of the page never ends, so the page may never end: the plan
    // never waits for it (its act comes after `ms`; after a reload it is left
    // `ms` later).
    bool endless = false;
    // A script of the page grows the script heap past its bound: the page's
    // process is ended by the engine.
    bool bomb = false;
    // A script of the page grows its process outside the script heap, or
    // floods the app's thread, without end: the app's page guard is to end
    // it with the view's error. Such a page is endless too; when its plan
    // waits for its end, it waits for that error, up to `guardMs` from the
    // page's start, then acts.
    bool greedy = false;
    int guardMs = 0;
    // The page waits on loads that never come (PageScripts::Hung): its load
    // ends only as the view's stall rule gives it up.
    bool hung = false;
};

// When a run quits: this many milliseconds after `page` was given to its view.
struct QuitMoment
{
    int page = 0;
    int ms = 0;
};

class FuzzPages
{
public:
    // Of a run's pages, in a hundred: a finger left down on the page as it
    // goes, or left as its fling glides.
    static constexpr int kFingerDownPercent = 4;
    static constexpr int kFingerFlungPercent = 3;

    // `port`: the local server's, for the absolute addresses pages name;
    // `heldPort`: its port that never answers (ServerProcess).
    FuzzPages(quint64 seed, int port, int heldPort);

    Plan plan(int page) const;
    // A moment to quit at, while pages first .. first + count - 1 go through.
    QuitMoment quitMoment(int first, int count) const;
    // The kinds of the page's scripts (those of hop 0 may never end).
    PageScripts::Kinds scriptKinds(int page, int hop = 0) const;
    // The page's markup; `hop` > 0 for the pages it leads to (refreshes,
    // frames, its own navigations).
    QString markup(int page, int hop = 0) const;
    // How the server sends it: status, type, packing, cuts, delays, redirects.
    zt::Reply pageReply(int page, int hop = 0) const;
    // The page's address on the server (relative to its base).
    static QString pagePath(int page, int hop = 0);

    // Routes the pages ("/page?n=N&hop=H"), pictures ("/pic/<kind>"), the
    // frames' documents ("/frame") and the attachments downloads ask for
    // ("/dl") on `server`; the handlers run on the server's threads and read only what
    // this object made at its start.
    void serve(zt::FakeServer &server) const;

private:
    QRandomGenerator generator(int page, int stream) const;
    QString fragment(QRandomGenerator &rng, int page, int hop) const;
    QString pictures(QRandomGenerator &rng, int page, int count) const;
    QString pictureAddress(QRandomGenerator &rng, int page, int index) const;
    QString fontRun(QRandomGenerator &rng) const;
    QString tableOfSpans(QRandomGenerator &rng) const;
    QString hiddenMarkup(QRandomGenerator &rng) const;
    QString refresh(QRandomGenerator &rng, int page, int hop) const;
    QStringList mutate(QRandomGenerator &rng, QStringList fragments) const;
    zt::Reply pictureReply(const QString &kind, int delayMs) const;

    quint64 m_seed;
    int m_port;
    int m_heldPort;
    QByteArray m_small;
    QByteArray m_big;
    QByteArray m_deep;
    QByteArray m_claiming;
    QByteArray m_interlaced;
};

} // namespace pagefuzz
