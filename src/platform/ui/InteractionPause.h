// A pause of the finger while a screen moves: as long as one pause lives, no
// new tap reaches any window, as on the phone, where no touch reaches the
// screens during a push, a pop, a present or a dismiss. A tap that began
// before the pause (its press seen by the window) ends as it would have.
//
// A move that holds taps runs its time from the first frame drawn after it
// began (Animation::animateFromFirstFrame): on a busy phone that frame may
// come late, and until it comes she still sees the old screen, so no tap may
// reach the new one.
#pragma once

#include <functional>

class QObject;

namespace ui {

class InteractionPause
{
public:
    InteractionPause();
    ~InteractionPause();
    InteractionPause(const InteractionPause &) = delete;
    InteractionPause &operator=(const InteractionPause &) = delete;

    // Whether any pause lives now.
    static bool isActive();

    // Runs `then` once no pause lives and the screen that moved has had a
    // frame or two to draw where it came to (at once, on a later turn, when
    // none lives now): a long turn (a web page made) never stops a move.
    // Never after `context` is gone.
    static void whenOver(QObject *context, std::function<void()> then);
    // How long after the last pause.
    static constexpr int kAfterMs = 40;

    // `finished` (the end of a move's animation), with no new tap reaching
    // the screens until it runs or is dropped unrun (its animation stopped,
    // its target gone). Without animations nothing moves: nothing waits.
    static std::function<void()> heldUntil(std::function<void()> finished);
};

} // namespace ui
