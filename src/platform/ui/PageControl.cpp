/*
 * Draws a centred row of dots, one per page with the current one in its own colour, and steps a
 * page back or forward on a click. Page count and current page are kept in step by clamping, and
 * the setters only repaint: a click alone runs the registered actions and then emits valueChanged.
 */
#include "PageControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {
constexpr qreal kDot = 7;
constexpr qreal kGap = 9;
} // namespace

PageControl::PageControl(QWidget *parent) : View(parent) { }

PageControl::PageControl(const QRectF &frame, QWidget *parent) : View(frame, parent) { }

PageControl::~PageControl() = default;

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    // Shrinking from 5 pages to 3 moves current page 4 to 2; the inner max keeps clamp's upper
    // bound from falling below 0 when there are no pages.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setCurrentPage(int page)
{
    // Clamped against the count set so far, so set the number of pages first: with none, any page
    // becomes 0.
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_color = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentColor = color;
    update();
}

QSizeF PageControl::sizeForNumberOfPages(int pages)
{
    pages = std::max(0, pages);
    // Three pages take 21 + 18 + 18 = 57 pixels, the last term a gap's margin at each end.
    return QSizeF(pages > 0 ? pages * kDot + (pages - 1) * kGap + 2 * kGap : 0, 37);
}

QSizeF PageControl::sizeThatFits(const QSizeF &) const
{
    return sizeForNumberOfPages(m_pages);
}

void PageControl::onValueChanged(std::function<void()> action)
{
    if (action)
        m_actions.append(std::move(action));
}

void PageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    if (m_pages <= 0 || (m_pages == 1 && m_hidesForSinglePage))
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const qreal total = m_pages * kDot + (m_pages - 1) * kGap;
    qreal x = (bounds().width() - total) / 2;
    const qreal y = (bounds().height() - kDot) / 2;
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? m_currentColor : m_color);
        painter.drawEllipse(QRectF(x, y, kDot, kDot));
        x += kDot + kGap;
    }
}

void PageControl::mousePressEvent(QMouseEvent *event)
{
    // An ignored press goes on to the parent widget.
    event->setAccepted(event->button() == Qt::LeftButton && m_pages > 1);
}

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pages <= 1 || !rect().contains(event->position().toPoint()))
        return;
    // The halves step one page, without wrapping at either end.
    const int next = event->position().x() < bounds().width() / 2 ? m_current - 1 : m_current + 1;
    if (next < 0 || next >= m_pages)
        return;
    m_current = next;
    update();
    // An action may register another or delete this control, so the loop runs over a copy and
    // stops once the control is gone.
    const auto actions = m_actions;
    const QPointer<PageControl> self(this);
    for (const auto &action : actions) {
        action();
        if (!self)
            return;
    }
    emit valueChanged();
}

} // namespace ui
