/*
 * Switches a food's favourite state ahead of the server's answer and undoes it on failure; attach
 * has to come first, so that there is a button to redraw.
 */
#include "diary/FoodFavourite.h"

#include "diary/DiaryViews.h"
#include "diary/Food.h"

#include "app/screens/RootViewController.h"

#include "platform/net/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHud.h"

void FoodFavourite::attach(ui::Button *button, bool favourite, std::function<void()> onTap)
{
    m_button = button;
    ToggleGuard::dress(button);
    button->onTouchUpInside(std::move(onTap));
    show(favourite);
}

void FoodFavourite::show(bool favourite)
{
    m_isFav = favourite;
    if (m_button)
        m_button->setImageForState(ui::Image::named(diaryview::favouriteImageName(favourite)));
}

void FoodFavourite::toggle(RootViewController *screen, int foodId)
{
    // Checked before anything changes, so an ignored tap leaves the picture and m_isFav alone.
    if (!m_sending.begin(foodId))
        return;
    const bool wanted = !m_isFav;
    show(wanted);
    if (ui::ProgressHud *hud = screen->HUD())
        hud->show(true);
    // The screen is the context and owns this helper, so both outlive the block.
    Food::setFavWithFoodId(foodId, wanted, screen, [this, screen, foodId, wanted](const net::Error &error) {
        // Released ahead of the error check, so a failed request also allows the next tap.
        m_sending.end(foodId);
        if (ui::ProgressHud *hud = screen->HUD())
            hud->hide(true);
        if (!error) {
            screen->successTipsWithText(wanted ? QStringLiteral("收藏成功") : QStringLiteral("已取消收藏"));
            return;
        }
        // Undoes the captured wish: a food that was no favourite was shown as true and goes back
        // to false.
        show(!wanted);
        screen->handleError(error);
    });
}
