/*
 * Follows a scroll view's drag and asks the delegate to refresh when it is released far enough
 * down. The owner has to pass on the scroll and end-of-drag calls. Nothing here enters Loading;
 * that is left to callers of setState().
 */
#include "platform/ui/CompactRefreshHeaderView.h"

#include "platform/sys/UserDefaults.h"
#include "platform/ui/ScrollView.h"

namespace ui {

CompactRefreshHeaderView::CompactRefreshHeaderView(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
    setState(Normal);
}

void CompactRefreshHeaderView::setState(int state)
{
    m_state = state;
    if (state == Normal)
        refreshLastUpdatedDate();
}

void CompactRefreshHeaderView::refreshLastUpdatedDate()
{
    CompactRefreshHeaderDelegate *d = m_delegate.get();
    if (d && d->respondsToLastUpdated())
        sys::UserDefaults::standard().synchronize();
}

bool CompactRefreshHeaderView::delegateIsLoading()
{
    CompactRefreshHeaderDelegate *d = m_delegate.get();
    return d && d->compactRefreshHeaderDataSourceIsLoading(this);
}

void CompactRefreshHeaderView::refreshScrollViewDidScroll(ScrollView *scrollView)
{
    // Movement without a finger, such as bouncing back, does not change the state.
    if (m_state == Loading || !scrollView->isDragging())
        return;
    const bool loading = delegateIsLoading();
    const qreal y = scrollView->contentOffset().y();
    // An offset of -70 turns Normal into Pulling, and going back to -40 turns it into Normal
    // again. At exactly -65 neither changes.
    if (m_state == Pulling && y > -kTriggerDistance && y < 0 && !loading)
        setState(Normal);
    else if (m_state == Normal && y < -kTriggerDistance && !loading)
        setState(Pulling);
    if (scrollView->contentInset().top != 0) {
        // Only the header's own room goes; a bottom inset is the screen's.
        EdgeInsets inset = scrollView->contentInset();
        inset.top = 0;
        scrollView->setContentInset(inset);
    }
}

void CompactRefreshHeaderView::refreshScrollViewDidEndDragging(ScrollView *scrollView)
{
    const bool loading = delegateIsLoading();
    // Decided by offset and delegate alone, not by the state; exactly -65 is enough here.
    if (scrollView->contentOffset().y() <= -kTriggerDistance && !loading)
        if (CompactRefreshHeaderDelegate *d = m_delegate.get())
            d->compactRefreshHeaderDidTriggerRefresh(this);
}

} // namespace ui
