// A pause of the finger while a screen moves: as long as one pause lives, no
// new tap reaches any window, as on the phone, where no touch reaches the
// screens during a push, a pop, a present or a dismiss. A tap that began
// before the pause ends as it would have.
#pragma once

#include <functional>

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

    // `finished` (the end of a move's animation), with no new tap reaching
    // the screens until it runs or is dropped unrun (its animation stopped,
    // its target gone). Without animations nothing moves: nothing waits.
    static std::function<void()> heldUntil(std::function<void()> finished);
};

} // namespace ui
