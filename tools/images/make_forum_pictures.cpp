// Draws the forum's pictures into resources/images at scale 2: the forum
// home's circle entry "bbs_fans_1", a group glyph of the Material Design
// icon font on a pink disc, and the subject list's title-menu icons
// ("dt_menu_1" all, "luntan_top_tubiao_xinxian" recommended,
// "luntan_top_tubiao_jinghua" best, "dt_menu_3" my favourites), white glyphs
// like the detail page's sort icons. (The composers' photo button comes from
// make_people_pictures.)
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_forum_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_forum_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_forum_pictures resources/images
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

QImage discIcon(char16_t glyph, qreal side, const QColor &disc)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(0, 0, side * kScale, side * kScale));
    drawGlyph(p, glyph, side * 0.55, QPointF(side / 2, side / 2), Qt::white);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        bool ok = true;
        ok &= save(discIcon(0xE7EF, 46, QColor(0xff, 0x52, 0x7b)), folder, QStringLiteral("bbs_fans_1")); // group
        const struct
        {
            const char *name;
            char16_t glyph;
        } menuIcons[] = {
            {"dt_menu_1", 0xE8EF},                 // view_list
            {"luntan_top_tubiao_xinxian", 0xE8DC}, // thumb_up
            {"luntan_top_tubiao_jinghua", 0xE838}, // star
            {"dt_menu_3", 0xE866},                 // bookmark
        };
        for (const auto &icon : menuIcons)
            ok &= save(glyphImage(12, 12, icon.glyph, 12, Qt::white), folder, QString::fromLatin1(icon.name));
        return ok;
    });
}
