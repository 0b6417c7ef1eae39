// Draws the plans' pictures into resources/images at scale 2: the row
// chevron "icon_right" of the plan history cards, a glyph of the Material
// Design icon font (Debian package fonts-material-design-icons-iconfont) in
// the theme's line grey.
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_plan_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_plan_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_plan_pictures resources/images
#include <QColor>
#include <QImage>
#include <QPainter>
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

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv,
                         [](const QString &folder) { return save(iconRight(), folder, QStringLiteral("icon_right")); });
}
