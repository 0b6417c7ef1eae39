// The toggles of a screen (follow, favourite, like) whose change is on its
// way, by what each changes (a user, a post, a food). A toggle whose change is
// out takes no tap: a second tap would send the undo, or ask whether to undo,
// while the first is still out, and the server could take the two in either
// order. Its button also takes the second tap of a double tap as nothing, so
// an answer quicker than the finger does not turn that tap into the undo.
#pragma once

#include <QSet>

namespace ui {
class Button;
}

class ToggleGuard
{
public:
    // A toggle's button: tapped twice quickly, it counts one tap.
    static void dress(ui::Button *button);

    // Marks the change of `id` as out; false when one already is: then the
    // tap does nothing.
    bool begin(int id);
    // Its answer is in, taken or refused.
    void end(int id) { m_out.remove(id); }
    bool isOut(int id) const { return m_out.contains(id); }

private:
    QSet<int> m_out;
};
