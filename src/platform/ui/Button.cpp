/*
 * Draws a push button whose texts, pictures and colours are stored per control state, and turns
 * mouse events into taps. The setters write into one map keyed by state bits; lookup() resolves a
 * state to a value with fallbacks, and painting and measuring read through it. Mouse events and
 * enabled changes move the tracking and highlight flags, which state() folds into the key.
 * layoutContent() places picture and title for both painting and the rect getters. The text block
 * is shared scratch space: titleSize() must have laid it out before it is drawn.
 */
#include "Button.h"

#include "ImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ui {

namespace {
// Title colour for types other than Custom when no colour is set for the state.
const QColor kSystemTint(0x00, 0x7a, 0xff);

// SourceAtop keeps the picture's own alpha, so transparent parts stay transparent and the shape is
// unchanged. Black at alpha 90 leaves 165/255 of each colour: an opaque white pixel becomes grey
// 165. The conversion gives a separate image with an alpha channel, so the caller's picture is
// untouched.
Image darkened(const Image &image)
{
    // The highlighted look of a picture that has no highlighted variant.
    QImage copy = image.qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(copy.rect(), QColor(0, 0, 0, 90));
    // Ended before the copy is handed on, so that no painter is still active on the pixels.
    painter.end();
    Image result(copy, image.scale());
    // The new picture starts without cap insets; they are put back so that a stretched background
    // still stretches the same way when darkened.
    return image.isResizable() ? result.resizableImageWithCapInsets(image.capInsets()) : result;
}
} // namespace

Button::Button(QWidget *parent) : Button(ButtonType::Custom, parent) { }

Button::Button(const QRectF &frame, QWidget *parent) : Button(ButtonType::Custom, parent)
{
    setFrame(frame);
}

// The other constructors delegate here. Label and image view stay hidden because paintEvent()
// reads their settings and draws in their place; shown, they would paint the content a second
// time.
Button::Button(ButtonType type, QWidget *parent) : View(parent), m_type(type)
{
    // Holders of the title's and the image's settings; the button draws both.
    m_titleLabel = new Label(this);
    m_titleLabel->setFont(Font::systemFontOfSize(15));
    m_titleLabel->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    m_titleLabel->setHidden(true);
    m_imageView = new ImageView(this);
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    m_imageView->setHidden(true);
    // A click leaves the keyboard focus where it was, for example in a text field.
    setFocusPolicy(Qt::NoFocus);
}

Button::~Button() = default;

Button *Button::buttonWithType(ButtonType type, QWidget *parent)
{
    return new Button(type, parent);
}

// Tries the exact combination first, then Highlighted, Selected and Disabled alone if they are
// part of it, then Normal. An entry that exists but lacks this member counts as not set. Example:
// state 5 (Highlighted and Selected) with a title stored under Selected and Normal finds nothing
// at 5 or 1 and returns the one at 4.
template <typename T> std::optional<T> Button::lookup(std::optional<T> StateValues::*member, int state) const
{
    auto valueAt = [&](int s) -> std::optional<T> {
        auto it = m_states.constFind(s);
        return it == m_states.constEnd() ? std::nullopt : (*it).*member;
    };
    if (auto v = valueAt(state))
        return v;
    if (state & ControlState::Highlighted)
        if (auto v = valueAt(ControlState::Highlighted))
            return v;
    if (state & ControlState::Selected)
        if (auto v = valueAt(ControlState::Selected))
            return v;
    if (state & ControlState::Disabled)
        if (auto v = valueAt(ControlState::Disabled))
            return v;
    return valueAt(ControlState::Normal);
}

// Title and picture depend on the state, so this runs after a change of either the stored values
// or the state flags, and keeps the hidden label and image view in step with what is drawn.
void Button::contentChanged()
{
    m_titleLabel->setText(currentTitle());
    m_imageView->setImage(currentImage());
    update();
}

void Button::setTitleForState(const QString &title, int state)
{
    // Creates the state's entry when there is none; its other members stay unset and go on falling
    // back. An empty title is still a set value and stops the fallback.
    m_states[state].title = title;
    contentChanged();
}

QString Button::titleForState(int state) const
{
    return lookup(&StateValues::title, state).value_or(QString());
}

void Button::setTitleColorForState(const QColor &color, int state)
{
    m_states[state].titleColor = color;
    // Colours are looked up at paint time and mirrored nowhere, so a repaint is enough.
    update();
}

// A stored colour wins, fallbacks included. Otherwise Custom gives white and the other types the
// tint: grey when disabled, even if highlighted too, and at 20% opacity when only highlighted.
QColor Button::titleColorForState(int state) const
{
    if (auto color = lookup(&StateValues::titleColor, state))
        return *color;
    if (m_type == ButtonType::Custom)
        return Qt::white;
    QColor tint = kSystemTint;
    if (state & ControlState::Disabled)
        tint = QColor(0x99, 0x99, 0x99);
    else if (state & ControlState::Highlighted)
        tint.setAlphaF(0.2);
    return tint;
}

void Button::setImageForState(const Image &image, int state)
{
    m_states[state].image = image;
    contentChanged();
}

Image Button::imageForState(int state) const
{
    return lookup(&StateValues::image, state).value_or(Image());
}

void Button::setBackgroundImageForState(const Image &image, int state)
{
    m_states[state].backgroundImage = image;
    update();
}

Image Button::backgroundImageForState(int state) const
{
    return lookup(&StateValues::backgroundImage, state).value_or(Image());
}

void Button::setBackgroundColorForState(const QColor &color, int state)
{
    m_states[state].backgroundColor = color;
    update();
}

QColor Button::backgroundColorForState(int state) const
{
    return lookup(&StateValues::backgroundColor, state).value_or(QColor());
}

// Builds the lookup key from the flags. A selected, disabled button gives 4 | 2 = 6.
int Button::state() const
{
    int s = ControlState::Normal;
    if (m_highlighted)
        s |= ControlState::Highlighted;
    if (m_selected)
        s |= ControlState::Selected;
    if (!isEnabled())
        s |= ControlState::Disabled;
    return s;
}

void Button::setTitleFont(const Font &font)
{
    m_titleLabel->setFont(font);
    // The label is hidden, so the button itself has to be repainted.
    update();
}

void Button::setContentEdgeInsets(const EdgeInsets &insets)
{
    m_contentInsets = insets;
    update();
}

void Button::setTitleEdgeInsets(const EdgeInsets &insets)
{
    m_titleInsets = insets;
    update();
}

void Button::setImageEdgeInsets(const EdgeInsets &insets)
{
    m_imageInsets = insets;
    update();
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment)
{
    m_hAlign = alignment;
    update();
}

void Button::setContentVerticalAlignment(ContentVerticalAlignment alignment)
{
    m_vAlign = alignment;
    update();
}

void Button::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    contentChanged();
}

void Button::setHighlighted(bool highlighted)
{
    // mouseMoveEvent() calls this for each move of a touch; without the early return each would
    // refresh the content and repaint.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    contentChanged();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    m_adjustsWhenHighlighted = adjusts;
    update();
}

void Button::onTouchUpInside(std::function<void()> action)
{
    // An empty function is dropped, since calling one throws. The wrapper lets both overloads
    // share one list.
    if (action)
        m_actions.append([action = std::move(action)](Button *) { action(); });
}

void Button::onTouchUpInside(std::function<void(Button *)> action)
{
    if (action)
        m_actions.append(std::move(action));
}

void Button::removeAllActions()
{
    // A run already under way works on its own copy of the list and is not cut short. Connections
    // to the touchUpInside signal stay.
    m_actions.clear();
}

void Button::sendActionsForTouchUpInside()
{
    // Checked once, before the first action: an action that disables the button does not stop
    // those after it.
    if (!isEnabled())
        return;
    // An action may delete the button (a cell reloaded, a screen popped):
    // copy the list and stop when the button is gone.
    const QPointer<Button> self(this);
    const auto actions = m_actions;
    for (const auto &action : actions) {
        action(this);
        if (!self)
            return;
    }
    // The signal comes after the callbacks, and not at all if one of them deleted the button.
    emit touchUpInside();
}

QSizeF Button::imageSize() const
{
    const Image image = currentImage();
    return image.isNull() ? QSizeF(0, 0) : image.size();
}

// Measures the current title with the label's settings and leaves the shared text block laid out
// at this width, which paintEvent() relies on. An empty title returns before the block is touched,
// so the block then still holds its earlier text.
QSizeF Button::titleSize(qreal maxWidth) const
{
    const QString title = currentTitle();
    if (title.isEmpty())
        return QSizeF(0, 0);
    m_titleBlock.setText(title);
    m_titleBlock.setFont(m_titleLabel->font());
    m_titleBlock.setNumberOfLines(m_titleLabel->numberOfLines());
    m_titleBlock.setLineBreakMode(m_titleLabel->lineBreakMode());
    m_titleBlock.setAttributes({});
    m_titleBlock.layout(maxWidth > 0 ? maxWidth : 0, 0);
    return m_titleBlock.size();
}

// Places picture and title side by side, picture first, inside the content insets; either output
// may be null. Example: content 100 x 40, picture 60 x 80, no insets, centred. The picture shrinks
// to 30 x 40, leaving the title 70. A title 50 wide makes a total of 80, so x starts at 10, the
// picture stands at 10 and the title at 40.
void Button::layoutContent(QRectF *imageRectOut, QRectF *titleRectOut) const
{
    const QRectF content = m_contentInsets.apply(bounds());
    QSizeF image = imageSize();
    // A picture larger than its room shrinks to fit, keeping its shape.
    const QSizeF imageRoom(std::max<qreal>(0, content.width() - m_imageInsets.left - m_imageInsets.right),
                           std::max<qreal>(0, content.height() - m_imageInsets.top - m_imageInsets.bottom));
    if (!image.isEmpty() && (image.width() > imageRoom.width() || image.height() > imageRoom.height()))
        image.scale(imageRoom, Qt::KeepAspectRatio);
    // Uses the width of the picture after shrinking, so this must follow the scaling above.
    const qreal titleRoom
        = std::max<qreal>(0, content.width() - image.width() - m_titleInsets.left - m_titleInsets.right);
    QSizeF title = titleSize(titleRoom);
    // Fill widens the title to its whole room; the label's text alignment then decides where the
    // text stands in it.
    if (m_hAlign == ContentHorizontalAlignment::Fill && !title.isEmpty())
        title.setWidth(titleRoom);

    // Title and image insets are left out of the total; they act as shifts below and do not move
    // the other element.
    const qreal total = image.width() + title.width();
    qreal x = content.left();
    switch (m_hAlign) {
    case ContentHorizontalAlignment::Center:
        x = content.left() + (content.width() - total) / 2;
        break;
    case ContentHorizontalAlignment::Right:
        x = content.right() - total;
        break;
    default:
        break;
    }
    // An edge inset moves its element: by half the difference when centred,
    // by the near edge's inset otherwise.
    auto shiftX = [this](const EdgeInsets &insets) {
        // With left 10 and right 0 a centred element moves by 5, a left-aligned or filled one by
        // 10, and a right-aligned one not at all.
        switch (m_hAlign) {
        case ContentHorizontalAlignment::Center:
            return (insets.left - insets.right) / 2;
        case ContentHorizontalAlignment::Right:
            return -insets.right;
        default:
            return insets.left;
        }
    };
    auto placeY = [this, &content](qreal height, const EdgeInsets &insets) {
        switch (m_vAlign) {
        case ContentVerticalAlignment::Top:
            return content.top() + insets.top;
        case ContentVerticalAlignment::Bottom:
            return content.bottom() - height - insets.bottom;
        default:
            return content.top() + (content.height() - height) / 2 + (insets.top - insets.bottom) / 2;
        }
    };
    if (imageRectOut) {
        *imageRectOut = image.isEmpty() ? QRectF()
                                        : QRectF(x + shiftX(m_imageInsets), placeY(image.height(), m_imageInsets),
                                                 image.width(), image.height());
    }
    if (titleRectOut) {
        qreal titleHeight = title.height();
        // With Fill the title takes the height between its insets, and the centring formula puts
        // it at the top one: height 50, insets 10 and 4 give 36, placed at 7 + 3 = 10. The picture
        // keeps its own height and is centred.
        if (m_vAlign == ContentVerticalAlignment::Fill)
            titleHeight = std::max<qreal>(0, content.height() - m_titleInsets.top - m_titleInsets.bottom);
        *titleRectOut = title.isEmpty() ? QRectF()
                                        : QRectF(x + image.width() + shiftX(m_titleInsets),
                                                 placeY(titleHeight, m_titleInsets), title.width(), titleHeight);
    }
}

QRectF Button::titleRect() const
{
    QRectF r;
    layoutContent(nullptr, &r);
    return r;
}

QRectF Button::imageRect() const
{
    QRectF r;
    layoutContent(&r, nullptr);
    return r;
}

// Widths add up because the two stand side by side, while the taller one sets the height. Only the
// content insets count, not those of title and image, and the offered size is ignored. Rounding up
// keeps a fractional text width from being cut.
QSizeF Button::sizeThatFits(const QSizeF &) const
{
    const QSizeF image = imageSize();
    const QSizeF title = titleSize(0);
    const qreal w = image.width() + title.width() + m_contentInsets.left + m_contentInsets.right;
    const qreal h = std::max(image.height(), title.height()) + m_contentInsets.top + m_contentInsets.bottom;
    return QSizeF(std::ceil(w), std::ceil(h));
}

void Button::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // One state is used for the backgrounds and the darkening, so they agree within a paint.
    const int s = state();
    if (hasBackgroundOrBorder())
        paintBackground(painter);
    // The clip covers state colour, background picture and content; restore() at the end lifts it
    // together with the opacity.
    painter.save();
    applyClip(painter);
    const QColor stateColor = backgroundColorForState(s);
    if (stateColor.isValid() && stateColor.alpha() > 0) {
        if (cornerRadius() > 0)
            painter.fillPath(clipPath(), stateColor);
        else
            painter.fillRect(rect(), stateColor);
    }
    // True only if something is stored for exactly this combination. A picture stored there is
    // taken as the finished highlighted look and is not darkened.
    const bool highlightedOwn = (s & ControlState::Highlighted) && m_states.contains(s);
    Image background = backgroundImageForState(s);
    if (!background.isNull()) {
        if ((s & ControlState::Highlighted) && m_adjustsWhenHighlighted
            && !(highlightedOwn && m_states.value(s).backgroundImage))
            background = darkened(background);
        const QRectF bounds(rect());
        // A resizable background fills the whole button; another one is placed by the content
        // mode.
        background.drawInRect(painter,
                              background.isResizable()
                                  ? bounds
                                  : ImageView::imageRect(background.size(), bounds,
                                                         ImageView::drawnMode(ContentMode::ScaleToFill, *this)));
    }

    QRectF imageR;
    QRectF titleR;
    layoutContent(&imageR, &titleR);
    Image image = currentImage();
    if (!image.isNull() && !imageR.isEmpty()) {
        if ((s & ControlState::Highlighted) && m_adjustsWhenHighlighted && !(highlightedOwn && m_states.value(s).image))
            image = darkened(image);
        // Dims the picture alone. The opacity goes back to 1 before the title, which shows being
        // disabled through its colour.
        if (!isEnabled())
            painter.setOpacity(0.5);
        image.drawInRect(painter, ImageView::imageRect(image.size(), imageR, m_imageView->contentMode()));
        painter.setOpacity(1);
    }
    if (!titleR.isEmpty()) {
        // Called for its side effect: it lays the shared block out at the width the title is drawn
        // in.
        titleSize(titleR.width());
        const QSizeF textSize = m_titleBlock.size();
        Qt::Alignment alignment = Qt::AlignLeft;
        // Without Fill the title's rect is as wide as its measured text, so alignment inside it
        // makes no difference and left will do.
        if (m_hAlign == ContentHorizontalAlignment::Fill) {
            if (m_titleLabel->textAlignment() == TextAlignment::Center)
                alignment = Qt::AlignHCenter;
            else if (m_titleLabel->textAlignment() == TextAlignment::Right)
                alignment = Qt::AlignRight;
        }
        // Centres the text in its rect, which matters when vertical Fill made the rect taller than
        // the text.
        const QPointF origin(titleR.left(), titleR.top() + (titleR.height() - textSize.height()) / 2);
        const QColor shadow = m_titleLabel->shadowColor();
        // Drawn first, so that the title lies on top of its shadow.
        if (shadow.isValid() && shadow.alpha() > 0)
            m_titleBlock.draw(
                painter, origin + QPointF(m_titleLabel->shadowOffset().width(), m_titleLabel->shadowOffset().height()),
                titleR.width(), alignment, shadow, false);
        m_titleBlock.draw(painter, origin, titleR.width(), alignment, currentTitleColor());
    }
    painter.restore();
}

void Button::mousePressEvent(QMouseEvent *event)
{
    // Ignoring the event lets Qt offer it to the parent widget.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = true;
    setHighlighted(true);
}

void Button::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    // The touch goes on outside the button: the highlight goes off there and returns when the
    // pointer comes back.
    setHighlighted(rect().contains(event->position().toPoint()));
}

void Button::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    const bool inside = rect().contains(event->position().toPoint());
    // The touch is fully ended before the actions run. An action may delete the button, so sending
    // them has to stay the last step.
    setHighlighted(false);
    if (inside)
        sendActionsForTouchUpInside();
}

void Button::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt gives the second press of a double tap as this event alone.
    if (!m_ignoresSecondTap) {
        // Handled as an ordinary press, so the release that follows runs the actions a second
        // time.
        mousePressEvent(event);
        return;
    }
    // Taken here, so it reaches nothing beneath either; its release finds
    // no touch to end.
    event->accept();
}

void Button::changeEvent(QEvent *event)
{
    View::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            // Disabling ends a touch in progress, so its later release does nothing. The flag is
            // set directly because contentChanged() below refreshes once for both changes.
            m_tracking = false;
            m_highlighted = false;
        }
        contentChanged();
    }
}

} // namespace ui
