// The phone's screen: its bounds in points (turned with the interface, as a
// later phone system reports them), its scale, and the application frame,
// which is the screen less the 20-point status bar while that is shown.
#pragma once

#include <QRectF>

namespace ui {

class Screen
{
public:
    static Screen *mainScreen();

    QRectF bounds() const;
    qreal scale() const;
    QRectF applicationFrame() const;

private:
    Screen() = default;
};

} // namespace ui
