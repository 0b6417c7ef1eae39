// The 44-point bar at the top of a navigation controller: a background
// (colour or picture, with a hairline under it), the top screen's title or
// title view centred, its left and right items, and a default back button
// (chevron and the previous screen's title) when the screen sets no left item.
#pragma once

#include "View.h"

#include <QHash>
#include <QPointer>

#include <memory>

class QAbstractButton;

namespace ui {

class BarButtonItem;
class Image;
class Label;
class NavigationItem;

class NavigationBar : public View
{
    Q_OBJECT
public:
    enum class BarStyle { Default, Black };

    explicit NavigationBar(QWidget *parent = nullptr);
    ~NavigationBar() override;

    static constexpr qreal kHeight = 44;

    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);
    // The bar's colour; invalid gives the style's default.
    QColor barTintColor() const { return m_barTintColor; }
    void setBarTintColor(const QColor &color);
    // A picture stretched over the bar (and the status bar above it).
    Image backgroundImage() const;
    void setBackgroundImage(const Image &image);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    // Colour of the back button and text items.
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    // Title text: colour (invalid: the style's) and font.
    QColor titleColor() const;
    void setTitleColor(const QColor &color);
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);
    bool isShadowHidden() const { return m_shadowHidden; }
    void setShadowHidden(bool hidden);

    // The items of the stack, bottom first; the last one is shown.
    QList<NavigationItem *> items() const;
    void setItems(const QList<NavigationItem *> &items);
    NavigationItem *topItem() const;
    NavigationItem *backItem() const;

    // What is shown: the title text (empty when a title view is shown), the
    // default back button while shown, the widget of a bar item.
    QString displayedTitle() const;
    QAbstractButton *backButton() const;
    QWidget *widgetForItem(BarButtonItem *item) const;
    QWidget *displayedTitleView() const;
    // The label showing the title text (hidden while a title view is shown).
    Label *titleLabel() const { return m_titleLabel; }

    // Paints the bar's background into `full`, the rectangle of the bar and
    // of the status bar above it (the status bar's backdrop calls it too).
    void drawBackground(QPainter &painter, const QRectF &full) const;
    // Points of the status bar above the bar drawn in its background.
    qreal statusBarExtension() const { return m_extension; }
    void setStatusBarExtension(qreal height);

    void layoutSubviews() override;

signals:
    void backButtonClicked();
    // The look changed (the status bar backdrop repaints).
    void appearanceChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void itemsChanged();
    void detachHosted();
    void host(QWidget *widget);
    QWidget *widgetFor(BarButtonItem *item);

    BarStyle m_barStyle = BarStyle::Default;
    QColor m_barTintColor;
    std::unique_ptr<Image> m_backgroundImage;
    bool m_translucent = true;
    QColor m_tintColor = QColor(0x00, 0x7a, 0xff);
    QColor m_titleColor;
    QFont m_titleFont;
    bool m_shadowHidden = false;
    qreal m_extension = 0;

    QList<QPointer<NavigationItem>> m_items;
    QList<QPointer<QWidget>> m_hosted;
    QHash<BarButtonItem *, QPointer<QWidget>> m_textButtons;
    QPointer<QAbstractButton> m_backButton;
    QString m_displayedTitle;
    Label *m_titleLabel = nullptr;
};

} // namespace ui
