// Pull-to-refresh for a scroll view or table: the view sits above the
// content (frame y = minus its height) and shows an arrow and "下拉可以刷新"
// while pulled, "松开即可刷新" once pulled past 65 points, and a spinner with
// "加载中..." while loading, with the last update time below. The screen
// passes its scroll view's did-scroll and did-end-dragging calls on; letting
// go past the threshold asks the delegate to refresh and holds the header
// open (60 points) until told that loading finished.
#pragma once

#include "View.h"

#include <QDateTime>

namespace ui {

class ActivityIndicator;
class Label;
class RefreshHeader;
class ScrollView;

class RefreshHeaderDelegate
{
public:
    virtual ~RefreshHeaderDelegate() = default;
    virtual void refreshHeaderDidTriggerRefresh(RefreshHeader *) = 0;
    virtual bool refreshHeaderDataSourceIsLoading(RefreshHeader *) = 0;
    // Invalid: no date shown.
    virtual QDateTime refreshHeaderDataSourceLastUpdated(RefreshHeader *) { return QDateTime(); }
};

enum class RefreshState { Pulling, Normal, Loading };

class RefreshHeader : public View
{
    Q_OBJECT
public:
    static constexpr qreal threshold = 65;
    static constexpr qreal loadingInset = 60;

    explicit RefreshHeader(const QRectF &frame, QWidget *parent = nullptr);
    ~RefreshHeader() override;

    RefreshHeaderDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(RefreshHeaderDelegate *delegate) { m_delegate = delegate; }

    RefreshState state() const { return m_state; }
    QString statusText() const;
    QString lastUpdatedText() const;
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

    // Asks the delegate for the last update and shows it.
    void refreshLastUpdatedDate();
    // The scroll view's calls, passed on by the screen.
    void refreshScrollViewDidScroll(ScrollView *scrollView);
    void refreshScrollViewDidEndDragging(ScrollView *scrollView);
    // Loading ended: the header closes and the content slides back.
    void refreshScrollViewDataSourceDidFinishedLoading(ScrollView *scrollView);

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setState(RefreshState state);
    bool delegateIsLoading();

    RefreshHeaderDelegate *m_delegate = nullptr;
    RefreshState m_state = RefreshState::Normal;
    Label *m_status = nullptr;
    Label *m_updated = nullptr;
    ActivityIndicator *m_spinner = nullptr;
    QColor m_textColor = QColor(0x87, 0x87, 0x87);
};

} // namespace ui
