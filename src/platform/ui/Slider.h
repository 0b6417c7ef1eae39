// A slider: a thumb on a track between a minimum and a maximum; dragging or
// tapping the track moves it and reports the value (while moving when
// continuous, else on release). A value set from code reports nothing.
#pragma once

#include "View.h"

#include <functional>

namespace ui {

class Slider : public View
{
    Q_OBJECT
public:
    explicit Slider(QWidget *parent = nullptr);
    explicit Slider(const QRectF &frame, QWidget *parent = nullptr);
    ~Slider() override;

    float minimumValue() const { return m_min; }
    void setMinimumValue(float value);
    float maximumValue() const { return m_max; }
    void setMaximumValue(float value);
    float value() const { return m_value; }
    void setValue(float value);
    void setValueAnimated(float value, bool animated);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    QColor minimumTrackTintColor() const { return m_minColor; }
    void setMinimumTrackTintColor(const QColor &color);
    QColor maximumTrackTintColor() const { return m_maxColor; }
    void setMaximumTrackTintColor(const QColor &color);
    QColor thumbTintColor() const { return m_thumbColor; }
    void setThumbTintColor(const QColor &color);

    void onValueChanged(std::function<void()> action);

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    float valueAt(qreal x) const;
    void moveTo(float value, bool report);
    void report();

    float m_min = 0;
    float m_max = 1;
    float m_value = 0;
    bool m_continuous = true;
    bool m_tracking = false;
    QColor m_minColor = QColor(0x00, 0x7a, 0xff);
    QColor m_maxColor = QColor(0xb7, 0xb7, 0xb7);
    QColor m_thumbColor = Qt::white;
    QList<std::function<void()>> m_actions;
};

} // namespace ui
