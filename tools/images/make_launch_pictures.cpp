// Draws the pictures of the launch screen and the main tab bar into
// resources/images: the white splash "kaiji_white_4" (320 x 480),
// "kaiji_white_5" (320 x 568), "kaiji_white_6" (375 x 667),
// "kaiji_white_6plus" (414 x 736) and "kaiji_white_ipad_2x" (768 x 1024)
// at scale 1, and at scale 2 the tab icons "tabbar1" ... "tabbar5" in the bar's grey with their
// selected forms "tabbar1_" ... "tabbar5_" in the theme's pink. Glyphs come
// from the Material Design icon font (Debian package
// fonts-material-design-icons-iconfont), texts from Noto Sans CJK
// (fonts-noto-cjk); everything else is painted here.
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_launch_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_launch_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_launch_pictures resources/images
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <cstdio>

#include "PictureKit.h"

namespace {

using namespace pictures;

// Codepoints of the icon font.
const char16_t kFitness = 0xEB43;
const char16_t kGroup = 0xE7EF;
const char16_t kChatBubble = 0xE0CA;
const char16_t kExplore = 0xE87A;
const char16_t kPerson = 0xE7FD;
const char16_t kSpa = 0xEB4C;

const QColor kPink(0xff, 0x52, 0x7b);
const QColor kPinkLight(0xff, 0x8f, 0xa8);
const QColor kTabGrey(0x8a, 0x8a, 0x8a);
const QColor kWarmGrey(0xa0, 0x9a, 0x95);

// White, with the app's mark a little above the middle: a pink rounded
// square with a leaf, the name "Zelvara" under it and a quiet line of
// text. Sizes follow the screen's width so every splash
// looks the same when filled to its screen.
QImage splash(qreal width, qreal height)
{
    QImage image = canvas(width, height, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const qreal unit = std::min(width, 414.0) / 375.0;
    const qreal mark = 96 * unit;
    const QPointF center(width / 2, height * 0.40);

    QLinearGradient gradient(QPointF(0, (center.y() - mark / 2) * kScale),
                             QPointF(0, (center.y() + mark / 2) * kScale));
    gradient.setColorAt(0, kPinkLight);
    gradient.setColorAt(1, kPink);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    const QRectF markRect((center.x() - mark / 2) * kScale, (center.y() - mark / 2) * kScale, mark * kScale,
                          mark * kScale);
    p.drawRoundedRect(markRect, 24 * unit * kScale, 24 * unit * kScale);
    drawGlyph(p, kSpa, 64 * unit, center, Qt::white);

    const qreal nameTop = center.y() + mark / 2 + 18 * unit;
    drawText(p, QStringLiteral("Zelvara"), QRectF(0, nameTop, width, 44 * unit), 34 * unit, kPink, QFont::Bold,
             1.5 * unit);
    drawText(p, QStringLiteral("科学减肥，遇见更好的自己"), QRectF(0, nameTop + 46 * unit, width, 24 * unit), 15 * unit,
             kWarmGrey, QFont::Normal, 1 * unit);

    return image;
}

// A tab icon: the glyph filling a 24-point square in one colour.
QImage tabIcon(char16_t glyph, const QColor &color)
{
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, glyph, 24, QPointF(12, 12), color);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        // The tab icons are drawn at scale 2. The splash is drawn at scale 1: it
        // is decoded before the first frame, and a picture of four times the
        // pixels costs the cold start more than its sharper edges are worth on
        // the window's one pixel per point.
        bool ok = true;
        kScale = 1;
        ok &= save(splash(320, 480), folder, QStringLiteral("kaiji_white_4"));
        ok &= save(splash(320, 568), folder, QStringLiteral("kaiji_white_5"));
        ok &= save(splash(375, 667), folder, QStringLiteral("kaiji_white_6"));
        ok &= save(splash(414, 736), folder, QStringLiteral("kaiji_white_6plus"));
        ok &= save(splash(768, 1024), folder, QStringLiteral("kaiji_white_ipad_2x"));

        kScale = 2;
        const char16_t tabs[] = {kFitness, kGroup, kChatBubble, kExplore, kPerson};
        for (int i = 0; i < 5; ++i) {
            const QString name = QStringLiteral("tabbar%1").arg(i + 1);
            ok &= save(tabIcon(tabs[i], kTabGrey), folder, name);
            ok &= save(tabIcon(tabs[i], kPink), folder, name + QLatin1Char('_'));
        }
        return ok;
    });
}
