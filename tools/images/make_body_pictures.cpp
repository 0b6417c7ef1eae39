// Draws the body records' pictures into resources/images at scale 2 by plain
// painting: the ranking's medals "icon_the_first" / "icon_the_second" /
// "icon_the_third" (a disc the rank number is written on, with a ribbon
// below) and the share logo "logo300".
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_body_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_body_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_body_pictures resources/images
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

// 30 x 40 points: the disc fills the top 30 points, where the cell writes
// the rank; the ribbon's two tails hang below it.
QImage medal(const QColor &disc, const QColor &rim, const QColor &ribbon)
{
    QImage image = canvas(30, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::NoPen);
    p.setBrush(ribbon.darker(115));
    p.drawPolygon(QPolygonF{QPointF(8, 20), QPointF(15, 24), QPointF(11, 40), QPointF(7, 35), QPointF(3, 38)});
    p.setBrush(ribbon);
    p.drawPolygon(QPolygonF{QPointF(22, 20), QPointF(15, 24), QPointF(19, 40), QPointF(23, 35), QPointF(27, 38)});
    p.setBrush(rim);
    p.drawEllipse(QRectF(1, 1, 28, 28));
    p.setBrush(disc);
    p.drawEllipse(QRectF(3.5, 3.5, 23, 23));
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 6, 18, 18), 100 * 16, 80 * 16);
    return image;
}

// 150 x 150 points: the app's mark on its theme pink, for share sheets.
QImage logo()
{
    QImage image = canvas(150, 150);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x52, 0x7b));
    p.drawRoundedRect(QRectF(0, 0, 150, 150), 32, 32);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QRectF(70, -30, 110, 110));
    p.resetTransform();
    drawText(p, QStringLiteral("Z"), QRectF(0, 8, 150, 110), 96, Qt::white, QFont::Bold);
    drawText(p, QStringLiteral("轻盈每一天"), QRectF(0, 108, 150, 30), 17, Qt::white, QFont::Medium, 2);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        return save(medal(QColor(0xf7, 0xc5, 0x2b), QColor(0xe0, 0xa1, 0x10), QColor(0xff, 0x52, 0x7b)), folder,
                    QStringLiteral("icon_the_first"))
            && save(medal(QColor(0xc4, 0xcb, 0xd3), QColor(0x9e, 0xa7, 0xb2), QColor(0x5d, 0x9c, 0xec)), folder,
                    QStringLiteral("icon_the_second"))
            && save(medal(QColor(0xe0, 0x9a, 0x62), QColor(0xbf, 0x76, 0x3d), QColor(0x6f, 0xbf, 0x73)), folder,
                    QStringLiteral("icon_the_third"))
            && save(logo(), folder, QStringLiteral("logo300"));
    });
}
