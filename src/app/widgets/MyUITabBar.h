// A tab bar controller that draws its own bar over the platform's one: a
// coloured (or pictured) background, one button per tab with its picture and
// a 10-point title, a selection background that slides to the chosen
// button, badges (the text "0" is a dot), an optional raised centre button,
// and a second tap on the current tab returns that tab to its root screen.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QList>
#include <QPointer>

class MyUITabBar : public ui::TabBarController
{
    Q_OBJECT
public:
    // Inside each button: the picture and the title; on it, the badge.
    static constexpr int kImageTag = 1000;
    static constexpr int kTitleTag = 2000;
    static constexpr int kBadgeTag = 88;
    static constexpr int kMaxTabs = 5;
    static constexpr int kSlideDurationMs = 200;

    explicit MyUITabBar(QObject *parent = nullptr);
    ~MyUITabBar() override;

    // ---- Fields ---------------------------------------------------------------
    int currentSelectedIndex() const { return m_currentSelectedIndex; }
    void setCurrentSelectedIndex(int index) { m_currentSelectedIndex = index; }
    // One per tab in tab order, tag = tab index (empty until the bar is built).
    QList<ui::Button *> buttons() const;

    ui::Image selectTabBarSlideImage() const { return m_selectTabBarSlideImage; }
    void setSelectTabBarSlideImage(const ui::Image &image) { m_selectTabBarSlideImage = image; }
    ui::Image tabBarBackGroundImage() const { return m_tabBarBackGroundImage; }
    void setTabBarBackGroundImage(const ui::Image &image) { m_tabBarBackGroundImage = image; }
    QColor tabBarBackGroundColor() const { return m_tabBarBackGroundColor; }
    void setTabBarBackGroundColor(const QColor &color) { m_tabBarBackGroundColor = color; }
    ui::Image centerTabBarImage() const { return m_centerTabBarImage; }
    void setCenterTabBarImage(const ui::Image &image) { m_centerTabBarImage = image; }
    ui::Image centerTabBarHighlightImage() const { return m_centerTabBarHighlightImage; }
    void setCenterTabBarHighlightImage(const ui::Image &image) { m_centerTabBarHighlightImage = image; }
    ui::Image centerTabBarSelectImage() const { return m_centerTabBarSelectImage; }
    void setCenterTabBarSelectImage(const ui::Image &image) { m_centerTabBarSelectImage = image; }
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color) { m_titleColor = color; }
    QColor titleSelectedColor() const { return m_titleSelectedColor; }
    void setTitleSelectedColor(const QColor &color) { m_titleSelectedColor = color; }

    ui::View *backgroundView() const { return m_backgroundView.data(); }
    ui::ImageView *slideView() const { return m_slideView.data(); }
    ui::Button *centerButton() const { return m_centerButton.data(); }

    // ---- Operations -------------------------------------------------------------
    // Builds the bar on the first appearance only.
    void viewWillAppear(bool animated) override;
    void customTabBar();
    // Redraws the badges from the tabs' badge values.
    virtual void setBadge();
    // A tap on a button: asks the delegate, returns the tab to its root when
    // it is the current one, selects it and tells the delegate.
    void selectedTab(ui::Button *button);
    // Highlights the button of the index, then selects the tab.
    void setSelectedIndex(int index) override;
    void changeTabBar(ui::Button *button);
    void slideTabBg(ui::Button *button);
    void addCenterButtonWithImageHighlightImage(const ui::Image &image, const ui::Image &highlightImage);
    void centerButtenClick();

    // Where a badge sits on a button of that width: moved from the
    // top-right corner by (-8 - t, 3) for a number and (-12 - t, 6) for a
    // dot, t being the whole part of (width - 64) / 2.
    static QPointF badgeOffset(qreal buttonWidth, bool dot);

private:
    ui::Button *buttonAt(int index) const;

    int m_currentSelectedIndex = 0;
    QList<QPointer<ui::Button>> m_buttons;
    ui::Image m_selectTabBarSlideImage;
    ui::Image m_tabBarBackGroundImage;
    QColor m_tabBarBackGroundColor;
    ui::Image m_centerTabBarImage;
    ui::Image m_centerTabBarHighlightImage;
    ui::Image m_centerTabBarSelectImage;
    QColor m_titleColor = Qt::gray;
    QColor m_titleSelectedColor = Qt::black;

    QPointer<ui::View> m_backgroundView;
    QPointer<ui::ImageView> m_slideView;
    QPointer<ui::Button> m_centerButton;
    bool m_barBuilt = false;
};
