// The dots under a pager: one per page, the current one highlighted. A tap
// on its left or right half moves one page and reports the change.
#pragma once

#include "View.h"

#include <functional>

namespace ui {

class PageControl : public View
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);
    explicit PageControl(const QRectF &frame, QWidget *parent = nullptr);
    ~PageControl() override;

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    QColor pageIndicatorTintColor() const { return m_color; }
    void setPageIndicatorTintColor(const QColor &color);
    QColor currentPageIndicatorTintColor() const { return m_currentColor; }
    void setCurrentPageIndicatorTintColor(const QColor &color);

    // Width of the dots of that many pages.
    static QSizeF sizeForNumberOfPages(int pages);
    QSizeF sizeThatFits(const QSizeF &size) const override;

    void onValueChanged(std::function<void()> action);

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    QColor m_color = QColor(255, 255, 255, 0x55);
    QColor m_currentColor = Qt::white;
    QList<std::function<void()>> m_actions;
};

} // namespace ui
