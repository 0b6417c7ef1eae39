// Draws the discover pictures into resources/images at scale 2: the round
// menu icons "tool_icon_N" (a white glyph of the Material Design icon font,
// Debian package fonts-material-design-icons-iconfont, on a coloured disc),
// the video show's logos "dorvik_logo" and "dorvik_logo1", the payment
// method's "icon_alipay_1" and the tick "icon_select_yes", and the eighteen
// product panels "pelmor_1" ... "pelmor_18" of the shop page, painted here
// with texts in Noto Sans CJK (fonts-noto-cjk).
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_discover_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_discover_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_discover_pictures resources/images
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include "PictureKit.h"

namespace {

using namespace pictures;

const QColor kPink(0xff, 0x52, 0x7b);
const QColor kWarm(0x6b, 0x54, 0x33);

struct Icon
{
    int number;
    char16_t glyph;
    QColor disc;
};

// 38 points: the menu rows draw them as circles of that size.
QImage toolIcon(const Icon &icon)
{
    QImage image = canvas(38, 38);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(icon.disc);
    p.drawEllipse(QRectF(0, 0, 38 * kScale, 38 * kScale));
    drawGlyph(p, icon.glyph, 22, QPointF(19, 19), Qt::white);
    return image;
}

QImage logo(qreal side, qreal fontSize)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kPink);
    p.drawRoundedRect(QRectF(0, 0, side * kScale, side * kScale), 10 * kScale, 10 * kScale);
    drawGlyph(p, 0xE038, side * 0.45, QPointF(side / 2, side * 0.38), Qt::white); // play circle
    drawText(p, QStringLiteral("Dorvik"), QRectF(0, side * 0.62, side, side * 0.3), fontSize, Qt::white, QFont::Bold);
    return image;
}

QImage payIcon()
{
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1a, 0x9b, 0xe6));
    p.drawRoundedRect(QRectF(0, 0, 24 * kScale, 24 * kScale), 5 * kScale, 5 * kScale);
    drawGlyph(p, 0xE870, 16, QPointF(12, 12), Qt::white); // credit card
    return image;
}

QImage tick()
{
    QImage image = canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, 0xE86C, 20, QPointF(10, 10), kPink); // check circle
    return image;
}

// One panel of the product page: 320 x 200 points, a soft gradient, a
// glyph and two lines of text.
QImage productPanel(int i)
{
    static const struct
    {
        char16_t glyph;
        const char *title;
        const char *line;
    } panels[] = {
        {0xE87D, "Pelmor 代餐奶昔", "一餐只要200千卡"},
        {0xE56C, "营养均衡", "蛋白质、膳食纤维、维生素"},
        {0xE8E5, "饱腹感强", "一杯顶一餐，四小时不饿"},
        {0xE566, "轻松减重", "配合运动，效果加倍"},
        {0xE3E7, "香草口味", "清新不甜腻"},
        {0xE88A, "冲调方便", "250毫升温水，摇匀即可"},
        {0xE8B5, "早餐", "代替早餐，开启轻盈一天"},
        {0xE56C, "午餐", "工作餐也能吃得健康"},
        {0xE3A9, "晚餐", "晚上一杯，睡前不饿"},
        {0xE52F, "膳食纤维", "促进肠道蠕动"},
        {0xE8F4, "低脂低糖", "每份脂肪仅3克"},
        {0xE7EF, "十万姐妹", "都在喝的代餐"},
        {0xE838, "好评如潮", "复购率超过六成"},
        {0xE8CC, "正品保证", "厂家直供"},
        {0xE558, "顺丰包邮", "满两盒全国包邮"},
        {0xE0B0, "客服在线", "营养师为你解答"},
        {0xE192, "21天计划", "跟着计划喝，更有效"},
        {0xE8D0, "立即购买", "点击下方按钮下单"},
    };
    const auto &panel = panels[(i - 1) % 18];
    QImage image = canvas(320, 200, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 200 * kScale);
    const int hue = (i * 23) % 360;
    fill.setColorAt(0, QColor::fromHsl(hue, 120, 235));
    fill.setColorAt(1, QColor::fromHsl(hue, 110, 210));
    p.fillRect(image.rect(), fill);
    drawGlyph(p, panel.glyph, 56, QPointF(160, 62), QColor::fromHsl(hue, 120, 120));
    drawText(p, QString::fromUtf8(panel.title), QRectF(0, 104, 320, 36), 24, kWarm, QFont::Bold);
    drawText(p, QString::fromUtf8(panel.line), QRectF(0, 142, 320, 28), 15, kWarm, QFont::Normal);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return pictures::run(argc, argv, [](const QString &folder) {
        const Icon icons[] = {
            {1, 0xE7FD, QColor(0xff, 0x8f, 0xab)},  // person: the self-assessment
            {2, 0xE56C, QColor(0xff, 0xb3, 0x6b)},  // restaurant: the food library
            {3, 0xE24B, QColor(0xff, 0x7a, 0x59)},  // functions: the calorie diary
            {5, 0xE8CC, QColor(0x8f, 0xc9, 0x5f)},  // cart: the shop
            {7, 0xE04A, QColor(0xff, 0x52, 0x7b)},  // video: the show
            {8, 0xE869, QColor(0x5d, 0x9c, 0xec)},  // build: the tools
            {9, 0xE8D4, QColor(0xf5, 0xb0, 0x41)},  // swap: kg to kcal
            {10, 0xE8E5, QColor(0x9b, 0x7b, 0xd4)}, // trending: the ranking
            {11, 0xE87D, QColor(0x4f, 0xb3, 0x9b)}, // heart: the partner page
        };
        bool ok = true;
        for (const Icon &icon : icons)
            ok = save(toolIcon(icon), folder, QStringLiteral("tool_icon_%1").arg(icon.number)) && ok;
        ok = save(logo(60, 12), folder, QStringLiteral("dorvik_logo")) && ok;
        ok = save(logo(50, 10), folder, QStringLiteral("dorvik_logo1")) && ok;
        ok = save(payIcon(), folder, QStringLiteral("icon_alipay_1")) && ok;
        ok = save(tick(), folder, QStringLiteral("icon_select_yes")) && ok;
        for (int i = 1; i <= 18; ++i)
            ok = save(productPanel(i), folder, QStringLiteral("pelmor_%1").arg(i)) && ok;
        return ok;
    });
}
