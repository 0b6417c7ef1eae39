/*
 * Covers the platform's tab bar with its own buttons, one per tab up to a limit, with a sliding
 * background beneath them and an optional raised centre button. The bar is built once, when the
 * view first appears, from the tabs, pictures and colours set by then. A tap goes through
 * selectedTab, which asks the delegate, switches by setSelectedIndex and then tells the delegate;
 * a selection from code enters at setSelectedIndex. Both repaint the buttons there, and the
 * button's tag, its place in the button list and the tab's index are the same number.
 */
#include "app/widgets/MyUITabBar.h"

#include "app/util/Function.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Badge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"

#include <cmath>

// ---- Tab bar ----------------------------------------------------------------------------

MyUITabBar::MyUITabBar(QObject *parent) : ui::TabBarController(parent) { }

MyUITabBar::~MyUITabBar() = default;

// Buttons that have been destroyed are left out, so a position in this list need not be a tab
// index; buttonAt keeps the index.
QList<ui::Button *> MyUITabBar::buttons() const
{
    QList<ui::Button *> list;
    for (const QPointer<ui::Button> &button : m_buttons)
        if (button)
            list.append(button.data());
    return list;
}

ui::Button *MyUITabBar::buttonAt(int index) const
{
    if (index < 0 || index >= m_buttons.size())
        return nullptr;
    return m_buttons.at(index).data();
}

void MyUITabBar::viewWillAppear(bool animated)
{
    // The flag keeps later appearances from adding a second bar. The slide view is made first
    // because customTabBar inserts it under the buttons.
    if (!m_barBuilt) {
        m_barBuilt = true;
        auto *slide = new ui::ImageView;
        slide->setImage(m_selectTabBarSlideImage);
        m_slideView = slide;
        customTabBar();
    }
    ui::TabBarController::viewWillAppear(animated);
}

void MyUITabBar::customTabBar()
{
    ui::TabBar *bar = tabBar();
    const qreal screenWidth = Function::getScreenWidth();
    // A bar not yet laid out has no height, and the standard one stands in.
    const qreal barHeight = bar->frame().height() > 0 ? bar->frame().height() : ui::TabBar::kHeight;

    auto *background = new ui::ImageView(QRectF(0, 0, screenWidth, barHeight));
    // Taps go to the buttons; the rest of the bar takes them too, so none
    // reaches the platform's entries beneath.
    background->setUserInteractionEnabled(true);
    if (!m_tabBarBackGroundImage.isNull()) {
        background->setImage(m_tabBarBackGroundImage);
        background->setContentMode(ui::ContentMode::ScaleToFill);
    } else if (m_tabBarBackGroundColor.isValid()) {
        background->setBackgroundColor(m_tabBarBackGroundColor);
    }
    m_backgroundView = background;

    const QList<ui::ViewController *> tabs = viewControllers();
    // Tabs beyond the limit get no button but can still be selected from code.
    const int count = std::min<int>(int(tabs.size()), kMaxTabs);
    m_buttons.clear();
    if (count > 0) {
        // The buttons share the full width: five tabs on a 320 wide screen are 64 each, and the
        // third starts at 128.
        const qreal width = screenWidth / count;
        for (int i = 0; i < count; ++i) {
            ui::TabBarItem *item = tabs.at(i)->tabBarItem();
            auto *button = ui::Button::buttonWithType(ui::ButtonType::Custom);
            button->setFrame(QRectF((screenWidth - count * width) / 2 + width * i, 0, width, barHeight));
            button->setTag(i);

            const ui::Image picture = item->image();
            auto *imageView = new ui::ImageView(picture);
            const QSizeF size = picture.isNull() ? QSizeF(0, 0) : picture.size();
            imageView->setFrame(QRectF((width - size.width()) / 2, 10, size.width(), size.height()));
            imageView->setTag(kImageTag);
            button->addSubview(imageView);

            // The title is 10 high and ends 4 above the bottom: in a bar 49 high it runs from 35
            // to 45.
            auto *title = new ui::Label(QRectF(0, barHeight - 14, width, 10));
            title->setBackgroundColor(Qt::transparent);
            title->setText(item->title());
            title->setTextAlignment(ui::TextAlignment::Center);
            title->setTextColor(m_titleColor);
            title->setFont(ui::Font::systemFontOfSize(10));
            title->setTag(kTitleTag);
            button->addSubview(title);

            QPointer<ui::Button> guard(button);
            button->onTouchUpInside([this, guard] {
                if (guard)
                    selectedTab(guard.data());
            });
            m_buttons.append(button);
            background->addSubview(button);
        }
    }

    bar->addSubview(background);
    // The selection background lies under the buttons it slides between.
    background->insertSubviewAtIndex(m_slideView.data(), 0);

    // The centre button stands for index 2, so it needs at least three tabs. Being added after the
    // tab buttons, it lies over the one it stands for.
    if (!m_centerTabBarImage.isNull() && count > 2)
        addCenterButtonWithImageHighlightImage(m_centerTabBarImage, m_centerTabBarHighlightImage);

    // The starting tab takes the same path as a tap, so the delegate is asked and told about it
    // too.
    if (ui::Button *current = buttonAt(m_currentSelectedIndex))
        selectedTab(current);
    // Badges set before the bar existed show now.
    setBadge();
}

QPointF MyUITabBar::badgeOffset(qreal buttonWidth, bool dot)
{
    // Half of what the button has beyond 64, in whole units, which keeps the badge near the same
    // distance from the button's middle at any width. At width 80, t is 8 and the offset is -20
    // for a dot and -16 for text, so their right edges lie 20 and 24 right of the middle. Below
    // 64, t is negative or 0 and the badge moves outward.
    const qreal t = std::trunc((buttonWidth - 64) / 2);
    return dot ? QPointF(-12 - t, 6) : QPointF(-8 - t, 3);
}

void MyUITabBar::setBadge()
{
    const QList<ui::ViewController *> tabs = viewControllers();
    for (int i = 0; i < m_buttons.size(); ++i) {
        ui::Button *button = m_buttons.at(i).data();
        if (!button)
            continue;
        // Old badges go first, so repeated calls don't stack them and a tab whose value is now
        // empty ends up without one.
        for (QWidget *child : button->subviews()) {
            auto *view = qobject_cast<ui::View *>(child);
            if (view && view->tag() == kBadgeTag) {
                view->removeFromSuperview();
                delete view;
            }
        }
        if (i >= tabs.size())
            continue;
        const QString value = tabs.at(i)->tabBarItem()->badgeValue();
        if (value.isEmpty())
            continue;
        auto *badge = new ui::Badge(button);
        badge->setTag(kBadgeTag);
        badge->setBadgeText(value);
        // Aligned to the button's top-right corner, then moved in.
        const QPointF offset = badgeOffset(button->frame().width(), badge->isDot());
        // Measured after the text is set, since the size depends on it. A text badge 18 wide on a
        // button 80 wide starts at 80 - 18 - 16 = 46.
        const QSizeF size = badge->sizeThatFits(QSizeF());
        badge->setFrame(QRectF(QPointF(button->frame().width() - size.width() + offset.x(), offset.y()), size));
    }
}

void MyUITabBar::selectedTab(ui::Button *button)
{
    if (!button)
        return;
    const int index = button->tag();
    if (m_centerButton && !m_centerTabBarImage.isNull() && m_buttons.size() > 2)
        m_centerButton->setImageForState(index == 2 ? m_centerTabBarSelectImage : m_centerTabBarImage);

    const QList<ui::ViewController *> tabs = viewControllers();
    if (index < 0 || index >= tabs.size())
        return;
    ui::ViewController *target = tabs.at(index);
    // The delegate's calls and the switch run outside code that may destroy this controller; the
    // guard is checked after each before a member is touched again.
    QPointer<MyUITabBar> self(this);
    if (ui::TabBarControllerDelegate *d = delegate()) {
        if (!d->tabBarControllerShouldSelectViewController(this, target))
            return;
    }
    if (!self)
        return;
    // A tap on the tab already shown takes its navigation stack back to the root. The comparison
    // has to come before the index is stored below, or every tap would look like a repeat.
    if (index == m_currentSelectedIndex) {
        if (auto *navigation = qobject_cast<ui::NavigationController *>(target))
            navigation->popToRootViewControllerAnimated(true);
    }
    m_currentSelectedIndex = index;
    setSelectedIndex(index);
    if (!self)
        return;
    if (ui::TabBarControllerDelegate *d = delegate())
        d->tabBarControllerDidSelectViewController(this, target);
}

void MyUITabBar::setSelectedIndex(int index)
{
    // An index out of range changes nothing, neither the buttons nor the stored selection.
    if (index < 0 || index >= viewControllers().size())
        return;
    // Kept in step with selections made from code too, so a later tap on
    // the old tab is not taken for a second tap (which would pop its stack).
    m_currentSelectedIndex = index;
    // There is no button before the bar is built or for a tab beyond the limit. The stored index
    // is then enough: customTabBar selects it when it builds.
    if (ui::Button *button = buttonAt(index))
        changeTabBar(button);
    ui::TabBarController::setSelectedIndex(index);
}

// Repaints all the buttons rather than just the old and new one, so no record of the previous
// selection is needed. Pictures are read from the items each time, so a changed one shows at the
// next selection.
void MyUITabBar::changeTabBar(ui::Button *button)
{
    const QList<ui::ViewController *> tabs = viewControllers();
    for (int i = 0; i < m_buttons.size(); ++i) {
        ui::Button *each = m_buttons.at(i).data();
        if (!each || i >= tabs.size())
            continue;
        ui::TabBarItem *item = tabs.at(i)->tabBarItem();
        const bool selected = each == button;
        if (auto *imageView = qobject_cast<ui::ImageView *>(each->viewWithTag(kImageTag)))
            imageView->setImage(selected ? item->selectedImage() : item->image());
        if (auto *title = qobject_cast<ui::Label *>(each->viewWithTag(kTitleTag)))
            title->setTextColor(selected ? m_titleSelectedColor : m_titleColor);
    }
    slideTabBg(button);
}

void MyUITabBar::slideTabBg(ui::Button *button)
{
    if (!button || !m_slideView)
        return;
    // The button's frame can be used as it is because the slide view and the buttons have the same
    // parent, the background view.
    ui::Animation::animate(m_slideView.data(), "frame", button->frame(), kSlideDurationMs);
}

void MyUITabBar::addCenterButtonWithImageHighlightImage(const ui::Image &image, const ui::Image &highlightImage)
{
    if (!m_backgroundView || image.isNull())
        return;
    auto *button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    const QSizeF size = image.size();
    button->setFrame(QRectF(QPointF(0, 0), size));
    button->setImageForState(image);
    if (!highlightImage.isNull())
        button->setImageForState(highlightImage, ui::ControlState::Highlighted);

    const QRectF bar = m_backgroundView->frame();
    QPointF center(bar.width() / 2, bar.height() / 2);
    // A picture taller than the bar is raised by half the excess, so its bottom meets the bar's
    // and the rest stands out above. With 60 against 49 the centre moves from 24.5 to 19, and the
    // bottom is at 49. A lower picture stays centred.
    const qreal difference = size.height() - bar.height();
    if (difference >= 0)
        center.ry() -= difference / 2;
    button->setCenter(center);
    button->onTouchUpInside([this] { centerButtenClick(); });
    m_backgroundView->addSubview(button);
    m_centerButton = button;
}

void MyUITabBar::centerButtenClick()
{
    // The index must agree with the one selectedTab compares for the centre picture. If that
    // button is gone, selectedTab gets null and does nothing.
    selectedTab(buttonAt(2));
}
