/*
 * Covers a view with a layer that swallows input and paints a centred box with a spinner or custom
 * widget and two texts. show() and hide() flip m_showing and fade the alpha; every hide ends in
 * done(), which takes the layer off screen and tells the completion and the delegate. Setters that
 * change measures go through layoutSubviews(), and layoutNow() fills the rectangles paintEvent()
 * draws from. m_generation changes with each show and hide, so a late callback can tell it has
 * been overtaken.
 */
#include "ProgressHud.h"

#include "Animation.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

namespace ui {

namespace {

constexpr qreal kIndicatorSize = 37;
constexpr qreal kPadding = 4;
constexpr int kFadeMs = 300;

} // namespace

ProgressHudDelegate::~ProgressHudDelegate() = default;

ProgressHud::ProgressHud(QWidget *view) : View(view)
{
    // Hidden (explicitly, so showing the superview leaves it hidden) until show().
    QWidget::setVisible(false);
    setProperty("_ui_blocksDragBack", true);
    setAttribute(Qt::WA_NoMousePropagation);
    m_spinTimer = new QTimer(this);
    // Twelve steps of 83 ms make one turn in about a second.
    m_spinTimer->setInterval(83);
    connect(m_spinTimer, &QTimer::timeout, this, [this] {
        m_spin = (m_spin + 1) % 12;
        update();
    });
    followParent();
}

ProgressHud::~ProgressHud() = default;

ProgressHud *ProgressHud::showHUDAddedToAnimated(QWidget *view, bool animated)
{
    if (!view)
        return nullptr;
    auto *hud = new ProgressHud(view);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(animated);
    return hud;
}

ProgressHud *ProgressHud::HUDForView(QWidget *view)
{
    if (!view)
        return nullptr;
    // Walked backwards because raise() moves a widget to the end of its parent's child list, so
    // the topmost HUD is found first. Hidden HUDs count here too, unlike in
    // hideHUDForViewAnimated().
    const QObjectList children = view->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (auto *hud = qobject_cast<ProgressHud *>(*it))
            return hud;
    return nullptr;
}

bool ProgressHud::hideHUDForViewAnimated(QWidget *view, bool animated)
{
    if (!view)
        return false;
    const QObjectList children = view->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *hud = qobject_cast<ProgressHud *>(*it);
        if (hud && hud->isShowing()) {
            // A screen's own HUD stays on its view for the next request;
            // only HUDs made by showHUDAddedTo go away when hidden.
            hud->hide(animated);
            return true;
        }
    }
    return false;
}

int ProgressHud::hideAllHUDsForViewAnimated(QWidget *view, bool animated)
{
    if (!view)
        return 0;
    int count = 0;
    // The loop runs over its own copy of the list: hide() can end at once, and done() may then
    // take the HUD out of the view's children.
    const QObjectList children = view->children();
    for (QObject *child : children) {
        auto *hud = qobject_cast<ProgressHud *>(child);
        if (hud && hud->isShowing()) {
            hud->hide(animated);
            ++count;
        }
    }
    return count;
}

QWidget *ProgressHud::customView() const
{
    return m_customView;
}

void ProgressHud::setMode(Mode mode)
{
    m_mode = mode;
    // While hidden only the mode is stored; show() starts the timer if the mode needs it.
    if (m_showing) {
        if (mode == Mode::Indeterminate && Animation::isEnabled())
            m_spinTimer->start();
        else
            m_spinTimer->stop();
    }
    layoutSubviews();
}

void ProgressHud::setCustomView(QWidget *view)
{
    if (m_customView == view)
        return;
    m_customView.reset(view);
    if (view) {
        // Changing the parent hides a widget in Qt; layoutNow() makes it visible again when the
        // mode is CustomView.
        view->setParent(this);
        // Presses on the custom widget fall through to the HUD, whose event() swallows them.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    layoutSubviews();
}

void ProgressHud::setLabelText(const QString &text)
{
    m_labelText = text;
    layoutSubviews();
}

void ProgressHud::setDetailsLabelText(const QString &text)
{
    m_detailsText = text;
    layoutSubviews();
}

// A colour moves nothing, so a repaint is enough; the text, font and margin setters need a new
// layout.
void ProgressHud::setLabelColor(const QColor &color)
{
    m_labelColor = color;
    update();
}

void ProgressHud::setLabelFont(const Font &font)
{
    m_labelFont = font;
    layoutSubviews();
}

void ProgressHud::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ProgressHud::setDimBackground(bool dim)
{
    m_dimBackground = dim;
    update();
}

void ProgressHud::setMargin(qreal margin)
{
    m_margin = margin;
    layoutSubviews();
}

ProgressHudDelegate *ProgressHud::delegate() const
{
    return m_delegate.get();
}

void ProgressHud::setDelegate(ProgressHudDelegate *delegate)
{
    m_delegate.set(delegate);
}

// Refuses to become visible until show() allows it, so a general call that shows child views
// cannot bring up an idle HUD. Hiding always goes through.
void ProgressHud::setVisible(bool visible)
{
    if (visible && !m_allowVisible)
        return;
    View::setVisible(visible);
}

// Moves the event filter from the old parent to the new one and takes the new one's full size. It
// runs from the constructor, from show() and on ParentChange, so an unchanged parent returns
// early.
void ProgressHud::followParent()
{
    QWidget *parent = parentWidget();
    if (m_watchedParent == parent)
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parent;
    if (parent) {
        parent->installEventFilter(this);
        setFrame(QRectF(0, 0, parent->width(), parent->height()));
    }
}

// Qt does not resize a child along with its parent unless a layout does, so the HUD watches the
// parent's resizes to keep it covered.
bool ProgressHud::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedParent && event->type() == QEvent::Resize)
        setFrame(QRectF(0, 0, m_watchedParent->width(), m_watchedParent->height()));
    return View::eventFilter(watched, event);
}

bool ProgressHud::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    // Accepting TouchBegin is what makes Qt deliver the rest of that touch here.
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // Everything meant for the covered view stops here.
        event->accept();
        return true;
    case QEvent::ParentChange:
        followParent();
        break;
    default:
        break;
    }
    return View::event(event);
}

void ProgressHud::show(bool animated)
{
    // The new number outdates any delayed hide or fade end still pending, so neither can hide this
    // showing.
    ++m_generation;
    Animation::stop(this, "alpha");
    // Must precede layoutSubviews(), which only marks the layout stale while m_showing is false.
    m_showing = true;
    m_allowVisible = true;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    followParent();
    layoutSubviews();
    View::setVisible(true);
    raise();
    if (m_mode == Mode::Indeterminate && Animation::isEnabled())
        m_spinTimer->start();
    if (animated && Animation::isEnabled()) {
        setAlpha(0);
        Animation::animate(this, "alpha", 1.0, kFadeMs);
    } else {
        // A fade cut short may have left the alpha halfway.
        setAlpha(1);
    }
}

void ProgressHud::hide(bool animated)
{
    // A second hide() does nothing, so the completion and delegate are not told twice of one
    // showing.
    if (!m_showing)
        return;
    m_showing = false;
    const int generation = ++m_generation;
    Animation::stop(this, "alpha");
    // A fading HUD is gone for the finger: taps reach what it uncovers.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Under a hidden ancestor nobody would see a fade, so done() runs at once, inside this call.
    if (animated && isVisible()) {
        QPointer<ProgressHud> self(this);
        Animation::animate(this, "alpha", 0.0, kFadeMs, [self, generation] {
            // If this hide took number 2 and a show() followed with 3, the fade's end finds them
            // different and leaves the HUD up.
            if (self && self->m_generation == generation)
                self->done();
        });
    } else {
        done();
    }
}

void ProgressHud::hideAfterDelay(bool animated, double seconds)
{
    // The number is read, not raised, so a plain hide() in between also cancels this one. Of two
    // delayed hides pending together, the first to fire outdates the other.
    const int generation = m_generation;
    QPointer<ProgressHud> self(this);
    Animation::after(int(std::lround(seconds * 1000)), this, [self, generation, animated] {
        // A show() in between wins over an older delayed hide.
        if (self && self->m_generation == generation)
            self->hide(animated);
    });
}

// Ends a hide, at once or after the fade. The removal, the completion and the delegate may each
// lead to the HUD's deletion, hence the guarded pointer checked between them.
void ProgressHud::done()
{
    m_allowVisible = false;
    m_spinTimer->stop();
    View::setVisible(false);
    setAlpha(1);
    QPointer<ProgressHud> self(this);
    if (m_removeOnHide)
        removeFromSuperview();
    if (m_completion) {
        // Taken out before the call, so it runs once and may itself set a completion for the next
        // hide.
        auto completion = std::move(m_completion);
        m_completion = {};
        completion();
    }
    if (!self)
        return;
    if (ProgressHudDelegate *d = delegate())
        d->hudWasHidden(this);
    // Without a parent nothing else owns the HUD, so it deletes itself, deferred because hide()
    // may still be on the stack. One that still has a parent stays for reuse.
    if (self && !parentWidget())
        deleteLater();
}

// Measures wrapped text with practically no limit on height. Rounding up keeps the drawn text from
// getting less room than was measured: 80.2 by 15.1 becomes 81 by 16.
QSizeF ProgressHud::labelSize(const QString &text, const QFont &font, qreal maxWidth) const
{
    if (text.isEmpty())
        return {};
    const QFontMetricsF metrics(font);
    const QRectF r = metrics.boundingRect(QRectF(0, 0, maxWidth, 100000), Qt::TextWordWrap | Qt::AlignCenter, text);
    return QSizeF(std::ceil(std::min(r.width(), maxWidth)), std::ceil(r.height()));
}

QRectF ProgressHud::boxFrame()
{
    // Setters on a hidden HUD only mark the layout stale, so it is brought up to date before the
    // answer.
    if (m_layoutStale)
        layoutNow();
    return m_box;
}

void ProgressHud::layoutSubviews()
{
    // A hidden HUD is laid out when it shows: measuring its texts would load
    // fonts for nothing (every screen makes one, most never show it).
    if (!m_showing) {
        m_layoutStale = true;
        return;
    }
    layoutNow();
}

void ProgressHud::layoutNow()
{
    m_layoutStale = false;
    const qreal w = width();
    const qreal h = height();
    // Two margins lie inside the box and two are kept outside it: in a 320-point view with a
    // margin of 20, texts wrap at 240 and their box is at most 280 wide.
    const qreal maxWidth = std::max<qreal>(0, w - 4 * m_margin);

    QSizeF indicator;
    if (m_mode == Mode::Indeterminate) {
        indicator = QSizeF(kIndicatorSize, kIndicatorSize);
    } else if (m_mode == Mode::CustomView && m_customView) {
        // A View's frame goes first; an empty one falls back to the widget's size.
        if (auto *view = qobject_cast<View *>(m_customView.get()))
            indicator = view->frame().size();
        if (indicator.isEmpty())
            indicator = m_customView->size();
    }
    const QSizeF label = labelSize(m_labelText, m_labelFont.qfont(), maxWidth);
    QFont detailsFont = Font::boldSystemFontOfSize(12).qfont();
    const QSizeF details = labelSize(m_detailsText, detailsFont, maxWidth);

    qreal contentWidth = std::max({indicator.width(), label.width(), details.width()});
    qreal contentHeight = indicator.height();
    if (!label.isEmpty())
        contentHeight += (contentHeight > 0 ? kPadding : 0) + label.height();
    if (!details.isEmpty())
        contentHeight += (contentHeight > 0 ? kPadding : 0) + details.height();

    // For example, a 320 by 480 view, margin 20, spinner and a 60 by 20 label: the content is 60
    // by 37 + 4 + 20 = 61, the box 100 by 101 at (110, 190). The spinner then starts at y 210 and
    // the label at 251.
    const QSizeF box(contentWidth + 2 * m_margin, contentHeight + 2 * m_margin);
    m_box = QRectF(std::round((w - box.width()) / 2), std::round((h - box.height()) / 2), box.width(), box.height());

    qreal y = m_box.top() + m_margin;
    m_indicatorRect = QRectF(m_box.center().x() - indicator.width() / 2, y, indicator.width(), indicator.height());
    y += indicator.height();
    if (!label.isEmpty()) {
        if (indicator.height() > 0)
            y += kPadding;
        m_labelRect = QRectF(m_box.center().x() - label.width() / 2, y, label.width(), label.height());
        y += label.height();
    } else {
        m_labelRect = QRectF();
    }
    if (!details.isEmpty()) {
        // Padding is added only when something stands above the details; alone, they start right
        // at the margin.
        if (y > m_box.top() + m_margin)
            y += kPadding;
        m_detailsRect = QRectF(m_box.center().x() - details.width() / 2, y, details.width(), details.height());
    } else {
        m_detailsRect = QRectF();
    }
    if (m_customView) {
        // In other modes the custom widget is kept but hidden, ready for a switch back.
        const bool shown = m_mode == Mode::CustomView;
        if (shown) {
            if (auto *view = qobject_cast<View *>(m_customView.get()))
                view->setFrame(m_indicatorRect);
            else
                m_customView->setGeometry(m_indicatorRect.toRect());
        }
        m_customView->setVisible(shown);
    }
    update();
}

void ProgressHud::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dimming takes the place of the view's own background colour; the two are never painted
    // together.
    if (m_dimBackground)
        painter.fillRect(rect(), QColor(0, 0, 0, 128));
    else if (backgroundColor().alpha() > 0)
        painter.fillRect(rect(), backgroundColor());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(m_box, 10, 10);

    if (m_mode == Mode::Indeterminate) {
        const QPointF c = m_indicatorRect.center();
        for (int i = 0; i < 12; ++i) {
            // The spoke at the head is brightest; the ones behind fade.
            const int age = (12 + i - m_spin) % 12;
            QColor spoke(255, 255, 255);
            // Ages run from 0 to 11, so alpha stays between 1.0 and 0.23 and no spoke vanishes.
            spoke.setAlphaF(1.0 - age * 0.07);
            painter.setPen(QPen(spoke, 3.2, Qt::SolidLine, Qt::RoundCap));
            // Spoke 0 points straight up, as y grows downwards, and the others follow clockwise
            // every 30 degrees. The outer end at 16.5 plus half the pen's 3.2 reaches 18.1, within
            // half of kIndicatorSize (18.5).
            const qreal angle = -M_PI / 2 + i * M_PI / 6;
            painter.drawLine(QPointF(c.x() + 9 * std::cos(angle), c.y() + 9 * std::sin(angle)),
                             QPointF(c.x() + 16.5 * std::cos(angle), c.y() + 16.5 * std::sin(angle)));
        }
    }
    // Replaces the last spoke's pen, or NoPen in other modes; both texts use this colour.
    painter.setPen(m_labelColor);
    if (!m_labelRect.isEmpty()) {
        painter.setFont(m_labelFont.qfont());
        painter.drawText(m_labelRect, Qt::AlignCenter | Qt::TextWordWrap, m_labelText);
    }
    if (!m_detailsRect.isEmpty()) {
        // Must stay the font layoutNow() measures the details with, or the text would no longer
        // fit its rectangle.
        painter.setFont(Font::boldSystemFontOfSize(12).qfont());
        painter.drawText(m_detailsRect, Qt::AlignCenter | Qt::TextWordWrap, m_detailsText);
    }
}

} // namespace ui
