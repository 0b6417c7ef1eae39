// Draws the pictures of the composers and the people screens into
// resources/images at scale 2: the composer's photo button, the report
// form's radio marks, the follow icons of the space and find-friends
// buttons and the fans list's follow buttons. Icons are glyphs of the
// Material Design icon font (Debian package fonts-material-design-icons-iconfont).
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_people_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_people_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_people_pictures resources/images
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

const QColor kGrey(0x99, 0x99, 0x99);
const QColor kAccent(0xff, 0x52, 0x7b);
const QColor kWhite(0xff, 0xff, 0xff);
const QColor kLine(0xd1, 0xcc, 0xc2);

QImage glyph(qreal w, qreal h, char16_t codepoint, qreal size, const QColor &color)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, codepoint, size, QPointF(w / 2, h / 2), color);
    return image;
}

// A 42 x 30 rounded button of the fans list with a glyph in the middle.
QImage fansButton(char16_t codepoint, const QColor &fill, const QColor &border, const QColor &ink)
{
    QImage image = canvas(42, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.scale(kScale, kScale);
    p.setPen(QPen(border, 0.5));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 41, 29), 4, 4);
    p.restore();
    drawGlyph(p, codepoint, 18, QPointF(21, 15), ink);
    return image;
}

bool drawAll(const QString &folder)
{
    const struct
    {
        const char *name;
        QImage image;
    } list[] = {
        {"luntan_fabu_tupian", glyph(26, 26, 0xE410, 26, kGrey)}, {"radio1", glyph(18, 18, 0xE836, 18, kGrey)},
        {"radio1_check", glyph(18, 18, 0xE837, 18, kAccent)},     {"icon_guanzhu_1", glyph(14, 14, 0xE5CA, 14, kGrey)},
        {"icon_guanzhu_2", glyph(14, 14, 0xE145, 14, kAccent)},   {"icon_guanzhu_3", glyph(14, 14, 0xE8D4, 14, kGrey)},
        {"icon_guanzhu_4", glyph(14, 14, 0xE145, 14, kWhite)},    {"fans_1", fansButton(0xE5CA, kWhite, kLine, kGrey)},
        {"fans_2", fansButton(0xE145, kAccent, kAccent, kWhite)}, {"fans_3", fansButton(0xE8D4, kWhite, kLine, kGrey)},
    };
    for (const auto &picture : list)
        if (!save(picture.image, folder, QString::fromLatin1(picture.name)))
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, drawAll);
}
