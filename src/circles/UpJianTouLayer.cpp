/*
 * Paints a filled triangle on a transparent view with user interaction turned off.
 */
#include "circles/UpJianTouLayer.h"

#include "app/util/Function.h"

#include <QPainter>
#include <QPainterPath>

UpJianTouLayer::UpJianTouLayer(QWidget *parent) : ui::View(parent)
{
    setFrame(QRectF(0, 0, kWidth, kHeight));
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
}

UpJianTouLayer::~UpJianTouLayer() = default;

QColor UpJianTouLayer::fillColor()
{
    return Function::getColorForGreyBox();
}

void UpJianTouLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // These points repeat kWidth and kHeight, with the tip at half of 16, so a new size must
    // change them too.
    path.moveTo(8, 0);
    path.lineTo(16, 8);
    path.lineTo(0, 8);
    path.closeSubpath();
    painter.fillPath(path, fillColor());
}
