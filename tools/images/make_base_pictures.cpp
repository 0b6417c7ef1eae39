// Draws the base screen's pictures into resources/images at scale 2:
// the back arrow "nav_back", the success mark "success", the empty-list
// picture "nodata" and the two frames of the loading animation
// "loadingpic1" / "loadingpic2". Glyphs come from the Material Design icon
// font (Debian package fonts-material-design-icons-iconfont); the rest is
// painted here.
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_base_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_base_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_base_pictures resources/images
#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <cstdio>

#include "PictureKit.h"

namespace {

using namespace pictures;

// Codepoints of the icon font.
const char16_t kChevronLeft = 0xE5CB;
const char16_t kDone = 0xE876;
const char16_t kInbox = 0xE156;
const char16_t kWalk = 0xE536;
const char16_t kRun = 0xE566;

QImage navBack()
{
    // 22 x 20 points, white on the pink bar; the arrow sits toward the left
    // edge like the platform's back chevron.
    QImage image = canvas(22, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, kChevronLeft, 38, QPointF(8, 10), Qt::white);
    return image;
}

QImage success()
{
    // A dark rounded square with a white tick, readable over any screen.
    QImage image = canvas(80, 80);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 180));
    p.drawRoundedRect(QRectF(0, 0, 80 * kScale, 80 * kScale), 10 * kScale, 10 * kScale);
    drawGlyph(p, kDone, 52, QPointF(40, 40), Qt::white);
    return image;
}

QImage nodata()
{
    // A soft disc in the theme's warm greys with an empty tray on it.
    QImage image = canvas(100, 100);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xeb, 0xe4, 0xdc));
    p.drawEllipse(QRectF(4 * kScale, 4 * kScale, 92 * kScale, 92 * kScale));
    drawGlyph(p, kInbox, 56, QPointF(50, 50), QColor(0xc2, 0xb6, 0xa8));
    return image;
}

QImage loading(char16_t figure)
{
    // 60 x 100 points, the size the loading indicator shows it at: a figure
    // walking, then running, in the theme's pink.
    QImage image = canvas(60, 100);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x52, 0x7b, 40));
    p.drawEllipse(QRectF(8 * kScale, 84 * kScale, 44 * kScale, 8 * kScale));
    drawGlyph(p, figure, 58, QPointF(30, 56), QColor(0xff, 0x52, 0x7b));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        bool ok = true;
        ok &= save(navBack(), folder, QStringLiteral("nav_back"));
        ok &= save(success(), folder, QStringLiteral("success"));
        ok &= save(nodata(), folder, QStringLiteral("nodata"));
        ok &= save(loading(kWalk), folder, QStringLiteral("loadingpic1"));
        ok &= save(loading(kRun), folder, QStringLiteral("loadingpic2"));
        return ok;
    });
}
