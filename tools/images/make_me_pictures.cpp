// Draws the pictures of the me tab's pages into resources/images at scale 2:
// the row icons of the me tab ("my_index_icon2" ... "my_index_icon14" and
// "icon_app_tuijian") and of the body menus and curves hub that open from it, the platform icons of the account security page
// ("icon_weixin_1", "icon_qq_1", "icon_weibo_1") and the panel icons of the
// body assessment result ("ljzj_icon_1" ... "ljzj_icon_4"): a white glyph of
// the Material Design icon font on a round badge of the row's colour.
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_me_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_me_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_me_pictures resources/images
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>

#include <cstdio>

#include "PictureKit.h"

namespace {

using namespace pictures;

struct Badge
{
    const char *name;
    char16_t glyph;
    QColor color;
    qreal size; // points
};

// A filled circle of the colour with the glyph in white, at 60 % of it.
QImage badge(const Badge &b)
{
    QImage image = canvas(b.size, b.size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(b.color);
    p.drawEllipse(QRectF(0, 0, b.size * kScale, b.size * kScale));
    drawGlyph(p, b.glyph, b.size * 0.6, QPointF(b.size / 2, b.size / 2), Qt::white);
    return image;
}

const Badge kBadges[] = {
    // The me tab's rows (30 points).
    {"my_index_icon2", 0xE8E5, QColor(0xff, 0x8a, 0x65), 30},   // weight: trending_down
    {"my_index_icon3", 0xE41C, QColor(0xff, 0xb4, 0x72), 30},   // girths: straighten
    {"my_index_icon13", 0xE88A, QColor(0xff, 0x52, 0x7b), 30},  // home page: home
    {"my_index_icon14", 0xE838, QColor(0xfb, 0xc0, 0x2d), 30},  // favourites: star
    {"my_index_icon4", 0xE7FB, QColor(0x4f, 0xc3, 0xf7), 30},   // fans: people
    {"my_index_icon6", 0xE87D, QColor(0xf0, 0x62, 0x92), 30},   // follows: favorite
    {"my_index_icon12", 0xE7FE, QColor(0x81, 0xc7, 0x84), 30},  // find friends: person_add
    {"my_index_icon5", 0xE8B8, QColor(0x90, 0xa4, 0xae), 30},   // settings
    {"icon_app_tuijian", 0xE5C3, QColor(0xba, 0x68, 0xc8), 30}, // recommended apps: apps
    // The weight and girth menus and the curves hub (30 points), in the
    // colours of the weight and girth rows they open from.
    {"my_index_icon10", 0xE241, QColor(0xff, 0x8a, 0x65), 30}, // weight list: format_list_bulleted
    {"my_index_icon11", 0xE6E1, QColor(0xff, 0x8a, 0x65), 30}, // weight curve: show_chart
    {"my_index_icon8", 0xE922, QColor(0xff, 0xb4, 0x72), 30},  // bust, waist, hip curve: timeline
    {"my_index_icon9", 0xE6DF, QColor(0xff, 0xb4, 0x72), 30},  // thigh, calf, arm curve: multiline_chart
    // The account page's platforms (25 points), in their own colours.
    {"icon_weixin_1", 0xE0B7, QColor(0x4c, 0xaf, 0x50), 25}, // chat
    {"icon_qq_1", 0xE7FD, QColor(0x29, 0xb6, 0xf6), 25},     // person
    {"icon_weibo_1", 0xE8F4, QColor(0xe5, 0x39, 0x35), 25},  // visibility
    // The assessment's panels (50 points).
    {"ljzj_icon_1", 0xE84E, QColor(0xc1, 0xdb, 0x6f), 50}, // healthy weight: accessibility
    {"ljzj_icon_2", 0xE80E, QColor(0xff, 0xb4, 0x72), 50}, // metabolism: whatshot
    {"ljzj_icon_3", 0xE87D, QColor(0xff, 0x52, 0x7b), 50}, // heart rate: favorite
    {"ljzj_icon_4", 0xE41C, QColor(0xff, 0xb0, 0xd0), 50}, // girths: straighten
};

} // namespace

int main(int argc, char **argv)
{
    return run(argc, argv, [](const QString &folder) {
        bool ok = true;
        for (const Badge &b : kBadges)
            ok = save(badge(b), folder, QString::fromLatin1(b.name)) && ok;
        return ok;
    });
}
