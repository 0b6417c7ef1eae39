// A page letting go of its frames a few at a time before it goes, so the
// engine tells the screen's thread of each frame's going as a task of its
// own: a page of a thousand frames let go of at once (deleted, or its
// process killed) holds that thread half a second or more.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWebEnginePage;

namespace ui {

class FrameShedding : public QObject
{
public:
    // How long the page may leave a batch unanswered (its script may
    // never yield) before `done`.
    static constexpr int kWindowMs = 3000;
    // Windows more a page left for good may spend on one batch while its
    // process works, once it has answered a batch.
    static constexpr int kMostBusyWindows = 3;
    // However it goes, the page is done by then.
    static constexpr int kMostMs = 30000;
    // Frames taken off in a batch.
    static constexpr int kFramesABatch = 25;

    // `done` is called once, from the event loop, when the page has let go
    // of its document, or has left a batch unanswered a window (and, once
    // it has answered one, `busyWindows` more while its process worked).
    FrameShedding(QWebEnginePage *page, qint64 pid, int busyWindows, std::function<void()> done, QObject *parent);

    // Pages that let go of every frame they had, and pages cut short (they
    // stopped answering, or ran out of time): a page cut short goes whole.
    struct Counts
    {
        int letGo = 0;
        int cutShort = 0;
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
    bool m_answered = false;
    bool m_everAnswered = false;
    // No frame left that a script reaches: the document goes next.
    bool m_reachableGone = false;
    int m_mostBusyWindows;
    int m_busyWindows = 0;
    qint64 m_cpu = -1;
    bool m_finished = false;
};

} // namespace ui
