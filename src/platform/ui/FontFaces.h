// Looks up, off the screen's thread, the font faces a page's text needs for
// each of its scripts, before the page reaches the screen's thread. The
// samples are laid out on the lookup thread (FontLookupThread), whose own
// font caches do not outlive it.
//
// The first text of a script the asked font has no letters for sends Qt
// through its fallback search: fontconfig sorts every font on the machine,
// Qt's font database fills the families and caches the fallback list, and
// candidate faces are read. Those caches and the files read are the
// process's, not a thread's: done here, the screen's thread (FontWarmer) only
// opens the faces found, a turn each. The lookup uses fonts of its own, made
// from the page's font description: a QFont shared with the screen's thread
// shares its private caches, which two threads must not use at once.
//
// One part of the search is each thread's own and cannot be done here: for a
// script that needs OpenType shaping (Indic scripts, Syriac, Thaana, Khmer,
// N'Ko), Qt reads the shaping tables of every candidate face, in each thread,
// about 300 ms with the fonts of a bare machine and seconds with many. Where
// no font on the machine is for such a script, no face would show its
// letters anyway: their runs are set to take no fallback (the font's own
// missing-letter boxes, as before), and no thread searches.
#pragma once

#include "FontWarmer.h"

#include <QFont>
#include <QList>
#include <QString>

#include <atomic>

class QTextDocument;

namespace ui {

class FontFaces
{
public:
    // Runs of a script with no font set to take no fallback, in a document,
    // at most: past that its text searches as it comes.
    static constexpr int kMostPlainRuns = 4096;

    // In a page's thread, for its document and the samples of it: lays each
    // sample out once, in a font of its own, unless its font and script were
    // looked up already; the runs of a script no font on the machine is for
    // (and their samples) take no fallback. Stops early when `stopped` is set
    // (a page left).
    static void find(QTextDocument &document, QList<FontWarmer::Sample> &samples, const QFont &defaultFont,
                     const std::atomic<bool> &stopped);
    // Whether the sample's font and script were looked up, in any thread.
    static bool isFound(const FontWarmer::Sample &sample, const QFont &defaultFont);
    // The screen's thread looked one up itself (a sample no page's thread
    // had found): later ones need not.
    static void noteFound(const FontWarmer::Sample &sample, const QFont &defaultFont);
    // Whether some font on the machine is for `script`, as far as the
    // fallback search is concerned: always, for a script whose faces Qt does
    // not check one by one.
    static bool hasFontFor(QChar::Script script);

    // A new font with the same description: families, size, weight, style,
    // stretch, pitch and hints, no private data in common with `font`.
    static QFont fresh(const QFont &font);
};

} // namespace ui
