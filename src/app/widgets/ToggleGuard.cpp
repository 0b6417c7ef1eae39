/*
 * Holds an id in a set from begin to end, refusing repeats meanwhile.
 */
#include "app/widgets/ToggleGuard.h"

#include "platform/ui/Button.h"

void ToggleGuard::dress(ui::Button *button)
{
    Q_ASSERT(button);
    if (button)
        button->setIgnoresSecondTapOfDoubleTap(true);
}

bool ToggleGuard::begin(int id)
{
    if (m_out.contains(id))
        return false;
    // Until end(id) is called, begin(id) keeps returning false.
    m_out.insert(id);
    return true;
}
