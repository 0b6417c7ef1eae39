// Draws the pictures of the day's tasks and the task page into
// resources/images at scale 2, from glyphs of the Material Design icon font
// (Debian package fonts-material-design-icons-iconfont): the time line's
// reminder clocks "icon_clock" / "icon_clock_on", done mark "icon_renwu_ok"
// and blinking warning "icon_renwu_warning" / "icon_renwu_warning1", the
// result menu's check "icon_zhua_white", the swipe tip's "tips_zuoren" and
// hand "tips_shou", the result panel's "icon_task_wanmei", "icon_task_yiban",
// "icon_task_hencha" and its handle "icon_top".
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_task_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_task_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_task_pictures resources/images
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

QImage glyph(char16_t codepoint, qreal side, qreal size, const QColor &color, const QColor &disc = Qt::transparent)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (disc.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(QRectF(0, 0, side * kScale, side * kScale));
    }
    drawGlyph(p, codepoint, size, QPointF(side / 2, side / 2), color);
    return image;
}

QImage swipeTip()
{
    // 150 x 40 points: the line that teaches the swipe, in white.
    QImage image = canvas(150, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawText(p, QStringLiteral("向左滑动，记录完成情况"), QRectF(0, 0, 150, 40), 13, Qt::white, QFont::Medium);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        const QColor grey(0xc8, 0xbf, 0xb3);
        const QColor pink(0xff, 0x52, 0x7b);
        const QColor green(0x8f, 0xc3, 0x1f);
        const QColor amber(0xff, 0x9e, 0x21);
        const QColor red(0xff, 0x4e, 0x4a);
        return save(glyph(0xE192, 14, 14, grey, Qt::white), folder, QStringLiteral("icon_clock"))
               && save(glyph(0xE192, 14, 14, pink, Qt::white), folder, QStringLiteral("icon_clock_on"))
               && save(glyph(0xE86C, 12, 14, green, Qt::white), folder, QStringLiteral("icon_renwu_ok"))
               && save(glyph(0xE000, 16, 16, red, Qt::white), folder, QStringLiteral("icon_renwu_warning"))
               && save(glyph(0xE000, 16, 16, amber, Qt::white), folder, QStringLiteral("icon_renwu_warning1"))
               && save(glyph(0xE5CA, 16, 16, Qt::white), folder, QStringLiteral("icon_zhua_white"))
               && save(swipeTip(), folder, QStringLiteral("tips_zuoren"))
               && save(glyph(0xE769, 44, 44, Qt::white), folder, QStringLiteral("tips_shou"))
               && save(glyph(0xE838, 20, 20, green), folder, QStringLiteral("icon_task_wanmei"))
               && save(glyph(0xE839, 20, 20, amber), folder, QStringLiteral("icon_task_yiban"))
               && save(glyph(0xE83A, 20, 20, red), folder, QStringLiteral("icon_task_hencha"))
               && save(glyph(0xE5CE, 14, 16, grey), folder, QStringLiteral("icon_top"));
    });
}
