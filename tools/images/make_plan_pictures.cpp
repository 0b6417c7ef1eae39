// Draws the plans' pictures into resources/images at scale 2, from glyphs
// of the Material Design icon font (Debian package
// fonts-material-design-icons-iconfont) and plain painting: the row chevron
// "icon_right", the catalogue's column marker "icon_left_1" and participants
// icon "icon_ren", the wavy strip "icon_quxian" under task headers (the
// result stars "renwu_xing" / "renwu_xinghui" are the diary's), the weekday ticks
// "icon_select_yes" / "icon_select_no" and the tip assistant "zelvara"; for
// the task home its header strip "renwu_topbg", the menu "nav_menu" with its
// items "icon_renwu_menu_1" to "_3", the plan invitation's "fitness_check_1"
// and "icon_plus_1", "icon_rili_1", the diet boxes' "icon_yinshi_1" and
// "icon_yundong_1", and the cycle card's phase pictures "mc_shengliqi",
// "mc_huangjin", "mc_yiban", "mc_shuizhong" and its record button "mc_jilu".
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_plan_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_plan_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_plan_pictures resources/images
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

const char16_t kChevronRight = 0xE5CC;

QImage iconRight()
{
    // 8 x 14 points: a slim chevron at the right end of a card.
    QImage image = canvas(8, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, kChevronRight, 22, QPointF(4, 7), QColor(0xc8, 0xbf, 0xb3));
    return image;
}

QImage iconLeft()
{
    // 8 x 16 points: a white notch pointing at the selected category.
    QImage image = canvas(8, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(QPen(QColor(0xd1, 0xcc, 0xc2), 0.5));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{QPointF(8.5, 0), QPointF(0.5, 8), QPointF(8.5, 16)});
    return image;
}

QImage glyphPicture(char16_t codepoint, qreal side, qreal glyphSize, const QColor &color)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, codepoint, glyphSize, QPointF(side / 2, side / 2), color);
    return image;
}

QImage wavyStrip()
{
    // 12 x 4 points, tiled across the page under a task's header.
    QImage image = canvas(12, 4, QColor(0xf5, 0xf0, 0xeb));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    QPainterPath wave(QPointF(0, 1));
    wave.cubicTo(QPointF(3, 4), QPointF(3, 4), QPointF(6, 1));
    wave.cubicTo(QPointF(9, -2), QPointF(9, 4), QPointF(12, 1));
    p.setPen(QPen(QColor(0xe6, 0xd6, 0xc0), 1));
    p.drawPath(wave);
    return image;
}

QImage assistant()
{
    // 90 x 110 points: a round, smiling helper with a pink bow.
    QImage image = canvas(90, 110);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x8f, 0xab));
    p.drawEllipse(QRectF(15, 45, 60, 65)); // body
    p.setBrush(QColor(0xff, 0xe4, 0xd6));
    p.drawEllipse(QRectF(10, 8, 70, 62)); // face
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawEllipse(QRectF(30, 33, 7, 9));
    p.drawEllipse(QRectF(53, 33, 7, 9));
    p.setBrush(QColor(0xff, 0xb3, 0xc1));
    p.drawEllipse(QRectF(22, 45, 10, 6));
    p.drawEllipse(QRectF(58, 45, 10, 6));
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(37, 44, 16, 10), 200 * 16, 140 * 16); // smile
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x52, 0x7b));
    p.drawPolygon(QPolygonF{QPointF(45, 12), QPointF(30, 2), QPointF(30, 22)});
    p.drawPolygon(QPolygonF{QPointF(45, 12), QPointF(60, 2), QPointF(60, 22)});
    p.drawEllipse(QRectF(41, 8, 8, 8));
    return image;
}

// A white glyph on a filled circle.
QImage circleGlyph(char16_t codepoint, qreal side, const QColor &fill)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0, 0, side * kScale, side * kScale));
    drawGlyph(p, codepoint, side * 0.6, QPointF(side / 2, side / 2), Qt::white);
    return image;
}

QImage topStrip()
{
    // 20 x 175 points, tiled across the home's header: a warm fade.
    QImage image = canvas(20, 175);
    QPainter p(&image);
    QLinearGradient fade(0, 0, 0, image.height());
    fade.setColorAt(0, QColor(0xff, 0xe4, 0xe1));
    fade.setColorAt(1, QColor(0xf5, 0xf0, 0xeb));
    p.fillRect(image.rect(), fade);
    return image;
}

bool saveHomePictures(const QString &folder)
{
    const QColor white(Qt::white);
    const QColor dark(0x66, 0x66, 0x66);
    const QColor pink(0xff, 0x52, 0x7b);
    return save(topStrip(), folder, QStringLiteral("renwu_topbg"))
           && save(glyphPicture(0xE5D2, 22, 22, white), folder, QStringLiteral("nav_menu"))
           && save(glyphPicture(0xE8D4, 20, 20, dark), folder, QStringLiteral("icon_renwu_menu_1"))
           && save(glyphPicture(0xE889, 20, 20, dark), folder, QStringLiteral("icon_renwu_menu_2"))
           && save(glyphPicture(0xE14B, 20, 20, dark), folder, QStringLiteral("icon_renwu_menu_3"))
           && save(glyphPicture(0xE862, 56, 56, QColor(0xff, 0xa8, 0x9c)), folder, QStringLiteral("fitness_check_1"))
           && save(glyphPicture(0xE145, 20, 22, QColor(0x99, 0x99, 0x99)), folder, QStringLiteral("icon_plus_1"))
           && save(glyphPicture(0xE878, 14, 15, QColor(0xff, 0x9a, 0x8e)), folder, QStringLiteral("icon_rili_1"))
           && save(circleGlyph(0xE56C, 40, QColor(0xff, 0x8a, 0x7a)), folder, QStringLiteral("icon_yinshi_1"))
           && save(circleGlyph(0xE566, 40, QColor(0x4f, 0xb3, 0xe8)), folder, QStringLiteral("icon_yundong_1"))
           && save(circleGlyph(0xE87D, 50, QColor(0xff, 0x50, 0x47)), folder, QStringLiteral("mc_shengliqi"))
           && save(circleGlyph(0xE838, 50, QColor(0x8f, 0xc3, 0x1f)), folder, QStringLiteral("mc_huangjin"))
           && save(circleGlyph(0xEB4C, 50, QColor(0xf3, 0x98, 0x00)), folder, QStringLiteral("mc_yiban"))
           && save(circleGlyph(0xE798, 50, QColor(0x00, 0xb7, 0xee)), folder, QStringLiteral("mc_shuizhong"))
           && save(glyphPicture(0xE3C9, 24, 24, pink), folder, QStringLiteral("mc_jilu"));
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        const QColor grey(0xc8, 0xbf, 0xb3);
        const QColor pink(0xff, 0x52, 0x7b);
        return save(iconRight(), folder, QStringLiteral("icon_right"))
               && save(iconLeft(), folder, QStringLiteral("icon_left_1"))
               && save(glyphPicture(0xE7FD, 12, 13, QColor(0xa3, 0xa1, 0xa0)), folder, QStringLiteral("icon_ren"))
               && save(wavyStrip(), folder, QStringLiteral("icon_quxian"))
               && save(glyphPicture(0xE86C, 22, 22, pink), folder, QStringLiteral("icon_select_yes"))
               && save(glyphPicture(0xE836, 22, 22, grey), folder, QStringLiteral("icon_select_no"))
               && save(assistant(), folder, QStringLiteral("zelvara")) && saveHomePictures(folder);
    });
}
