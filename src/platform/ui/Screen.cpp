/*
 * Works out the screen's geometry afresh on each call, so a turn or a status bar change needs no
 * notice here.
 */
#include "Screen.h"

#include "Application.h"
#include "Window.h"

#include "platform/sys/Device.h"

namespace ui {

Screen *Screen::mainScreen()
{
    static Screen screen;
    return &screen;
}

QRectF Screen::bounds() const
{
    QSizeF size = sys::Device::screenSize();
    // Without a key window the device's size is returned unturned.
    if (Window *window = Application::sharedApplication()->keyWindow()) {
        if (isLandscape(window->interfaceOrientation()))
            size.transpose();
    }
    return QRectF(QPointF(0, 0), size);
}

qreal Screen::scale() const
{
    return sys::Device::scale();
}

QRectF Screen::applicationFrame() const
{
    const QRectF screen = bounds();
    const qreal statusBar = Application::sharedApplication()->statusBarHeight();
    // Only the top edge moves: 568 points less a 20-point bar leaves 548.
    return screen.adjusted(0, statusBar, 0, 0);
}

} // namespace ui
