// The favourite button of a food's header (the adder's and the detail
// page's): it shows the new state at once, sends the add or the removal,
// and turns back when that request is refused or fails. A tap while that
// request is on its way does nothing, and a double tap is one tap.
#pragma once

#include <QPointer>

#include <functional>

#include "app/widgets/ToggleGuard.h"

#include "platform/ui/Button.h"

class RootViewController;

class FoodFavourite
{
public:
    // The button shows `favourite` from now on and toggles on a tap.
    void attach(ui::Button *button, bool favourite, std::function<void()> onTap);
    bool isFav() const { return m_isFav; }
    ui::Button *button() const { return m_button.data(); }
    // Sends the change for `foodId` with `screen` as the context (nothing
    // while the previous one is on its way).
    void toggle(RootViewController *screen, int foodId);

private:
    void show(bool favourite);

    QPointer<ui::Button> m_button;
    bool m_isFav = false;
    ToggleGuard m_sending;
};
