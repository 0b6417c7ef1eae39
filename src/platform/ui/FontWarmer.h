// Loads the fonts a page's text asks for in the screen's thread, one a turn,
// before the page is laid out there. Qt loads a font's face in each thread
// that lays text out in it, the first time (about 7 ms for a CJK face): a
// page in a script the app has not shown yet (Korean, say, in its regular,
// bold and code faces) would otherwise load them all in the one turn that
// lays out its first screen. The search for which faces those are is done
// before, in the page's thread (FontFaces): here each costs its load only.
#pragma once

#include "ScreenTurn.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QTextCharFormat>

#include <functional>

class QTextDocument;

namespace ui {

class FontWarmer : public QObject
{
    Q_OBJECT
public:
    // A few characters of one script in one run's format.
    struct Sample
    {
        QTextCharFormat format;
        QString text;
    };
    // Distinct fonts and scripts a document may hold at most in its samples:
    // the rest load as the page is laid out.
    static constexpr int kMostSamples = 32;
    static constexpr int kSampleLength = 8;

    explicit FontWarmer(QObject *parent = nullptr);

    // In any thread: a sample of each distinct font and script of the
    // document's text, as the document's default font resolves it, in the
    // order they first come, at most kMostSamples.
    static QList<Sample> samplesOf(const QTextDocument &document);

    // Lays the samples out in `defaultFont` one a turn, then calls `done` in
    // a turn of its own; what is warmed before runs first, each call's
    // `done` in turn.
    void warm(QList<Sample> samples, const QFont &defaultFont, std::function<void()> done);
    // Drops every sample and call still waiting.
    void stop();
    bool isWarming() const { return !m_queue.isEmpty(); }
    // Samples this thread had to look up itself, no page's thread having
    // found their faces before (FontFaces).
    static int facesLookedUpHere();

private:
    struct Job
    {
        QList<Sample> samples;
        QFont defaultFont;
        std::function<void()> done;
    };
    void step();

    QList<Job> m_queue;
    ScreenTurn m_turn;
};

} // namespace ui
