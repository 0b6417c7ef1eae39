// A thin progress bar: the done part in the progress tint, the rest in the
// track tint.
#pragma once

#include "View.h"

namespace ui {

class ProgressView : public View
{
    Q_OBJECT
    Q_PROPERTY(float progress READ progress WRITE setProgress)
public:
    explicit ProgressView(QWidget *parent = nullptr);
    explicit ProgressView(const QRectF &frame, QWidget *parent = nullptr);
    ~ProgressView() override;

    float progress() const { return m_progress; }
    // Kept between 0 and 1.
    void setProgress(float progress);
    void setProgressAnimated(float progress, bool animated);
    QColor progressTintColor() const { return m_tint; }
    void setProgressTintColor(const QColor &color);
    QColor trackTintColor() const { return m_track; }
    void setTrackTintColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_progress = 0;
    QColor m_tint = QColor(0x00, 0x7a, 0xff);
    QColor m_track = QColor(0xb7, 0xb7, 0xb7);
};

} // namespace ui
