// A step of a page's work on the screen's thread, run in a turn of the event
// loop of its own: after the steps every page asked for before it, one a
// turn, whoever asked.
//
// A page's work there is cut into short steps (its layout a step at a time,
// its pictures put in a stretch at a time, its fonts loaded one at a time,
// where the screen is told to its pictures), each run from a timer or a
// queued call. But Qt runs every timer that is due, and every call posted,
// in one pass of its loop, back to back: three pages under way made one
// turn of their three steps, and a page its layout step, its pictures and
// its font in one. Steps asked for here run one a pass, the order kept.
#pragma once

#include <functional>

namespace ui {

class ScreenTurn
{
public:
    // `step` runs on the screen's thread, in a turn of its own each time it
    // is asked for; it may ask again, or delete what owns this.
    // `name` says what it is (a string that lives as long as the program).
    ScreenTurn(const char *name, std::function<void()> step);
    ~ScreenTurn();
    ScreenTurn(const ScreenTurn &) = delete;
    ScreenTurn &operator=(const ScreenTurn &) = delete;

    // The step runs in a later turn, after those asked for before it;
    // asking again before it ran changes nothing.
    void ask();
    // It does not run (unless asked again).
    void cancel();
    bool isAsked() const { return m_asked; }

    // Steps waiting for their turn, every page's.
    static int waiting();
    // The name of the step run last (or under way), for a profile of turns.
    static const char *lastRun();

private:
    friend class ScreenTurns;
    const char *m_name;
    std::function<void()> m_step;
    bool m_asked = false;
};

} // namespace ui
