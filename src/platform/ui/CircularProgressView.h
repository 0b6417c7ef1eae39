// A small progress ring: a faint full track with the done part drawn over
// it clockwise from the top, for a pull or a wait measured in a fraction.
#pragma once

#include "platform/ui/View.h"

namespace ui {

class CircularProgressView : public View
{
    Q_OBJECT
public:
    explicit CircularProgressView(const QRectF &frame, QWidget *parent = nullptr);

    // Kept within 0..1.
    float progress() const { return m_progress; }
    void setProgress(float progress);

    QColor progressTintColor() const { return m_tint; }
    void setProgressTintColor(const QColor &color);
    QColor trackTintColor() const { return m_track; }
    void setTrackTintColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_progress = 0;
    QColor m_tint = Qt::white;
    QColor m_track = QColor(255, 255, 255, 80);
};

} // namespace ui
