// Draws the pictures of a user's space into resources/images at scale 2:
// the backdrop behind the header, the shade that darkens its lower edge so
// the white name reads, the sex marks, the three body-figure icons and the
// private-message icon. Icons are glyphs of the Material Design icon font
// (Debian package fonts-material-design-icons-iconfont).
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_space_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_space_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_space_pictures resources/images
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

const QColor kFigure(0xc2, 0xa2, 0x67);
const QColor kWhite(0xff, 0xff, 0xff);
const QColor kBoy(0x5b, 0xa8, 0xff);
const QColor kGirl(0xff, 0x6f, 0xa0);

QImage glyph(qreal w, qreal h, char16_t codepoint, qreal size, const QColor &color)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, codepoint, size, QPointF(w / 2, h / 2), color);
    return image;
}

// A sex sign drawn as text (the icon font has no pair of them).
QImage sign(const QString &text, const QColor &color)
{
    QImage image = canvas(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawText(p, text, QRectF(0, 0, 14, 14), 13, color, QFont::Bold);
    return image;
}

// A soft evening sky with a few light hills, so the face has a calm field.
QImage backdrop()
{
    QImage image = canvas(320, 320);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(0xff, 0x9a, 0xb3));
    sky.setColorAt(0.6, QColor(0xff, 0xc4, 0xa8));
    sky.setColorAt(1, QColor(0xf7, 0xe0, 0xc8));
    p.fillRect(QRectF(0, 0, 320, 320), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(-80, 230, 300, 160));
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawEllipse(QRectF(120, 250, 320, 150));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QRectF(230, 70, 40, 40));
    return image;
}

// A 1 x 80 strip, clear at the top and darker below; drawn as a pattern.
QImage shade()
{
    QImage image = canvas(1, 80);
    QPainter p(&image);
    QLinearGradient fade(0, 0, 0, image.height());
    fade.setColorAt(0, QColor(0, 0, 0, 0));
    fade.setColorAt(1, QColor(0, 0, 0, 90));
    p.fillRect(image.rect(), fade);
    return image;
}

bool drawAll(const QString &folder)
{
    const struct
    {
        const char *name;
        QImage image;
    } list[] = {
        {"space_topbg_1", backdrop()},
        {"space_mask", shade()},
        {"space_boy", sign(QStringLiteral("\u2642"), kBoy)},
        {"space_girl", sign(QStringLiteral("\u2640"), kGirl)},
        {"space_weight", glyph(16, 16, 0xEB43, 16, kFigure)},
        {"space_lossweight", glyph(16, 16, 0xE8E3, 16, kFigure)},
        {"space_ren", glyph(16, 16, 0xE7FD, 16, kFigure)},
        {"icon_sixin_1", glyph(16, 16, 0xE0C9, 16, kWhite)},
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
