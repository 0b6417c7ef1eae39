// The favourite button of a food's header (the adder's and the detail
// page's): it shows the new state at once, sends the add or the removal,
// and turns back when that request is refused or fails.
#pragma once

#include <QPointer>

#include <functional>

#include "platform/ui/Button.h"

class RootViewController;

class FoodFavourite
{
public:
    // The button shows `favourite` from now on and toggles on a tap.
    void attach(ui::Button *button, bool favourite, std::function<void()> onTap);
    bool isFav() const { return m_isFav; }
    ui::Button *button() const { return m_button.data(); }
    // Sends the change for `foodId` with `screen` as the context.
    void toggle(RootViewController *screen, int foodId);

private:
    void show(bool favourite);

    QPointer<ui::Button> m_button;
    bool m_isFav = false;
    // Only the newest tap's failure turns the button back.
    int m_newest = 0;
};
