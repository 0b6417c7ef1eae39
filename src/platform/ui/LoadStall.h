// When a web view's load has stopped moving on: neither its progress nor
// its document (a long page is parsed and laid out for many seconds after
// its last byte came, its progress standing still meanwhile). A page whose
// script never yields answers no look and stalls as one that waits on the
// network does.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace ui {

class LoadStall : public QObject
{
public:
    // Asks the page how far its document has come (`answer` with its
    // elements, or -1); may never answer.
    using Look = std::function<void(std::function<void(qint64 size)> answer)>;

    LoadStall(QObject *parent, Look ask, std::function<void()> stalled);

    // The load began or its progress moved on.
    void movedOn();
    // The load ended.
    void stop();

    void setStallMs(int ms) { m_stallMs = ms; }
    // A stall is found within a third of a stall window past it.
    static constexpr int kLooksPerStall = 3;

private:
    void look();

    Look m_look;
    std::function<void()> m_stalled;
    QTimer m_timer;
    QElapsedTimer m_quiet;
    int m_stallMs = 30000;
    // Looks of one load (movedOn() begins another) are counted; an answer
    // to a look older than the last answered is dropped.
    quint64 m_load = 0;
    quint64 m_looks = 0;
    quint64 m_lastAnswered = 0;
    qint64 m_lastSize = -1;
};

} // namespace ui
