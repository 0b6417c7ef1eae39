/*
 * Turns a scroll view's vertical offset into a three-state pull-to-refresh header. While a finger
 * drags, the offset moves the state between Normal and Pulling; letting go far enough up asks the
 * delegate to refresh and enters Loading. Loading lasts until the screen reports the end through
 * refreshScrollViewDataSourceDidFinishedLoading. setState keeps the labels, spinner and arrow in
 * step with the state, while the scroll methods adjust the top inset that holds the header open.
 */
#include "RefreshHeader.h"

#include "ActivityIndicator.h"
#include "Label.h"
#include "ScrollView.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

RefreshHeader::RefreshHeader(const QRectF &frame, QWidget *parent) : View(parent)
{
    m_status = new Label(this);
    m_status->setFont(Font::boldSystemFontOfSize(13));
    m_status->setTextAlignment(TextAlignment::Center);
    m_updated = new Label(this);
    m_updated->setFont(Font::systemFontOfSize(12));
    m_updated->setTextAlignment(TextAlignment::Center);
    m_spinner = new ActivityIndicator(ActivityIndicatorStyle::Gray, this);
    // Hands the default colour to both labels, so they must exist by now.
    setTextColor(m_textColor);
    setFrame(frame);
    // Fills in the first texts. No delegate is set yet, so the date line stays empty until
    // refreshLastUpdatedDate runs again.
    setState(RefreshState::Normal);
}

RefreshHeader::~RefreshHeader() = default;

QString RefreshHeader::statusText() const
{
    return m_status->text();
}

QString RefreshHeader::lastUpdatedText() const
{
    return m_updated->text();
}

void RefreshHeader::setTextColor(const QColor &color)
{
    m_textColor = color;
    m_status->setTextColor(color);
    m_updated->setTextColor(color);
    update();
}

void RefreshHeader::layoutSubviews()
{
    const QSizeF size = bounds().size();
    // Everything sits at the bottom edge, which is what a pull reveals.
    m_status->setFrame(QRectF(0, size.height() - 48, size.width(), 20));
    m_updated->setFrame(QRectF(0, size.height() - 30, size.width(), 20));
    const QSizeF spinner = m_spinner->frame().size();
    // Keeps the spinner's own size and centres it 36 points above the bottom edge: one 20 points
    // high starts at height - 46.
    m_spinner->setFrame(QRectF(25, size.height() - 38 - spinner.height() / 2 + 2, spinner.width(), spinner.height()));
}

void RefreshHeader::refreshLastUpdatedDate()
{
    // Without a delegate the date is invalid, which clears the line.
    const QDateTime date = m_delegate ? m_delegate->refreshHeaderDataSourceLastUpdated(this) : QDateTime();
    m_updated->setText(date.isValid() ? QStringLiteral("最后更新: ") + date.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                      : QString());
}

bool RefreshHeader::delegateIsLoading()
{
    return m_delegate && m_delegate->refreshHeaderDataSourceIsLoading(this);
}

void RefreshHeader::setState(RefreshState state)
{
    m_state = state;
    switch (state) {
    case RefreshState::Pulling:
        m_status->setText(QStringLiteral("松开即可刷新"));
        break;
    case RefreshState::Normal:
        m_status->setText(QStringLiteral("下拉可以刷新"));
        m_spinner->stopAnimating();
        // Read again on each return to Normal, so a delegate that stores its new date before
        // reporting the end of loading has it shown at once.
        refreshLastUpdatedDate();
        break;
    case RefreshState::Loading:
        m_status->setText(QStringLiteral("加载中..."));
        m_spinner->startAnimating();
        break;
    }
    // The arrow's direction and presence depend on the state, so it has to be repainted.
    update();
}

void RefreshHeader::refreshScrollViewDidScroll(ScrollView *scrollView)
{
    if (!scrollView)
        return;
    const qreal y = scrollView->contentOffset().y();
    if (m_state == RefreshState::Loading) {
        // Held open while loading, but never more than the header's room.
        EdgeInsets inset = scrollView->contentInset();
        // The inset follows the offset: y = -80 gives 60, y = -30 gives 30 and y = 10 gives 0.
        inset.top = std::min(std::max<qreal>(-y, 0), loadingInset);
        scrollView->setContentInset(inset);
        return;
    }
    // Movement without a finger, such as a slide back, leaves the state alone.
    if (!scrollView->isDragging())
        return;
    const bool loading = delegateIsLoading();
    // Both comparisons with the threshold are strict, so at exactly -65 the state stays as it is.
    if (m_state == RefreshState::Pulling && y > -threshold && y < 0 && !loading)
        setState(RefreshState::Normal);
    else if (m_state == RefreshState::Normal && y < -threshold && !loading)
        setState(RefreshState::Pulling);
    if (scrollView->contentInset().top != 0) {
        EdgeInsets inset = scrollView->contentInset();
        inset.top = 0;
        scrollView->setContentInset(inset);
    }
}

void RefreshHeader::refreshScrollViewDidEndDragging(ScrollView *scrollView)
{
    if (!scrollView)
        return;
    // Decided by the offset, not by the state: -65 itself counts, even though the arrow turns only
    // beyond it. A delegate that is already loading gets no second request.
    if (scrollView->contentOffset().y() <= -threshold && !delegateIsLoading()) {
        if (m_delegate)
            m_delegate->refreshHeaderDidTriggerRefresh(this);
        setState(RefreshState::Loading);
        EdgeInsets inset = scrollView->contentInset();
        inset.top = loadingInset;
        scrollView->setContentInset(inset);
    }
}

void RefreshHeader::refreshScrollViewDataSourceDidFinishedLoading(ScrollView *scrollView)
{
    if (scrollView) {
        EdgeInsets inset = scrollView->contentInset();
        inset.top = 0;
        scrollView->setContentInset(inset);
    }
    // Runs even without a scroll view, so the header still leaves Loading.
    setState(RefreshState::Normal);
}

void RefreshHeader::paintEvent(QPaintEvent *event)
{
    View::paintEvent(event);
    // The spinner stands in for the arrow while loading.
    if (m_state == RefreshState::Loading)
        return;
    // The arrow: down while pulling, up once letting go would refresh.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(33, bounds().height() - 35);
    painter.translate(centre);
    // Turns about the translated origin, so the tip moves from 12 points below the centre to 12
    // above.
    if (m_state == RefreshState::Pulling)
        painter.rotate(180);
    painter.setPen(QPen(m_textColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(0, -13), QPointF(0, 12));
    QPainterPath head;
    head.moveTo(-6, 6);
    head.lineTo(0, 12);
    head.lineTo(6, 6);
    painter.drawPath(head);
}

} // namespace ui
