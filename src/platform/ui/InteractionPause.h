// A pause of the finger while a screen moves: as long as one pause lives, no
// new tap reaches any window, as on the phone, where no touch reaches the
// screens during a push, a pop, a present or a dismiss. A tap that began
// before the pause ends as it would have.
#pragma once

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
};

} // namespace ui
