// What the picture generators share: a canvas in points at the current
// scale, icon-font glyphs and centred text drawn in points, saving under the
// image's resource name, and the common main(). Header-only, because each
// generator is built by hand as a single file (see its header comment).
#pragma once

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <cstdio>
#include <functional>

namespace pictures {

inline const char *kIconFont = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// Pixels per point of what is drawn next; resources are @2x unless a
// generator switches to 1 for a picture that should stay small.
inline qreal kScale = 2;

inline QRawFont &iconFont()
{
    static QRawFont font;
    return font;
}

inline QImage canvas(qreal width, qreal height, const QColor &fill = Qt::transparent)
{
    // Opaque pictures are kept without alpha, so they load ready to blit.
    const QImage::Format format = fill.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    QImage image(int(width * kScale), int(height * kScale), format);
    image.fill(fill);
    return image;
}

// The glyph at `size` points, its em square centred on `center` (points).
inline void drawGlyph(QPainter &painter, char16_t codepoint, qreal size, const QPointF &center, const QColor &color)
{
    QRawFont font = iconFont();
    font.setPixelSize(size * kScale);
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(codepoint)));
    if (glyphs.isEmpty() || glyphs.first() == 0) {
        std::fprintf(stderr, "no glyph U+%04X\n", unsigned(codepoint));
        return;
    }
    QPainterPath path = font.pathForGlyph(glyphs.first());
    // The icon font draws each icon in an em square sitting on the baseline.
    const qreal em = size * kScale;
    path.translate(center.x() * kScale - em / 2, center.y() * kScale + em / 2 - font.descent());
    painter.fillPath(path, color);
}

// A canvas of w x h points with one glyph centred on it.
inline QImage glyphImage(qreal w, qreal h, char16_t codepoint, qreal size, const QColor &color)
{
    QImage image = canvas(w, h);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawGlyph(painter, codepoint, size, QPointF(w / 2, h / 2), color);
    return image;
}

// Text in the rectangle (points), centred unless other flags are given.
inline void drawText(QPainter &painter, const QString &text, const QRectF &rect, qreal size, const QColor &color,
                     QFont::Weight weight, qreal letterSpacing = 0, int flags = Qt::AlignCenter)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(int(size * kScale));
    font.setWeight(weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * kScale);
    painter.setFont(font);
    painter.setPen(color);
    const QRectF r(rect.x() * kScale, rect.y() * kScale, rect.width() * kScale, rect.height() * kScale);
    painter.drawText(r, flags, text);
}

inline bool save(const QImage &image, const QString &folder, const QString &name)
{
    const QString path
        = folder + QLatin1Char('/') + name + (kScale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The generators' main: checks the one argument (the resources/images
// folder), opens the icon font, then lets `draw` save its pictures.
inline int run(int argc, char **argv, const std::function<bool(const QString &folder)> &draw)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources/images folder>\n", argv[0]);
        return 2;
    }
    iconFont() = QRawFont(QString::fromLatin1(kIconFont), 24);
    if (!iconFont().isValid()) {
        std::fprintf(stderr, "cannot read %s\n", kIconFont);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    return draw(folder) ? 0 : 1;
}

} // namespace pictures
