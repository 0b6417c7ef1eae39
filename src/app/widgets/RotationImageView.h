// A picture that blinks between two pictures its user supplies, every 0.2
// seconds (the day's task list makes a task's icon blink with it). The image
// view's tag is the phase: a flip at tag 1 shows image1 and sets 2, any
// other flip shows image2 and sets 1; so the first flip shows image2, the
// second image1. New pictures take effect at the next flip.
//
// The flip timer runs only while the view is visible in a shown window, and
// starts again, phase kept, when it is shown.
#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

class QTimer;

namespace ui {
class ImageView;
}

class RotationImageView : public ui::View
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 200;

    explicit RotationImageView(const QRectF &frame, QWidget *parent = nullptr);
    ~RotationImageView() override;

    ui::ImageView *imageView() const { return m_imageView; }

    // The two pictures, read at each flip.
    virtual ui::Image image1() const { return m_image1; }
    void setImage1(const ui::Image &image) { m_image1 = image; }
    virtual ui::Image image2() const { return m_image2; }
    void setImage2(const ui::Image &image) { m_image2 = image; }

    // One flip (what the timer calls).
    void switchLoadingImage();
    bool isFlipping() const;

protected:
    // For blinking pictures of another pace.
    RotationImageView(const QRectF &frame, int intervalMs, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;
    void layoutSubviews() override;

private:
    void updateTimer();

    ui::ImageView *m_imageView = nullptr;
    ui::Image m_image1;
    ui::Image m_image2;
    QTimer *m_timer = nullptr;
};
