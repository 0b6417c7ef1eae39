// The small grey arrow above a post's likes and reviews box, pointing up at
// the post (16 x 8 points).
#pragma once

#include "platform/ui/View.h"

class UpJianTouLayer : public ui::View
{
    Q_OBJECT
public:
    explicit UpJianTouLayer(QWidget *parent = nullptr);
    ~UpJianTouLayer() override;

    static constexpr qreal kWidth = 16;
    static constexpr qreal kHeight = 8;
    // Grey 245 in each channel, the box's colour.
    static QColor fillColor();

protected:
    void paintEvent(QPaintEvent *event) override;
};
