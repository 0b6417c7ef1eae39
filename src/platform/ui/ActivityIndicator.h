// The spinning wheel of spokes: white, gray or large white; hidden while
// stopped unless told otherwise.
#pragma once

#include "View.h"

// Declares a view that shows a spinning wheel and starts out stopped. The style sets both the
// colour and the fitting size, and setColor then changes the colour alone; starting and stopping
// also drive the view's visibility.
class QTimer;

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View
{
    Q_OBJECT
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White, QWidget *parent = nullptr);
    ~ActivityIndicator() override;

    ActivityIndicatorStyle style() const { return m_style; }
    void setStyle(ActivityIndicatorStyle style);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

    QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ActivityIndicatorStyle m_style;
    QColor m_color;
    bool m_hidesWhenStopped = true;
    QTimer *m_timer = nullptr;
    // Runs from 0 to 11 and names the most opaque spoke. Stopping leaves it as it is, so the wheel
    // goes on from there.
    int m_step = 0;
};

} // namespace ui
