// Draws the method catalogue's pictures into resources/images at scale 2,
// from glyphs of the Material Design icon font and plain painting: the
// calendar "icon_fangfa_rili" and person "icon_fangfa_ren" of a method's
// length and users, the pink calendar "icon_fangfa_rili1" of a preview day
// and the tip arrow "tips_jiantou_leftup" pointing up and left.
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_method_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_method_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_method_pictures resources/images
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

QImage glyphPicture(char16_t codepoint, qreal side, qreal glyphSize, const QColor &color)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, codepoint, glyphSize, QPointF(side / 2, side / 2), color);
    return image;
}

QImage arrowLeftUp()
{
    // 60 x 40 points: a hand-drawn curve from the text up to the frame.
    QImage image = canvas(60, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    QPen pen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath curve(QPointF(56, 36));
    curve.cubicTo(QPointF(30, 36), QPointF(10, 24), QPointF(6, 4));
    p.drawPath(curve);
    p.drawLine(QPointF(6, 4), QPointF(1, 12));
    p.drawLine(QPointF(6, 4), QPointF(13, 10));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        const QColor memo(0xa3, 0xa1, 0xa0);
        return save(glyphPicture(0xE878, 14, 14, memo), folder, QStringLiteral("icon_fangfa_rili"))
               && save(glyphPicture(0xE7FD, 14, 14, memo), folder, QStringLiteral("icon_fangfa_ren"))
               && save(glyphPicture(0xE878, 16, 16, QColor(0xff, 0x52, 0x7b)), folder,
                       QStringLiteral("icon_fangfa_rili1"))
               && save(arrowLeftUp(), folder, QStringLiteral("tips_jiantou_leftup"));
    });
}
