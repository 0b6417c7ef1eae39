// Photos as phones take them, made here: any size, as a JPEG (8 bits a
// channel) or a 16-bit PNG, its top half one colour and its bottom half
// another, so a picture shown on its side or upside down is told apart.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

namespace zt {

inline QColor photoTop()
{
    return QColor(200, 60, 30);
}
inline QColor photoBottom()
{
    return QColor(20, 90, 220);
}

inline QByteArray phonePhoto(const QSize &size, bool sixteenBits)
{
    QImage image(size, sixteenBits ? QImage::Format_RGBA64 : QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width(), size.height() / 2), photoTop());
    painter.fillRect(QRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2), photoBottom());
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, sixteenBits ? "PNG" : "JPEG", sixteenBits ? -1 : 90);
    return bytes;
}

} // namespace zt
