// Draws the pictures of the welcome pager and the login screen into
// resources/images at scale 2: the five welcome pages "daoshi1" ...
// "daoshi5" (transparent, laid over the tiled "daoshi_bg"), the tile itself,
// and the white quick-login icons "icon_weixin", "icon_qq" and "icon_weibo"
// that sit on the coloured round buttons. Glyphs come from the Material
// Design icon font (Debian package fonts-material-design-icons-iconfont),
// texts from Noto Sans CJK (fonts-noto-cjk); everything else is painted here.
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_account_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_account_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_account_pictures resources/images
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRawFont>
#include <QString>

#include <cstdio>

#include "PictureKit.h"

namespace {

using namespace pictures;

// Codepoints of the icon font.
const char16_t kRun = 0xE566;
const char16_t kRestaurant = 0xE56C;
const char16_t kAlarm = 0xE855;
const char16_t kPeople = 0xE7FB;
const char16_t kFavorite = 0xE87D;
const char16_t kForum = 0xE0BF;
const char16_t kFace = 0xE87C;
const char16_t kVisibility = 0xE8F4;

const QColor kPink(0xff, 0x52, 0x7b);
const QColor kWarmGrey(0x8a, 0x7f, 0x77);

// The pager's backdrop: a warm blush tile with a few soft dots, seamless.
QImage background()
{
    QImage image = canvas(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(0xff, 0xf4, 0xf1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe3, 0xe0));
    p.drawEllipse(QPointF(10 * kScale, 10 * kScale), 1.6 * kScale, 1.6 * kScale);
    p.drawEllipse(QPointF(30 * kScale, 30 * kScale), 1.6 * kScale, 1.6 * kScale);
    return image;
}

struct Page
{
    char16_t glyph;
    QColor tint;
    const char *title;
    const char *subtitle;
};

// One welcome page, 320 x 480 points: a glowing disc with the page's glyph,
// small floating circles around it, the headline and a line under it.
QImage welcomePage(const Page &page, int index)
{
    const qreal w = 320;
    const qreal h = 480;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);

    const QPointF center(w / 2, 190);
    // Halo.
    QRadialGradient halo(center * kScale, 130 * kScale);
    QColor glow = page.tint;
    glow.setAlpha(70);
    halo.setColorAt(0, glow);
    glow.setAlpha(0);
    halo.setColorAt(1, glow);
    p.setBrush(halo);
    p.drawEllipse(center * kScale, 130 * kScale, 130 * kScale);

    // Floating circles, placed differently on every page.
    const QPointF dots[] = {{62, 96}, {262, 120}, {48, 250}, {276, 268}, {96, 320}, {230, 60}};
    for (int i = 0; i < 6; ++i) {
        QColor c = page.tint;
        c.setAlpha(60 + 25 * ((i + index) % 3));
        p.setBrush(c);
        const qreal r = 4 + 3 * ((i * 7 + index * 3) % 4);
        p.drawEllipse(dots[(i + index) % 6] * kScale, r * kScale, r * kScale);
    }

    // The disc: a soft gradient from the tint to a lighter shade.
    QLinearGradient fill(QPointF(center.x() - 80, center.y() - 80) * kScale,
                         QPointF(center.x() + 80, center.y() + 80) * kScale);
    fill.setColorAt(0, page.tint.lighter(118));
    fill.setColorAt(1, page.tint);
    p.setBrush(fill);
    p.drawEllipse(center * kScale, 84 * kScale, 84 * kScale);
    p.setBrush(QColor(255, 255, 255, 46));
    p.drawEllipse(QPointF(center.x(), center.y()) * kScale, 66 * kScale, 66 * kScale);
    drawGlyph(p, page.glyph, 84, center, Qt::white);

    drawText(p, QString::fromUtf8(page.title), QRectF(0, 318, w, 40), 26, kPink, QFont::Bold, 0,
             Qt::AlignCenter | Qt::TextWordWrap);
    drawText(p, QString::fromUtf8(page.subtitle), QRectF(30, 362, w - 60, 44), 15, kWarmGrey, QFont::Normal, 0,
             Qt::AlignCenter | Qt::TextWordWrap);
    return image;
}

// A white glyph of 36 points for a round quick-login button.
QImage quickLoginIcon(char16_t glyph)
{
    QImage image = canvas(36, 36);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, glyph, 34, QPointF(18, 18), Qt::white);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        const Page pages[] = {
            {kRun, QColor(0xff, 0x7a, 0x95), "科学减肥计划", "按身体数据安排每天的减肥任务"},
            {kRestaurant, QColor(0xff, 0x9f, 0x6b), "记录饮食与运动", "吃了什么、动了多少，一目了然"},
            {kAlarm, QColor(0xf7, 0xb9, 0x4c), "贴心任务提醒", "到点就提醒，轻松坚持不放弃"},
            {kPeople, QColor(0x8f, 0xc9, 0x6a), "姐妹一起瘦", "在交流圈分享心得，互相鼓励"},
            {kFavorite, QColor(0xff, 0x52, 0x7b), "遇见更美的自己", "从今天开始，一起变美"},
        };

        bool ok = true;
        ok &= save(background(), folder, QStringLiteral("daoshi_bg"));
        for (int i = 0; i < 5; ++i)
            ok &= save(welcomePage(pages[i], i), folder, QStringLiteral("daoshi%1").arg(i + 1));
        ok &= save(quickLoginIcon(kForum), folder, QStringLiteral("icon_weixin"));
        ok &= save(quickLoginIcon(kFace), folder, QStringLiteral("icon_qq"));
        ok &= save(quickLoginIcon(kVisibility), folder, QStringLiteral("icon_weibo"));
        return ok;
    });
}
