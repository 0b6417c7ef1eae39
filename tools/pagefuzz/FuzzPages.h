// The fuzzed pages and pictures of a run, each made from the run's seed and
// its own number alone: hostile markup repeated, spliced and wrapped in
// tables, pictures at addresses that fail every way an address can, and
// replies cut, packed or refused; served by a local fake server.
#pragma once

#include "FakeServer.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QUrl>

namespace pagefuzz {

// How a view goes through one page.
struct Plan
{
    enum Leave { WhenDone, AtOnce, MidLoad };
    Leave leave = WhenDone;
    // MidLoad: turns of the event loop before the page is left.
    int turns = 0;
    // The page goes into a view of its own (the last one goes with its page).
    bool newView = false;
    // Loaded as the app's own text (base: the server) instead of by address.
    bool asText = false;
    // WhenDone: scrolled to its end once shown, then left.
    bool scroll = false;
    // The page's loading is stopped before it is left.
    bool stop = false;
};

// When a run quits: this many turns of the event loop after `page` was
// given to its view.
struct QuitMoment
{
    int page = 0;
    int turns = 0;
};

class FuzzPages
{
public:
    // What the pages are made of, besides the usual mix.
    struct Mix
    {
        // Every page ends in a long text of little repetition, with photos
        // in it, so pages and pictures come in bodies large enough that
        // their blocks are made on a worker (its markup before that is the
        // same page either way).
        bool big = false;
        // Every fragment is pictures, repeated up to a thousand times, of
        // the heavy kinds too (a 7000 x 7000 PNG, a 24 MP JPEG, a BMP, a
        // port that never answers): a long run of them shows what a page
        // of pictures leaves behind.
        bool pictures = false;
    };

    // `port`: the local server's, for the absolute addresses pages name.
    FuzzPages(quint64 seed, int port, Mix mix);
    ~FuzzPages();
    FuzzPages(const FuzzPages &) = delete;
    FuzzPages &operator=(const FuzzPages &) = delete;

    Plan plan(int page) const;
    // A moment to quit at, while pages first .. first + count - 1 go through.
    QuitMoment quitMoment(int first, int count) const;
    // The page's markup; `hop` > 0 for the pages its meta refreshes lead to.
    QString markup(int page, int hop = 0) const;
    // How the server sends it: status, type, packing, cuts, delays.
    zt::Reply pageReply(int page, int hop = 0) const;
    // The page's address on the server (relative to its base).
    static QString pagePath(int page, int hop = 0);

    // Routes the pages ("/page?n=N&hop=H") and pictures ("/pic/<kind>") on
    // `server`; the handlers run on the server's threads and read only what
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
    QString mutate(QRandomGenerator &rng, QStringList fragments) const;
    QString bigText(int page, int hop) const;
    zt::Reply pictureReply(const QString &kind, int delayMs) const;

    quint64 m_seed;
    int m_port;
    Mix m_mix;
    // A port that listens and never accepts (pictures pages), or -1.
    int m_silentSocket = -1;
    int m_silentPort = 0;
    QByteArray m_small;
    QByteArray m_big;
    QByteArray m_deep;
    QByteArray m_claiming;
    QByteArray m_interlaced;
    QByteArray m_photo;
    QByteArray m_huge;
    QByteArray m_hugeJpeg;
    QByteArray m_bitmap;
};

} // namespace pagefuzz
