// The one thread pages' font lookups lay their samples out on.
//
// Qt keeps, for each thread that lays text out, every font engine it made
// and every font file it opened (each face maps its file again), and trims
// them only on the screen's thread. On the page workers that grew for good
// with each new font and script the pages used: 20 MB over 20,000 hostile
// pages. Here the thread is replaced after every kLayoutsPerThread layouts,
// and ends when no page is under way; its engines, faces and mappings go
// with it. What the lookup is for
// (fontconfig's sorted lists, the font database's families and fallbacks)
// is the process's, and stays.
//
// Nothing laid out here leaves the thread: each layout's font is made here,
// from a description, and goes with the layout.
#pragma once

#include <QFont>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

namespace ui {

class FontLookupThread
{
public:
    static constexpr int kLayoutsPerThread = 64;

    struct Sample
    {
        QString text;
        // Only read here: the font laid out is made anew from it.
        QFont description;
    };

    // Lays each sample out once, in order, on the lookup thread, calling
    // `laidOut` there with its index after each; returns when all are, or at
    // the next sample once `stopped` is set. Callers from several threads
    // take turns.
    static void layOut(const std::vector<Sample> &samples, const std::atomic<bool> &stopped,
                       const std::function<void(size_t)> &laidOut);
    // Ends the thread, its faces with it, once it has laid out what it was
    // asked: for when no page is under way. The next lookup starts another.
    static void endIdle();
    // Threads the lookups have started so far, the first included.
    static int threadsStarted();
};

} // namespace ui
