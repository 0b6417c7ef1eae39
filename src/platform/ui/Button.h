// A button: title, title colour, image, background image and background
// colour per control state, edge insets for content, title and image, content
// alignment, enabled, selected and highlighted, and touch-up-inside actions
// as callbacks. Title and image are drawn by the button itself; titleLabel()
// and imageView() carry their settings (font, line break, content mode).
#pragma once

#include "Image.h"
#include "Label.h"
#include "View.h"

#include <QMap>
#include <functional>
#include <optional>

namespace ui {

class ImageView;

// Control states; combinations are or-ed.
namespace ControlState {
enum : int { Normal = 0, Highlighted = 1 << 0, Disabled = 1 << 1, Selected = 1 << 2 };
}

enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };
enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Button : public View
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);
    explicit Button(const QRectF &frame, QWidget *parent = nullptr);
    explicit Button(ButtonType type, QWidget *parent = nullptr);
    ~Button() override;

    static Button *buttonWithType(ButtonType type, QWidget *parent = nullptr);
    ButtonType buttonType() const { return m_type; }

    // Per state; a state with nothing set falls back to the highlighted or
    // selected value when those are part of it, then to the normal one.
    void setTitleForState(const QString &title, int state = ControlState::Normal);
    QString titleForState(int state) const;
    void setTitleColorForState(const QColor &color, int state = ControlState::Normal);
    QColor titleColorForState(int state) const;
    void setImageForState(const Image &image, int state = ControlState::Normal);
    Image imageForState(int state) const;
    void setBackgroundImageForState(const Image &image, int state = ControlState::Normal);
    Image backgroundImageForState(int state) const;
    void setBackgroundColorForState(const QColor &color, int state = ControlState::Normal);
    QColor backgroundColorForState(int state) const;

    // What the current state shows.
    int state() const;
    QString currentTitle() const { return titleForState(state()); }
    QColor currentTitleColor() const { return titleColorForState(state()); }
    Image currentImage() const { return imageForState(state()); }
    Image currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Font, line break, alignment and shadow of the title; its text follows
    // the current title.
    Label *titleLabel() const { return m_titleLabel; }
    // Shortcut for titleLabel()->setFont().
    void setTitleFont(const Font &font);
    // Content mode of the image (it is fitted into its room by default).
    ImageView *imageView() const { return m_imageView; }

    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets &insets);
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets &insets);
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets &insets);
    ContentHorizontalAlignment contentHorizontalAlignment() const { return m_hAlign; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return m_vAlign; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // Enabled is the widget's own flag (QWidget::setEnabled / isEnabled).

    // A toggle (follow, favourite, like) takes the second tap of a double tap
    // as nothing, as a control that reads the touch's tap count: tapped twice
    // quickly it changes once, never changes and then undoes the change.
    bool ignoresSecondTapOfDoubleTap() const { return m_ignoresSecondTap; }
    void setIgnoresSecondTapOfDoubleTap(bool ignores) { m_ignoresSecondTap = ignores; }

    bool adjustsImageWhenHighlighted() const { return m_adjustsWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts);

    // Actions run in the order added when a touch ends inside the button.
    void onTouchUpInside(std::function<void()> action);
    void onTouchUpInside(std::function<void(Button *)> action);
    void removeAllActions();
    // Runs the touch-up-inside actions as a tap would (when enabled).
    void sendActionsForTouchUpInside();

    // Where the title and the image go in the current state.
    QRectF titleRect() const;
    QRectF imageRect() const;

    QSizeF sizeThatFits(const QSizeF &size) const override;

signals:
    void touchUpInside();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct StateValues
    {
        std::optional<QString> title;
        std::optional<QColor> titleColor;
        std::optional<Image> image;
        std::optional<Image> backgroundImage;
        std::optional<QColor> backgroundColor;
    };
    template <typename T> std::optional<T> lookup(std::optional<T> StateValues::*member, int state) const;
    void contentChanged();
    void layoutContent(QRectF *imageRect, QRectF *titleRect) const;
    QSizeF titleSize(qreal maxWidth) const;
    QSizeF imageSize() const;

    ButtonType m_type = ButtonType::Custom;
    QMap<int, StateValues> m_states;
    Label *m_titleLabel = nullptr;
    ImageView *m_imageView = nullptr;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    ContentHorizontalAlignment m_hAlign = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment m_vAlign = ContentVerticalAlignment::Center;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_adjustsWhenHighlighted = true;
    bool m_ignoresSecondTap = false;
    QList<std::function<void(Button *)>> m_actions;
    mutable TextBlock m_titleBlock;
};

} // namespace ui
