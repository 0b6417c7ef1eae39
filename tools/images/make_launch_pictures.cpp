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

namespace {

const char *kIconFont = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
// The tab icons are drawn at scale 2. The splash is drawn at scale 1: it is
// decoded before the first frame, and a picture of four times the pixels
// costs the cold start more than its sharper edges are worth on the
// window's one pixel per point.
qreal kScale = 2;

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

QRawFont g_font;

QImage canvas(qreal width, qreal height, const QColor &fill = Qt::transparent)
{
    // Opaque pictures are kept without alpha, so they load ready to blit.
    const QImage::Format format = fill.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    QImage image(int(width * kScale), int(height * kScale), format);
    image.fill(fill);
    return image;
}

// The glyph at `size` points, its em square centred on `center` (points).
void drawGlyph(QPainter &painter, char16_t codepoint, qreal size, const QPointF &center, const QColor &color)
{
    QRawFont font = g_font;
    font.setPixelSize(size * kScale);
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(codepoint)));
    if (glyphs.isEmpty() || glyphs.first() == 0) {
        std::fprintf(stderr, "no glyph U+%04X\n", unsigned(codepoint));
        return;
    }
    QPainterPath path = font.pathForGlyph(glyphs.first());
    const qreal em = size * kScale;
    path.translate(center.x() * kScale - em / 2, center.y() * kScale + em / 2 - font.descent());
    painter.fillPath(path, color);
}

// Centred text in the rectangle (points).
void drawText(QPainter &painter, const QString &text, const QRectF &rect, qreal size, const QColor &color,
              QFont::Weight weight, qreal letterSpacing = 0)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(int(size * kScale));
    font.setWeight(weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * kScale);
    painter.setFont(font);
    painter.setPen(color);
    const QRectF r(rect.x() * kScale, rect.y() * kScale, rect.width() * kScale, rect.height() * kScale);
    painter.drawText(r, Qt::AlignCenter, text);
}

bool save(const QImage &image, const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name + (kScale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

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

    QLinearGradient gradient(QPointF(0, (center.y() - mark / 2) * kScale), QPointF(0, (center.y() + mark / 2) * kScale));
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
    drawText(p, QStringLiteral("科学减肥，遇见更好的自己"), QRectF(0, nameTop + 46 * unit, width, 24 * unit),
             15 * unit, kWarmGrey, QFont::Normal, 1 * unit);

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
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources/images folder>\n", argv[0]);
        return 2;
    }
    g_font = QRawFont(QString::fromLatin1(kIconFont), 24);
    if (!g_font.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", kIconFont);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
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
    return ok ? 0 : 1;
}
