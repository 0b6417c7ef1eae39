// Draws the community's pictures into resources/images at scale 2: the post
// card's like, reply, share, menu, clothing and level icons, the photo
// placeholder, the detail page's favourite, sort and more icons, the
// reviews-header arrow, the navigation bar's write and plus buttons and the
// first-use tip of the topic circle. Icons are glyphs of the Material Design
// icon font (Debian package fonts-material-design-icons-iconfont).
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_circle_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_circle_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_circle_pictures resources/images
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

const QColor kGrey(0x99, 0x99, 0x99);
const QColor kAccent(0xff, 0x52, 0x7b);
const QColor kWhite(0xff, 0xff, 0xff);

QImage placeholder()
{
    // The thumbnail shown until a photo arrives: a pale square with a picture mark.
    QImage image = canvas(70, 70, QColor(0xee, 0xea, 0xe5));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, 0xE3F4, 30, QPointF(35, 35), QColor(0xd1, 0xcc, 0xc2));
    return image;
}

QImage reviewsArrow()
{
    // A white notch on the reviews header's bottom line, pointing up.
    QImage image = canvas(14, 7);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    QPainterPath path;
    path.moveTo(0, 7);
    path.lineTo(7, 0.5);
    path.lineTo(14, 7);
    p.fillPath(path, QColor(0xf5, 0xf0, 0xeb));
    p.setPen(QPen(QColor(0xd1, 0xcc, 0xc2), 0.5));
    p.drawLine(QPointF(0, 7), QPointF(7, 0.5));
    p.drawLine(QPointF(7, 0.5), QPointF(14, 7));
    return image;
}

QImage subscribeTip()
{
    // The topic circle's first-use tip: a bubble pointing up at the plus button.
    QImage image = canvas(190, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.scale(kScale, kScale);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0, 10, 190, 54), 8, 8);
    QPainterPath notch;
    notch.moveTo(160, 11);
    notch.lineTo(170, 0);
    notch.lineTo(180, 11);
    p.fillPath(bubble.united(notch), kWhite);
    p.restore();
    drawText(p, QStringLiteral("点这里，订阅喜欢的话题"), QRectF(0, 10, 190, 54), 15, kAccent, QFont::Medium);
    return image;
}

bool drawAll(const QString &folder)
{
    const struct
    {
        const char *name;
        QImage image;
    } pictures[] = {
        {"icon_zhichi", glyphImage(16, 16, 0xE8DC, 16, kGrey)},
        {"icon_zhichi_ok", glyphImage(16, 16, 0xE8DC, 16, kAccent)},
        {"icon_huifu", glyphImage(16, 16, 0xE0CB, 16, kGrey)},
        {"icon_share", glyphImage(16, 16, 0xE80D, 16, kGrey)},
        {"icon_down", glyphImage(18, 18, 0xE5CF, 18, QColor(0xbb, 0xbb, 0xbb))},
        {"icon_yifu", glyphImage(12, 16, 0xE84E, 13, QColor(0x8f, 0xc3, 0x1f))},
        {"icon_yifu_girl", glyphImage(12, 16, 0xE84E, 13, QColor(0xff, 0x89, 0xa5))},
        {"icon_dengji", glyphImage(12, 16, 0xE838, 12, QColor(0xef, 0x16, 0x21))},
        {"icon_shoucang", glyphImage(16, 16, 0xE83A, 17, kGrey)},
        {"icon_shoucang_ok", glyphImage(16, 16, 0xE838, 17, kAccent)},
        {"nav_write", glyphImage(22, 20, 0xE3C9, 20, kWhite)},
        {"nav_plus", glyphImage(22, 20, 0xE145, 22, kWhite)},
        {"nav_more", glyphImage(22, 20, 0xE5D3, 22, kWhite)},
        {"luntan_top_tubiao_ni", glyphImage(12, 12, 0xE5DB, 12, kWhite)},
        {"luntan_top_tubiao_shun", glyphImage(12, 12, 0xE5D8, 12, kWhite)},
        {"zhanweitu", placeholder()},
        {"pl_jiantou", reviewsArrow()},
        {"tips_bankuai", subscribeTip()},
    };
    bool ok = true;
    for (const auto &picture : pictures)
        ok = save(picture.image, folder, QString::fromLatin1(picture.name)) && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, drawAll);
}
