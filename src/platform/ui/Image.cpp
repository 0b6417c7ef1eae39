/*
 * Loads pictures from resources, files or bytes and draws them at a size in points, which is
 * pixels divided by scale. A name is looked for in a cache first, then tried as a series of
 * resource paths, the best fit for the screen's scale in front. What comes out, a placeholder
 * included, stays under that name until the cache is cleared. The resizable forms are copies
 * sharing the same pixels, and their caps make drawInRect() cut the picture into a grid of nine
 * parts.
 */
#include "Image.h"

#include "LaunchScreen.h"
#include "PictureDecoder.h"
#include "platform/sys/Device.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <atomic>
#include <cmath>

namespace ui {

namespace {

// Keyed by the name exactly as asked for: "a" and "a.png" have an entry each.
QHash<QString, Image> &namedCache()
{
    static QHash<QString, Image> cache;
    return cache;
}

bool isPng(const QString &path)
{
    return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

// A PNG goes straight to the PNG library, as downloads do: no image plugin
// is looked for.
Image load(const QString &path, qreal scale)
{
    const QImage image = isPng(path) ? PictureDecoder::decodeFile(path) : QImageReader(path).read();
    if (image.isNull())
        return Image();
    return Image(image, scale);
}

// The picture `name` from the resources: the variant of the screen's scale
// first, then the others.
Image resolveNamed(const QString &name)
{
    QString base = name;
    QString extension;
    // The extension is kept as it was written, so "a.PNG" is looked for with ".PNG".
    for (const char *ext : {".png", ".jpg", ".jpeg"}) {
        if (base.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            extension = base.right(int(qstrlen(ext)));
            base.chop(int(qstrlen(ext)));
            break;
        }
    }
    for (const char *suffix : {"@3x", "@2x"}) {
        if (base.endsWith(QLatin1String(suffix))) {
            base.chop(3);
            break;
        }
    }
    const QString folder = base.startsWith(QLatin1String(":/")) ? QString() : QStringLiteral(":/images/");
    const QStringList extensions
        = extension.isEmpty() ? QStringList{QStringLiteral(".png"), QStringLiteral(".jpg")} : QStringList{extension};
    const qreal deviceScale = sys::Device::scale();
    // A larger picture shrunk comes before a smaller one enlarged: at scale 2 the order is 2, 3,
    // 1.
    const QList<int> scales = deviceScale >= 3   ? QList<int>{3, 2, 1}
                              : deviceScale >= 2 ? QList<int>{2, 3, 1}
                                                 : QList<int>{1, 2, 3};
    for (int scale : scales) {
        for (const QString &ext : extensions) {
            const QString path = folder + base + (scale > 1 ? QStringLiteral("@%1x").arg(scale) : QString()) + ext;
            if (!QFile::exists(path))
                continue;
            // The launch screen on display has read it already.
            if (const QImage held = LaunchScreen::heldPicture(path); !held.isNull())
                return Image(held, scale);
            Image image = load(path, scale);
            // A file that is there but cannot be decoded does not end the search: the next
            // candidate is tried.
            if (!image.isNull())
                return image;
        }
    }
    return Image();
}

} // namespace

// size() divides by the scale, so zero or less becomes 1.
Image::Image(const QImage &image, qreal scale) : m_image(image), m_scale(scale > 0 ? scale : 1) { }

Image Image::named(const QString &name)
{
    if (name.isEmpty())
        return Image();
    auto &cache = namedCache();
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return it.value();
    Image image = resolveNamed(name);
    if (image.isNull()) {
        qDebug().noquote() << "ui::Image: no picture named" << name << "- showing a placeholder";
        // The placeholder is cached like a found picture: the debug line comes once a name, and a
        // resource added later is seen only after clearNamedCache().
        image = placeholder();
    }
    image.m_name = name;
    cache.insert(name, image);
    return image;
}

Image Image::imageWithContentsOfFile(const QString &path)
{
    qreal scale = 1;
    if (path.contains(QLatin1String("@2x.")))
        scale = 2;
    else if (path.contains(QLatin1String("@3x.")))
        scale = 3;
    return load(path, scale);
}

Image Image::imageWithData(const QByteArray &data, qreal scale)
{
    static const std::atomic<bool> never{false};
    PictureDecoder::Result decoded
        = PictureDecoder::decode(data, PictureDecoder::Fit{QSize(kMostDataWidth, 0), kMostDataPixels}, never);
    if (decoded.outcome != PictureDecoder::Outcome::Decoded)
        return Image();
    return Image(std::move(decoded.image), scale);
}

Image Image::placeholder(const QSizeF &size)
{
    const qreal scale = std::max<qreal>(1, sys::Device::scale());
    // Rounded up and at least one pixel each way, so an empty size still gives an image to paint
    // on. 30 points at scale 3 make 90 pixels.
    QImage image(
        QSize(std::max(1, int(std::ceil(size.width() * scale))), std::max(1, int(std::ceil(size.height() * scale)))),
        QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xcc, 0xcc, 0xcc));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0x88, 0x88, 0x88), scale));
    // Half the pen's width inside the edge, or the outer half of the line would fall off the
    // image.
    const QRectF r = QRectF(image.rect()).adjusted(scale / 2, scale / 2, -scale / 2, -scale / 2);
    painter.drawRect(r);
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomLeft());
    painter.end();
    Image result(image, scale);
    result.m_placeholder = true;
    return result;
}

void Image::clearNamedCache()
{
    namedCache().clear();
}

QSizeF Image::size() const
{
    if (m_image.isNull())
        return QSizeF(0, 0);
    return QSizeF(m_image.width() / m_scale, m_image.height() / m_scale);
}

Image Image::resizableImageWithCapInsets(const EdgeInsets &insets) const
{
    Image copy = *this;
    // Zero insets make the copy a plain picture again, stretched as a whole.
    copy.m_resizable = !insets.isZero();
    copy.m_capInsets = insets;
    return copy;
}

Image Image::stretchableImageWithLeftCapWidthTopCapHeight(qreal leftCapWidth, qreal topCapHeight) const
{
    const QSizeF s = size();
    EdgeInsets insets;
    // A picture 21 points wide with a left cap of 10 gets a right cap of 21 - 10 - 1 = 10. A left
    // cap as wide as the picture leaves the right one at 0. Without a left cap both stay 0 and the
    // whole width stretches.
    if (leftCapWidth > 0) {
        insets.left = leftCapWidth;
        insets.right = std::max<qreal>(0, s.width() - leftCapWidth - 1);
    }
    if (topCapHeight > 0) {
        insets.top = topCapHeight;
        insets.bottom = std::max<qreal>(0, s.height() - topCapHeight - 1);
    }
    return resizableImageWithCapInsets(insets);
}

void Image::drawInRect(QPainter &painter, const QRectF &rect) const
{
    if (m_image.isNull() || rect.isEmpty())
        return;
    // The painter is the caller's: its hint is put back on both ways out below.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!m_resizable) {
        painter.drawImage(rect, m_image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        return;
    }
    // Caps keep their size (shrunk in proportion when the target is smaller
    // than both caps); the middle stretches.
    EdgeInsets t = m_capInsets;
    // Caps of 10 and 10 in a width of 15 give f = 0.75: each becomes 7.5 and no middle is left.
    if (t.left + t.right > rect.width() && t.left + t.right > 0) {
        const qreal f = rect.width() / (t.left + t.right);
        t.left *= f;
        t.right *= f;
    }
    if (t.top + t.bottom > rect.height() && t.top + t.bottom > 0) {
        const qreal f = rect.height() / (t.top + t.bottom);
        t.top *= f;
        t.bottom *= f;
    }
    const qreal s = m_scale;
    const qreal sw = m_image.width();
    const qreal sh = m_image.height();
    // Four edges make three bands each way. Source edges are in pixels and come from the full
    // caps, not the shrunk `t`, so a shrunk cap still shows all of its part. 42 pixels at scale 2
    // with caps of 10 points give 0, 20, 22, 42.
    const qreal sx[4] = {0, m_capInsets.left * s, sw - m_capInsets.right * s, sw};
    const qreal sy[4] = {0, m_capInsets.top * s, sh - m_capInsets.bottom * s, sh};
    const qreal dx[4] = {rect.left(), rect.left() + t.left, rect.right() - t.right, rect.right()};
    const qreal dy[4] = {rect.top(), rect.top() + t.top, rect.bottom() - t.bottom, rect.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF source(QPointF(sx[col], sy[row]), QPointF(sx[col + 1], sy[row + 1]));
            const QRectF target(QPointF(dx[col], dy[row]), QPointF(dx[col + 1], dy[row + 1]));
            // A cap of zero or a middle squeezed out has nothing to draw, and QPainter would take
            // an empty source as the rest of the picture.
            if (source.width() <= 0 || source.height() <= 0 || target.width() <= 0 || target.height() <= 0)
                continue;
            painter.drawImage(target, m_image, source);
        }
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

bool Image::operator==(const Image &other) const
{
    // cacheKey() tells whether the pixel data is shared and compares no pixels: one file loaded
    // twice gives two unequal images. Name and placeholder mark do not count.
    return m_image.cacheKey() == other.m_image.cacheKey() && m_scale == other.m_scale
           && m_resizable == other.m_resizable && m_capInsets == other.m_capInsets;
}

} // namespace ui
