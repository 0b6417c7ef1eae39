/*
 * Builds the tip as a dimming view as large as the main screen, with a filled circle holding the
 * plus picture at the top right and the tip's picture below it, then has TipOverlay present it on
 * the host with the circle's frame.
 */
#include "app/widgets/PlusButtonTip.h"

#include "app/util/Function.h"
#include "app/widgets/TipOverlay.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace PlusButtonTip {

ui::View *show(QWidget *host, std::function<void()> done)
{
    const QRectF bounds = ui::Screen::mainScreen()->bounds();
    auto *overlay = new ui::View;
    overlay->setFrame(QRectF(0, 0, bounds.width(), bounds.height()));
    overlay->setBackgroundColor(Function::getColorForTipDim());

    const qreal width = Function::getScreenWidth();
    auto *circle = new ui::View(overlay);
    circle->setFrame(QRectF(width - 44, 20, 44, 44));
    circle->setBackgroundColor(Function::getColorForTitle1());
    // Half the 44-point side, which turns the square into a circle.
    circle->setCornerRadius(22);
    auto *plus = new ui::ImageView(circle);
    plus->setImage(ui::Image::named(QStringLiteral("nav_plus")));
    const QSizeF plusSize = plus->image().size();
    // Centres the picture at its own size: one of 24 by 24 starts at (10, 10).
    plus->setFrame(QRectF(QPointF((44 - plusSize.width()) / 2, (44 - plusSize.height()) / 2), plusSize));
    auto *tip = new ui::ImageView(overlay);
    tip->setImage(ui::Image::named(QStringLiteral("tips_bankuai")));
    const QSizeF tipSize = tip->image().size();
    // Placed from the right edge, so a picture of whatever width ends 25 points before it.
    tip->setFrame(QRectF(QPointF(bounds.width() - 25 - tipSize.width(), 50), tipSize));
    // The ringed plus is a window onto the bar's own: a tap there ends the
    // tip and opens the management as well.
    TipOverlay::present(host, overlay, std::move(done), {circle->frame()});
    return overlay;
}

} // namespace PlusButtonTip
