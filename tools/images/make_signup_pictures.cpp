// Draws the faces of the sign-up's sex step into resources/images at scale 2:
// "face_girl_xuan" / "face_boy_xuan" (chosen, in the app's pink) and
// "face_girl_xuanno" / "face_boy_xuanno" (not chosen, in quiet greys), each
// 80 x 80 points. Everything is painted here.
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 -fPIC tools/images/make_signup_pictures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_signup_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_signup_pictures resources/images
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

const qreal kScale = 2;
const qreal kSize = 80; // points

struct Palette
{
    QColor backdrop;
    QColor ring;
    qreal ringWidth;
    QColor skin;
    QColor hair;
    QColor features;
    QColor blush;
    QColor accent; // the girl's hair bow, the boy's collar
};

Palette chosen()
{
    return {QColor("#ffe6ec"),          QColor("#ff527b"), 3, QColor("#ffdcc8"), QColor("#5b3a2e"), QColor("#4a3028"),
            QColor(255, 120, 150, 120), QColor("#ff527b")};
}

Palette notChosen()
{
    return {QColor("#f3eee9"),  QColor("#d6cdc4"), 2, QColor("#ece6e1"), QColor("#a8a09a"), QColor("#8d8580"),
            QColor(0, 0, 0, 0), QColor("#c4bbb3")};
}

void drawFace(QPainter &p, const Palette &c, bool girl)
{
    const QPointF centre(kSize / 2, kSize / 2);
    const qreal radius = kSize / 2 - c.ringWidth / 2 - 0.5;

    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    p.fillPath(disc, c.backdrop);
    p.save();
    p.setClipPath(disc);

    // Shoulders and collar.
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(14, 60, 52, 40));

    // Long hair behind the head (girl).
    if (girl) {
        p.setBrush(c.hair);
        QPainterPath back;
        back.moveTo(19, 36);
        back.cubicTo(15, 58, 20, 70, 26, 72);
        back.lineTo(54, 72);
        back.cubicTo(60, 70, 65, 58, 61, 36);
        back.closeSubpath();
        p.drawPath(back);
    }

    // Neck and head.
    p.setBrush(c.skin);
    p.drawRect(QRectF(35, 52, 10, 10));
    p.drawEllipse(QRectF(22, 20, 36, 38));

    // Hair on top: bangs swept to the side (girl), a short crop (boy).
    p.setBrush(c.hair);
    QPainterPath top;
    if (girl) {
        top.moveTo(21, 40);
        top.cubicTo(18, 16, 40, 10, 52, 17);
        top.cubicTo(60, 22, 61, 32, 59, 40);
        top.cubicTo(52, 30, 44, 28, 38, 24);
        top.cubicTo(34, 31, 27, 35, 21, 40);
    } else {
        top.moveTo(22, 37);
        top.cubicTo(19, 18, 34, 13, 42, 14);
        top.cubicTo(54, 15, 62, 22, 58, 37);
        top.cubicTo(56, 29, 50, 26, 44, 27);
        top.cubicTo(36, 28, 28, 27, 22, 37);
    }
    top.closeSubpath();
    p.drawPath(top);

    // A bow in the girl's hair.
    if (girl) {
        p.setBrush(c.accent);
        QPainterPath bow;
        bow.moveTo(52, 18);
        bow.lineTo(45, 13);
        bow.lineTo(46, 22);
        bow.closeSubpath();
        bow.moveTo(52, 18);
        bow.lineTo(59, 12);
        bow.lineTo(59, 22);
        bow.closeSubpath();
        p.drawPath(bow);
        p.drawEllipse(QPointF(52, 18), 2.2, 2.2);
    }

    // Eyes, cheeks, smile.
    p.setBrush(c.features);
    p.drawEllipse(QPointF(33.5, 41), 2.2, 2.6);
    p.drawEllipse(QPointF(46.5, 41), 2.2, 2.6);
    if (c.blush.alpha() > 0) {
        p.setBrush(c.blush);
        p.drawEllipse(QPointF(29, 47), 3.5, 2.2);
        p.drawEllipse(QPointF(51, 47), 3.5, 2.2);
    }
    QPen smile(c.features, 1.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(smile);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(35, 44, 10, 7), 200 * 16, 140 * 16);
    p.restore();

    // The ring around the disc.
    p.setPen(QPen(c.ring, c.ringWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
}

bool save(const QString &folder, const QString &name, const Palette &palette, bool girl)
{
    QImage image(int(kSize * kScale), int(kSize * kScale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    drawFace(p, palette, girl);
    p.end();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral("@2x.png");
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <resources/images>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    ok &= save(folder, QStringLiteral("face_girl_xuan"), chosen(), true);
    ok &= save(folder, QStringLiteral("face_girl_xuanno"), notChosen(), true);
    ok &= save(folder, QStringLiteral("face_boy_xuan"), chosen(), false);
    ok &= save(folder, QStringLiteral("face_boy_xuanno"), notChosen(), false);
    return ok ? 0 : 1;
}
