// Pictures and network checks of Function.
#include "app/util/Function.h"

#include "app/server/AppConfiguration.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Image.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <vector>

namespace {

// Draws the picture so it fills a new surface of `size` points at scale 1.
ui::Image redraw(const ui::Image &image, const QSizeF &size)
{
    // The size is rounded to whole pixels first, so a side below half a pixel becomes 0 and the
    // result is a null picture.
    const QSize pixels(qRound(size.width()), qRound(size.height()));
    if (image.isNull() || pixels.isEmpty())
        return ui::Image();
    QImage surface(pixels, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), image.qimage());
    // The painter must let go of the surface before it is handed on.
    painter.end();
    return ui::Image(surface, 1);
}

// One pass of a square box filter over 4-byte pixels, edges extended: the
// window sums are kept whole (rows first, then columns) and divided once, so
// the result is the exact mean of the box.
void boxPass(const uchar *in, uchar *out, int width, int height, qsizetype stride, int box)
{
    // The window runs from -r to r, which is 2r + 1 samples. That equals box only when box is odd,
    // as blurBoxSize guarantees; with an even one the division by area would be off.
    const int r = box / 2;
    const int area = box * box;
    std::vector<quint32> rowSums(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const uchar *row = in + y * stride;
        quint32 *sums = rowSums.data() + size_t(y) * size_t(width) * 4;
        for (int c = 0; c < 4; ++c) {
            quint32 sum = 0;
            // This is the window around x = 0. Positions left of the row repeat its first pixel:
            // with r = 1 the samples are columns 0, 0 and 1.
            for (int k = -r; k <= r; ++k)
                sum += row[qBound(0, k, width - 1) * 4 + c];
            for (int x = 0; x < width; ++x) {
                sums[x * 4 + c] = sum;
                // The window slides by one pixel, taking in x + r + 1 and dropping x - r, so the
                // cost per pixel does not grow with the box.
                sum += row[qMin(x + r + 1, width - 1) * 4 + c];
                sum -= row[qMax(x - r, 0) * 4 + c];
            }
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 4; ++c) {
            // The column windows reach above and below the picture, so rows are clamped here to
            // repeat the edge.
            auto at = [&](int y) {
                return rowSums[(size_t(qBound(0, y, height - 1)) * size_t(width) + size_t(x)) * 4 + size_t(c)];
            };
            quint64 sum = 0;
            for (int k = -r; k <= r; ++k)
                sum += at(k);
            for (int y = 0; y < height; ++y) {
                // Adding half the area rounds to the nearest value: for a 3 by 3 box and a sum of
                // 14, (14 + 4) / 9 gives 2.
                out[y * stride + x * 4 + c] = uchar((sum + quint64(area / 2)) / quint64(area));
                sum += at(y + r + 1);
                sum -= at(y - r);
            }
        }
    }
}

} // namespace

ui::Image Function::createImageWithColor(const QColor &color, const QSizeF &size)
{
    const QSize pixels(qRound(size.width()), qRound(size.height()));
    if (pixels.isEmpty())
        return ui::Image();
    QImage surface(pixels, QImage::Format_ARGB32_Premultiplied);
    surface.fill(color);
    return ui::Image(surface, 1);
}

// Pictures are only ever shrunk, with their proportions kept: 800 by 600 with a maximum of 400
// becomes 400 by 300. A narrower one is still redrawn at its own size, at scale 1.
ui::Image Function::imageHandleMaxWidth(const ui::Image &image, float maxWidth)
{
    const float width = float(image.size().width()), height = float(image.size().height());
    QSizeF size(width, height);
    if (width > maxWidth)
        size = QSizeF(maxWidth, maxWidth * height / width);
    return redraw(image, size);
}

// The longer side decides, and a square falls under the height case: 600 by 800 with a maximum of
// 400 becomes 300 by 400.
ui::Image Function::imageHandleMaxLength(const ui::Image &image, float maxLength)
{
    const float width = float(image.size().width()), height = float(image.size().height());
    QSizeF size(width, height);
    if (width > height && width > maxLength)
        size = QSizeF(maxLength, maxLength * height / width);
    else if (height >= width && height > maxLength)
        size = QSizeF(maxLength * width / height, maxLength);
    return redraw(image, size);
}

int Function::blurBoxSize(float amount)
{
    if (amount < 0 || amount > 1)
        amount = 0.5f;
    // Setting the lowest bit makes the box odd, as boxPass needs: 0.5 gives 20 and then 21, 1
    // gives 41, and 0 gives 1, which leaves the pixels unblurred.
    return int(amount * 40) | 1;
}

ui::Image Function::blurImage(float amount, const ui::Image &image)
{
    if (image.isNull())
        return ui::Image();
    const int box = blurBoxSize(amount);
    QImage input = image.qimage().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int width = input.width(), height = input.height();
    const qsizetype stride = input.bytesPerLine();
    QImage first(width, height, QImage::Format_RGBA8888_Premultiplied);
    QImage second(width, height, QImage::Format_RGBA8888_Premultiplied);
    // The three passes share one stride, so all buffers must have the same row length; a failed
    // allocation also ends here.
    if (first.isNull() || second.isNull() || first.bytesPerLine() != stride || second.bytesPerLine() != stride) {
        qDebug() << "No pixelbuffer";
        return ui::Image();
    }
    // Three box passes in a row come close to a Gaussian blur. The data goes from input to second,
    // back to input, then to first, so two work buffers are enough.
    boxPass(input.constBits(), second.bits(), width, height, stride, box);
    boxPass(second.constBits(), input.bits(), width, height, stride, box);
    boxPass(input.constBits(), first.bits(), width, height, stride, box);
    // Read back as RGB with the fourth byte skipped: the result is opaque.
    QImage result(first.constBits(), width, height, stride, QImage::Format_RGBX8888);
    // result only borrows the memory of first. The conversion makes a copy with its own pixels,
    // which must happen before first goes out of scope.
    return ui::Image(result.convertToFormat(QImage::Format_RGB32), 1);
}

ui::Image Function::createRoundedRectImage(const ui::Image &image, const QSizeF &size, int radius)
{
    // Fractions are cut off here, not rounded as in redraw.
    const int w = int(size.width()), h = int(size.height());
    if (w <= 0 || h <= 0)
        return ui::Image();
    QImage surface(w, h, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    if (radius == 0)
        clip.addRect(0, 0, w, h);
    else
        clip.addRoundedRect(0, 0, w, h, radius, radius);
    // The clip affects only later drawing, so it has to be set before the picture is painted. The
    // corners outside it stay transparent.
    painter.setClipPath(clip);
    if (!image.isNull())
        painter.drawImage(QRectF(0, 0, w, h), image.qimage());
    painter.end();
    return ui::Image(surface, 1);
}

// ---- Network checks -----------------------------------------------------------

bool Function::IsEnableWIFI()
{
    return net::Reachability::isLocalWiFiReachable();
}

// Every status except NotReachable counts, whatever the kind of connection.
bool Function::IsEnable3G()
{
    return net::Reachability::status() != net::Reachability::NotReachable;
}

// Unlike the two checks above, this one asks about the API's own host. The result is 1 for Wi-Fi,
// 2 for mobile data and 0 for anything else.
int Function::checkNetwork()
{
    switch (net::Reachability::statusForHost(reachabilityHost())) {
    case net::Reachability::ReachableViaWiFi:
        return 1;
    case net::Reachability::ReachableViaWWAN:
        return 2;
    default:
        return 0;
    }
}

QString Function::reachabilityHost()
{
    return AppConfiguration::apiBase().host();
}
