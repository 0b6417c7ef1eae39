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

#include "app/widgets/RotationImageView.h"

class LoadingView : public RotationImageView
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 100;

    explicit LoadingView(const QRectF &frame, QWidget *parent = nullptr);
    ~LoadingView() override;

    // The flip at phase 1 shows "loadingpic2", any other "loadingpic1"
    // (loaded at the flip: a HUD that never shows loads nothing).
    ui::Image image1() const override;
    ui::Image image2() const override;
};
