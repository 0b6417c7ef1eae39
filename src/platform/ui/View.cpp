#include "View.h"

#include "platform/sys/Device.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

namespace ui {

View::View(QWidget *parent) : QWidget(parent) {}

View::View(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setFrame(frame);
}

View::~View() = default;

void View::setFrame(const QRectF &frame)
{
    m_frame = frame;
    const QRect rounded(int(std::lround(frame.x())), int(std::lround(frame.y())),
                        int(std::lround(frame.width())), int(std::lround(frame.height())));
    if (geometry() != rounded)
        setGeometry(rounded);
    else
        layoutSubviews();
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
    for (QObject *child : children()) {
        if (auto *view = qobject_cast<View *>(child)) {
            if (View *found = view->viewWithTag(tag))
                return found;
        } else if (auto *widget = qobject_cast<QWidget *>(child)) {
            // Plain widgets between views: look through them too.
            for (View *inner : widget->findChildren<View *>(QString(), Qt::FindDirectChildrenOnly))
                if (View *found = inner->viewWithTag(tag))
                    return found;
        }
    }
    return nullptr;
}

void View::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void View::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void View::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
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
    m_alpha = std::clamp<qreal>(alpha, 0, 1);
    if (m_alpha >= 1) {
        setGraphicsEffect(nullptr);
    } else {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(m_alpha);
    }
}

void View::setUserInteractionEnabled(bool enabled)
{
    m_userInteractionEnabled = enabled;
    // Touches pass through to what lies below, as on the phone.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void View::addSubview(QWidget *view)
{
    if (!view)
        return;
    view->setParent(this);
    view->raise();
    view->show();
}

void View::insertSubviewAtIndex(QWidget *view, int index)
{
    addSubview(view);
    const QList<QWidget *> list = subviews();
    if (index >= 0 && index < list.size() - 1)
        view->stackUnder(list.at(index));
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
    hide();
    setParent(nullptr);
}

QList<QWidget *> View::subviews() const
{
    return findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

View *View::superview() const
{
    return qobject_cast<View *>(parentWidget());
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
    QTimer::singleShot(0, this, [this] { layoutSubviews(); });
}

qreal View::hairline()
{
    return sys::Device::scale() >= 2 ? 0.5 : 1.0;
}

QPainterPath View::clipPath() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    return path;
}

void View::paintBackground(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0);
    if (m_backgroundColor.alpha() > 0) {
        if (m_cornerRadius > 0)
            painter.fillPath(clipPath(), m_backgroundColor);
        else
            painter.fillRect(rect(), m_backgroundColor);
    }
    if (m_borderWidth > 0) {
        QPen pen(m_borderColor, m_borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal inset = m_borderWidth / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                                m_cornerRadius, m_cornerRadius);
    }
}

void View::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
}

void View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize from Qt (not setFrame) keeps the frame in step.
    if (QSizeF(size()) != QSizeF(std::round(m_frame.width()), std::round(m_frame.height())))
        m_frame.setSize(size());
    layoutSubviews();
}

} // namespace ui
