#include "View.h"

#include "Keyboard.h"
#include "TapSlop.h"

#include "platform/sys/Device.h"

#include <QApplication>
#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <cmath>

namespace ui {

namespace {

// Edges are rounded rather than origin and size separately, so views laid
// side by side stay flush; a thin view (a 0.5-point hairline) keeps one pixel.
QRect roundedGeometry(const QRectF &frame)
{
    const int left = int(std::lround(frame.left()));
    const int top = int(std::lround(frame.top()));
    int width = int(std::lround(frame.right())) - left;
    int height = int(std::lround(frame.bottom())) - top;
    if (frame.width() > 0 && width < 1)
        width = 1;
    if (frame.height() > 0 && height < 1)
        height = 1;
    return QRect(left, top, std::max(width, 0), std::max(height, 0));
}

// Below this alpha a view is out of sight and, as on the phone, out of reach:
// taps, touches and the wheel go to what lies beneath it.
constexpr qreal kTouchableAlpha = 0.01;

// A view gone out of sight keeps no keyboard focus: an editor in it puts its
// keyboard away, and whatever else holds the focus there loses it.
void giveUpFocus(View *view)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || (focus != view && !view->isAncestorOf(focus)))
        return;
    view->endEditing(true);
    if (QWidget *still = QApplication::focusWidget(); still && (still == view || view->isAncestorOf(still)))
        still->clearFocus();
}

// Views below one whose alpha crossed 1 (or newly put below one) weigh
// again whether they hide what lies beneath; setting a colour again does it.
void reweighOpaqueness(QWidget *root)
{
    for (View *view : root->findChildren<View *>())
        view->setBackgroundColor(view->backgroundColor());
}

View *findTagged(const QWidget *parent, int tag)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget)
            continue;
        auto *view = qobject_cast<View *>(widget);
        if (view && view->isDetachedFromTree())
            continue;
        if (view && view->tag() == tag)
            return view;
        if (View *found = findTagged(widget, tag))
            return found;
    }
    return nullptr;
}

} // namespace

View::View(QWidget *parent) : QWidget(parent)
{
    TapSlop::install();
}

View::View(const QRectF &frame, QWidget *parent) : View(parent)
{
    setFrame(frame);
}

View::~View() = default;

void View::setFrame(const QRectF &frame)
{
    const bool resized = frame.size() != m_frame.size();
    m_frame = frame;
    const QSize before = size();
    applyFrameGeometry();
    const bool sizeChanges = size() != before;
    // Qt defers resize events of hidden widgets; lay out now so the
    // subviews' frames are right when read before the view is shown. A
    // change below a pixel gets no resize event either.
    if ((sizeChanges && !isVisible()) || (!sizeChanges && resized))
        layoutSubviews();
    if (m_masked || (m_clipsToBounds && m_cornerRadius > 0))
        updateMask();
}

namespace {
QPointF parentOrigin(const QWidget *widget)
{
    if (auto *parent = qobject_cast<const View *>(widget->parentWidget()))
        return parent->boundsOrigin();
    return QPointF();
}
} // namespace

void View::applyFrameGeometry()
{
    const QRect rounded = roundedGeometry(m_frame.translated(parentOrigin(this)));
    if (geometry() != rounded)
        setGeometry(rounded);
}

void View::setCenter(const QPointF &center)
{
    QRectF f = m_frame;
    f.moveCenter(center);
    setFrame(f);
}

View *View::viewWithTag(int tag) const
{
    if (m_tag == tag)
        return const_cast<View *>(this);
    return findTagged(this, tag);
}

View *View::viewWithTag(const QWidget *root, int tag)
{
    if (!root)
        return nullptr;
    if (auto *view = qobject_cast<const View *>(root))
        return view->viewWithTag(tag);
    return findTagged(root, tag);
}

void View::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    updateOpaque();
    update();
}

void View::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    updateOpaque();
    updateMask();
    update();
}

void View::updateOpaque()
{
    // A view that fills all of itself spares Qt painting what lies beneath
    // (rows over a table, for one). Not inside a translucent view, though:
    // Qt would take it to hide what lies beneath that one, and stop
    // painting there while it shows through.
    bool opaque = m_backgroundColor.alpha() == 255 && m_cornerRadius <= 0 && m_alpha >= 1;
    for (QWidget *w = parentWidget(); opaque && w && !w->isWindow(); w = w->parentWidget())
        if (auto *view = qobject_cast<View *>(w); view && view->alpha() < 1)
            opaque = false;
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void View::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    updateMask();
    update();
}

void View::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void View::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void View::setAlpha(qreal alpha)
{
    const bool wasOutOfReach = isOutOfReach();
    const bool wasTranslucent = m_alpha < 1;
    m_alpha = std::clamp<qreal>(alpha, 0, 1);
    updateOpaque();
    if ((m_alpha < 1) != wasTranslucent)
        reweighOpaqueness(this);
    if (m_alpha >= 1) {
        if (qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect()))
            setGraphicsEffect(nullptr);
    } else {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(m_alpha);
    }
    reachChanged(wasOutOfReach);
}

void View::fadeStarted(const QObject *fade, qreal targetAlpha)
{
    const bool wasOutOfReach = isOutOfReach();
    m_fade = fade;
    m_fadeTarget = std::clamp<qreal>(targetAlpha, 0, 1);
    reachChanged(wasOutOfReach);
}

void View::fadeEnded(const QObject *fade)
{
    if (!m_fade || (fade && fade != m_fade))
        return;
    const bool wasOutOfReach = isOutOfReach();
    m_fade = nullptr;
    reachChanged(wasOutOfReach);
}

bool View::isOutOfReach() const
{
    return (m_fade ? m_fadeTarget : m_alpha) < kTouchableAlpha;
}

void View::reachChanged(bool wasOutOfReach)
{
    // Only a crossing of the line changes what the view takes: an overlay
    // on its way out may have let go of the finger already (its owner made
    // it transparent), and its fade must not take it back.
    const bool outOfReach = isOutOfReach();
    if (outOfReach == wasOutOfReach)
        return;
    setAttribute(Qt::WA_TransparentForMouseEvents, outOfReach || !m_userInteractionEnabled);
    if (outOfReach)
        giveUpFocus(this);
}

void View::setUserInteractionEnabled(bool enabled)
{
    m_userInteractionEnabled = enabled;
    // Touches pass through to what lies below, as on the phone.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled || isOutOfReach());
    userInteractionChanged();
}

void View::setHidden(bool hidden)
{
    if (!hidden && !parentWidget()) {
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
        return;
    }
    setVisible(!hidden);
}

void View::addSubview(QWidget *view)
{
    Q_ASSERT(view && view != this);
    if (!view || view == this)
        return;
    const bool explicitlyHidden = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (view->parentWidget() != this) {
        view->setParent(this);
        // The frame was set in other surroundings: place it in these.
        if (auto *v = qobject_cast<View *>(view))
            v->applyFrameGeometry();
    }
    view->raise();
    if (!explicitlyHidden)
        view->show();
}

void View::insertSubviewAtIndex(QWidget *view, int index)
{
    Q_ASSERT(view);
    if (!view)
        return;
    addSubview(view);
    const QList<QWidget *> list = subviews();
    if (index >= 0 && index < list.size() - 1 && list.at(index) != view)
        view->stackUnder(list.at(index));
}

void View::insertSubviewBelowSubview(QWidget *view, QWidget *sibling)
{
    addSubview(view);
    if (view && sibling && sibling->parentWidget() == this && sibling != view)
        view->stackUnder(sibling);
}

void View::insertSubviewAboveSubview(QWidget *view, QWidget *sibling)
{
    addSubview(view);
    if (!view || !sibling || sibling->parentWidget() != this || sibling == view)
        return;
    const QList<QWidget *> list = subviews();
    const int at = int(list.indexOf(sibling));
    if (at + 1 < list.size() && list.at(at + 1) != view)
        view->stackUnder(list.at(at + 1));
}

void View::bringSubviewToFront(QWidget *view)
{
    if (view && view->parentWidget() == this)
        view->raise();
}

void View::sendSubviewToBack(QWidget *view)
{
    if (view && view->parentWidget() == this)
        view->lower();
}

void View::removeFromSuperview()
{
    if (parentWidget())
        setParent(nullptr);
}

QList<QWidget *> View::subviews() const
{
    // children() keeps the stacking order, back to front.
    QList<QWidget *> list;
    for (QObject *child : children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow()) {
            if (auto *view = qobject_cast<View *>(widget); view && view->isDetachedFromTree())
                continue;
            list.append(widget);
        }
    return list;
}

View *View::superview() const
{
    return qobject_cast<View *>(parentWidget());
}

namespace {
// A point in a widget's own coordinates (a view's bounds, which scrolling
// moves) in window coordinates, with fractions kept along every View.
QPointF toWindow(const QWidget *widget, QPointF point)
{
    if (auto *view = qobject_cast<const View *>(widget))
        point += view->boundsOrigin();
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *view = qobject_cast<const View *>(w))
            point += view->frame().topLeft() + parentOrigin(view);
        else
            point += w->pos();
    }
    return point;
}
} // namespace

QPointF View::convertPointToView(const QPointF &point, const QWidget *other) const
{
    const QPointF inWindow = toWindow(this, point);
    return other ? inWindow - toWindow(other, QPointF()) : inWindow;
}

QRectF View::convertRectToView(const QRectF &rect, const QWidget *other) const
{
    return QRectF(convertPointToView(rect.topLeft(), other), rect.size());
}

QRectF View::convertRectFromView(const QRectF &rect, const QWidget *other) const
{
    const QPointF from = other ? toWindow(other, QPointF()) : QPointF();
    return rect.translated(from - toWindow(this, QPointF()));
}

bool View::endEditing(bool)
{
    View *editor = Keyboard::instance()->firstResponder();
    if (!editor || (editor != this && !isAncestorOf(editor)))
        return true;
    return editor->resignFirstResponder();
}

QSizeF View::sizeThatFits(const QSizeF &) const
{
    return m_frame.size();
}

void View::sizeToFit()
{
    const QSizeF size = sizeThatFits(m_frame.size());
    setFrame(QRectF(m_frame.topLeft(), size));
}

void View::setNeedsLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this] { layoutIfNeeded(); });
}

void View::layoutIfNeeded()
{
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    layoutSubviews();
}

qreal View::hairline()
{
    return sys::Device::scale() >= 2 ? 0.5 : 1.0;
}

QPainterPath View::clipPath() const
{
    QPainterPath path;
    const QRectF r(QPointF(0, 0), QSizeF(size()));
    if (m_cornerRadius > 0)
        path.addRoundedRect(r, m_cornerRadius, m_cornerRadius);
    else
        path.addRect(r);
    return path;
}

void View::applyClip(QPainter &painter) const
{
    if (m_clipsToBounds && m_cornerRadius > 0)
        painter.setClipPath(clipPath(), Qt::IntersectClip);
}

bool View::hasBackgroundOrBorder() const
{
    return m_backgroundColor.alpha() > 0 || (m_borderWidth > 0 && m_borderColor.alpha() > 0);
}

void View::updateMask()
{
    // Subviews can only be clipped to a rounded shape by a mask; the view's
    // own drawing is clipped (antialiased) by its painter, so the mask is
    // used only while there are subviews to clip.
    bool wantMask = m_clipsToBounds && m_cornerRadius > 0 && !subviews().isEmpty();
    if (wantMask) {
        const QPolygon polygon = clipPath().toFillPolygon().toPolygon();
        setMask(QRegion(polygon));
        m_masked = true;
    } else if (m_masked) {
        clearMask();
        m_masked = false;
    }
}

void View::paintBackground(QPainter &painter)
{
    if (m_backgroundColor.alpha() > 0) {
        if (m_cornerRadius > 0) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.fillPath(clipPath(), m_backgroundColor);
            painter.restore();
        } else {
            painter.fillRect(rect(), m_backgroundColor);
        }
    }
    paintBorder(painter);
}

void View::paintBorder(QPainter &painter)
{
    if (m_borderWidth <= 0 || m_borderColor.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0);
    // Less than a pixel draws one pixel: a hairline border on this screen.
    const qreal width = std::max<qreal>(m_borderWidth, 1.0);
    painter.setPen(QPen(m_borderColor, width));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = width / 2;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_cornerRadius > 0)
        painter.drawRoundedRect(r, m_cornerRadius, m_cornerRadius);
    else
        painter.drawRect(r);
    painter.restore();
}

void View::paintEvent(QPaintEvent *)
{
    if (!hasBackgroundOrBorder())
        return;
    QPainter painter(this);
    paintBackground(painter);
}

void View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize from Qt (not setFrame) keeps the frame in step.
    if (roundedGeometry(m_frame.translated(parentOrigin(this))).size() != size())
        m_frame.setSize(size());
    if (m_masked || (m_clipsToBounds && m_cornerRadius > 0))
        updateMask();
    layoutSubviews();
}

void View::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A move from Qt (not setFrame) keeps the frame in step.
    const QPointF origin = parentOrigin(this);
    if (roundedGeometry(m_frame.translated(origin)).topLeft() != pos())
        m_frame.moveTopLeft(QPointF(pos()) - origin);
}

void View::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->added() && m_alpha < 1)
        if (auto *view = qobject_cast<View *>(event->child())) {
            view->setBackgroundColor(view->backgroundColor());
            reweighOpaqueness(view);
        }
    if ((event->added() || event->removed()) && m_clipsToBounds && m_cornerRadius > 0)
        updateMask();
}

} // namespace ui
