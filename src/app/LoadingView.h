// The picture inside every screen's loading indicator: flips between the
// pictures "loadingpic1" and "loadingpic2" every 0.1 seconds. The image
// view's tag is the phase: 1 after showing "loadingpic1", 2 after
// "loadingpic2"; the first flip shows "loadingpic1", before it the view is
// empty.
//
// The flip timer runs only while the view is visible in a shown window
// (a hidden indicator or a view taken out of its window costs nothing); it
// starts again, phase kept, when the view is shown.
#pragma once

#include "platform/ui/View.h"

class QTimer;

namespace ui {
class ImageView;
}

class LoadingView : public ui::View
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 100;

    explicit LoadingView(const QRectF &frame, QWidget *parent = nullptr);
    ~LoadingView() override;

    ui::ImageView *imageView() const { return m_imageView; }

    // One flip (what the timer calls).
    void switchLoadingImage();
    bool isFlipping() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;
    void layoutSubviews() override;

private:
    void updateTimer();

    ui::ImageView *m_imageView = nullptr;
    QTimer *m_timer = nullptr;
};
