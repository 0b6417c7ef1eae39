// Draws the messages' pictures into resources/images at scale 2: the menu
// icons "message_icon1" (conversations), "message_icon2" (mentions),
// "message_icon4" (likes) and "message_icon7" (broadcasts), glyphs of the
// Material Design icon font (Debian package fonts-material-design-icons-iconfont)
// on painted discs; the bubble tails "talk_icon_left" (white, grey edge) and
// "talk_icon_right" (green, dark green edge); and the composer's tool bar
// buttons "luntan_fabu_at" and "luntan_fabu_topic".
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_message_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_message_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_message_pictures resources/images
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

QImage menuIcon(char16_t glyph, const QColor &disc)
{
    QImage image = canvas(30, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(0, 0, 30 * kScale, 30 * kScale));
    drawGlyph(p, glyph, 17, QPointF(15, 15), Qt::white);
    return image;
}

// A 7 x 10 point tail pointing outwards; its open side meets the bubble.
QImage tail(bool left, const QColor &fill, const QColor &edge)
{
    QImage image = canvas(7, 10);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    QPainterPath path;
    if (left) {
        path.moveTo(7.5, 0);
        path.lineTo(0.5, 5);
        path.lineTo(7.5, 10);
    } else {
        path.moveTo(-0.5, 0);
        path.lineTo(6.5, 5);
        path.lineTo(-0.5, 10);
    }
    p.setPen(QPen(edge, 0.5));
    p.setBrush(fill);
    p.drawPath(path);
    return image;
}

QImage toolButton(char16_t glyph)
{
    QImage image = canvas(44, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, glyph, 26, QPointF(22, 22), QColor(0x99, 0x99, 0x99));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        bool ok = true;
        ok &= save(menuIcon(0xE0C9, QColor(0x5d, 0x9c, 0xec)), folder, QStringLiteral("message_icon1")); // chat
        ok &= save(menuIcon(0xE0E6, QColor(0xff, 0x7e, 0x5f)), folder, QStringLiteral("message_icon2")); // @
        ok &= save(menuIcon(0xE8DC, QColor(0xff, 0x52, 0x7b)), folder, QStringLiteral("message_icon4")); // thumb up
        ok &= save(menuIcon(0xE7F4, QColor(0xf5, 0xb0, 0x41)), folder, QStringLiteral("message_icon7")); // broadcast
        ok &= save(tail(true, Qt::white, QColor(0xd1, 0xcc, 0xc2)), folder, QStringLiteral("talk_icon_left"));
        ok &= save(tail(false, QColor(0x96, 0xe2, 0x49), QColor(0x68, 0xb1, 0x1d)), folder,
                   QStringLiteral("talk_icon_right"));
        ok &= save(toolButton(0xE0E6), folder, QStringLiteral("luntan_fabu_at"));
        ok &= save(toolButton(0xE9EF), folder, QStringLiteral("luntan_fabu_topic"));
        return ok;
    });
}
