/*
 * Stacks a clear search bar on a coloured strip, hands it the delegate and, from a given system
 * version on, restyles its cancel button.
 */
#include "app/widgets/SearchStrip.h"

#include "app/util/Function.h"

#include "platform/sys/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/View.h"

namespace SearchStrip {

namespace {

// The cancel button's look on the pink strip; older systems keep the kit's.
constexpr double kWhiteButtonsFrom = 7.1;
constexpr qreal kButtonFontSize = 15;

} // namespace

ui::SearchBar *add(QWidget *parent, const QRectF &frame, const QString &placeholder, ui::SearchBarDelegate *delegate)
{
    auto *strip = new ui::View(frame, parent);
    strip->setBackgroundColor(Function::getColorForNavBg());
    // The bar is the strip's child, so its frame starts at (0, 0) and not at the strip's place in
    // the parent.
    auto *bar = new ui::SearchBar(QRectF(QPointF(0, 0), frame.size()), strip);
    bar->setPlaceholder(placeholder);
    bar->setShowsCancelButton(false);
    bar->setBarTintColor(Qt::transparent);
    bar->setDelegate(delegate);
    if (sys::Device::systemVersionNumber() >= kWhiteButtonsFrom) {
        bar->cancelButton()->setTitleColorForState(Qt::white);
        // An alpha of 0x66 is 102 of 255, so the pressed title is white at 40 percent.
        bar->cancelButton()->setTitleColorForState(QColor(255, 255, 255, 0x66), ui::ControlState::Highlighted);
        bar->cancelButton()->setTitleFont(ui::Font::systemFontOfSize(kButtonFontSize));
    }
    // The strip stays reachable as the bar's parent widget.
    return bar;
}

} // namespace SearchStrip
