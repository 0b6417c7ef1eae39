// Draws the diary's pictures into resources/images at scale 2: the meal and
// sport group icons "cal_icon_1" to "cal_icon_5", the round share button
// "icon_share_1", the favourite marks "food_shoucang_ok" and
// "food_shoucang_no", the slimming-index stars "renwu_xing" and
// "renwu_xinghui", all glyphs of the Material Design icon font (Debian
// package fonts-material-design-icons-iconfont) on painted discs.
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_diary_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_diary_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_diary_pictures resources/images
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

const QColor kAccent(0xff, 0x52, 0x7b);
const QColor kGold(0xf5, 0xb0, 0x2e);
const QColor kGrey(0xd1, 0xcc, 0xc2);

// A 30-point disc in a group's colour with a white glyph.
QImage groupIcon(char16_t glyph, const QColor &disc)
{
    QImage image = canvas(30, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(0, 0, 30 * kScale, 30 * kScale));
    drawGlyph(p, glyph, 18, QPointF(15, 15), Qt::white);
    return image;
}

QImage shareButton()
{
    QImage image = canvas(44, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x52, 0x7b, 230));
    p.drawEllipse(QRectF(kScale, kScale, 42 * kScale, 42 * kScale));
    drawGlyph(p, 0xE80D, 22, QPointF(22, 22), Qt::white);
    return image;
}

QImage glyphPicture(qreal size, char16_t glyph, qreal glyphSize, const QColor &color)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, glyph, glyphSize, QPointF(size / 2, size / 2), color);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        bool ok = true;
        ok &= save(groupIcon(0xEB44, QColor(0xff, 0xb3, 0x4d)), folder, QStringLiteral("cal_icon_1")); // breakfast
        ok &= save(groupIcon(0xE56C, QColor(0xff, 0x7e, 0x5f)), folder, QStringLiteral("cal_icon_2")); // lunch
        ok &= save(groupIcon(0xE561, QColor(0xb0, 0x7c, 0xd8)), folder, QStringLiteral("cal_icon_3")); // dinner
        ok &= save(groupIcon(0xE541, QColor(0x5c, 0xc3, 0xa8)), folder, QStringLiteral("cal_icon_4")); // snack
        ok &= save(groupIcon(0xE566, QColor(0x4d, 0xa6, 0xf0)), folder, QStringLiteral("cal_icon_5")); // sport
        ok &= save(shareButton(), folder, QStringLiteral("icon_share_1"));
        ok &= save(glyphPicture(30, 0xE87D, 26, kAccent), folder, QStringLiteral("food_shoucang_ok"));
        ok &= save(glyphPicture(30, 0xE87E, 26, kGrey), folder, QStringLiteral("food_shoucang_no"));
        ok &= save(glyphPicture(12, 0xE838, 13, kGold), folder, QStringLiteral("renwu_xing"));
        ok &= save(glyphPicture(12, 0xE838, 13, kGrey), folder, QStringLiteral("renwu_xinghui"));
        return ok;
    });
}
