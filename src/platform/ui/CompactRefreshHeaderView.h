// The compact pull-to-refresh header: it draws nothing and never holds the
// table open; a release 65 points or more down, while the delegate is not
// loading, asks the delegate to refresh. The page shows the pull and the
// loading itself (a ring, a spinner, the HUD).
#pragma once

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/View.h"

#include <QDateTime>

namespace ui {

class ScrollView;
class CompactRefreshHeaderView;

class CompactRefreshHeaderDelegate
{
public:
    virtual ~CompactRefreshHeaderDelegate() = default;
    virtual void compactRefreshHeaderDidTriggerRefresh(CompactRefreshHeaderView *) { }
    // A delegate that does not answer counts as not loading.
    virtual bool compactRefreshHeaderDataSourceIsLoading(CompactRefreshHeaderView *) { return false; }
    // Only whether it answers is ever asked.
    virtual bool respondsToLastUpdated() const { return false; }
    virtual QDateTime compactRefreshHeaderDataSourceLastUpdated(CompactRefreshHeaderView *) { return {}; }
};

class CompactRefreshHeaderView : public View
{
    Q_OBJECT
public:
    enum State { Pulling = 0, Normal = 1, Loading = 2 };
    // How far the table is pulled down before a release refreshes.
    static constexpr qreal kTriggerDistance = 65;

    explicit CompactRefreshHeaderView(const QRectF &frame, QWidget *parent = nullptr);

    CompactRefreshHeaderDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(CompactRefreshHeaderDelegate *delegate) { m_delegate.set(delegate); }
    int state() const { return m_state; }
    void setState(int state);
    void refreshLastUpdatedDate();

    void refreshScrollViewDidScroll(ScrollView *scrollView);
    void refreshScrollViewDidEndDragging(ScrollView *scrollView);
    // Nothing to undo: the header never changes the table's insets.
    void refreshScrollViewDataSourceDidFinishedLoading(ScrollView *) { }

private:
    bool delegateIsLoading();

    DelegatePointer<CompactRefreshHeaderDelegate> m_delegate;
    int m_state = Normal;
};

} // namespace ui
