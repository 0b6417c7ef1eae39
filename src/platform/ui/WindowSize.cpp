/*
 * Sets the size, then pins minimum and maximum to it unless Qt runs offscreen.
 */
#include "WindowSize.h"

#include <QGuiApplication>
#include <QSize>
#include <QWidget>

namespace ui {

void fixWindowSize(QWidget *window, const QSize &size)
{
    window->resize(size);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->setFixedSize(size);
}

} // namespace ui
