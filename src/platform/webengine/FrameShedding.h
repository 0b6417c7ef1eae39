// A page letting go of its frames a few at a time before it goes, so the
// engine tells the screen's thread of each frame's going as a task of its
// own: a page of a thousand frames let go of at once (deleted, or its
// process killed) holds that thread half a second or more.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <limits>

class QWebEnginePage;

namespace ui {

class FrameShedding : public QObject
{
public:
    // How long the page may go without a frame fewer (its script may
    // never yield) before `done`.
    static constexpr int kWindowMs = 3000;
    // Windows more a page of many frames may spend on one batch while its
    // process works: one cut short goes whole, its frames in one task of
    // the engine's (0.4 to 2.6 s of the screen's thread). On a machine at
    // a load of 20 to 25 (three page fuzzes) pages of a thousand frames
    // answered no batch in 30 s, or were cut short at a minute with 500 to
    // 800 frames left, still going 100 each 10 s.
    static constexpr int kMostBusyWindows = 30;
    // However it goes, the page is done by then: its process works
    // unseen meanwhile (the page guard still bounds its memory).
    static constexpr int kMostMs = 180000;
    // Frames taken off in a batch: each goes in a task of its own whatever
    // the batch, so a busy page needs few answers.
    static constexpr int kFramesABatch = 100;
    // Where, in the app's script world of a page's top window, the frames
    // of its origin list themselves as they come (WebEngine's scripts).
    static constexpr char kFrameList[] = "__zelvaraFrames";

    // `done` is called once, from the event loop, when the page has let go
    // of its document, or has gone a window without a frame fewer, and
    // `busyWindows` more while its process worked.
    FrameShedding(QWebEnginePage *page, qint64 pid, int busyWindows, std::function<void()> done, QObject *parent);
    ~FrameShedding() override;

    // Pages that let go of every frame they had, and pages cut short (they
    // stopped answering, or ran out of time): a page cut short goes whole.
    struct Counts
    {
        int letGo = 0;
        int cutShort = 0;
        // Pages letting go of them now.
        int going = 0;
        // Frames taken off a batch at a time.
        int framesReached = 0;
    };
    static Counts counts();

private:
    void shedSome();
    void look();
    void finish(bool letGo);

    QWebEnginePage *m_page;
    qint64 m_pid;
    std::function<void()> m_done;
    QTimer m_window;
    QTimer m_last;
    // Frames a batch left, the fewest so far, and whether that fell since
    // the last window.
    int m_leastLeft = std::numeric_limits<int>::max();
    bool m_progressed = false;
    // No frame left that a script reaches: the document goes next.
    bool m_reachableGone = false;
    int m_mostBusyWindows;
    int m_busyWindows = 0;
    qint64 m_cpu = -1;
    bool m_finished = false;
    QElapsedTimer m_since;
    int m_batches = 0;
};

} // namespace ui
