/*
 * Paints a still picture, or the current one of a timed series, over the background and under the
 * border. The paint event chooses the picture and takes it from one kept bitmap, already scaled,
 * placed by the content mode and cut to the rounded corners. That bitmap is drawn anew when the
 * picture's key, the size in pixels, the mode or the radius differs from last time. A timer moves
 * the series on, and once it stops the still picture shows again.
 */
#include "ImageView.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace ui {

ImageView::ImageView(QWidget *parent) : View(parent)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const QRectF &frame, QWidget *parent) : ImageView(parent)
{
    setFrame(frame);
}

ImageView::ImageView(const Image &image, QWidget *parent) : ImageView(parent)
{
    m_image = image;
    setFrame(QRectF(QPointF(0, 0), image.size()));
}

ImageView::~ImageView() = default;

void ImageView::setImage(const Image &image)
{
    // The frame keeps its size, and a running series goes on: the new picture shows once it stops.
    m_image = image;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::setAnimationImages(const QList<Image> &images)
{
    // A running timer keeps the interval startAnimating() worked out from the earlier list, and
    // the frame index stays where it was.
    m_animationImages = images;
    if (images.isEmpty())
        stopAnimating();
}

void ImageView::startAnimating()
{
    if (m_animationImages.isEmpty())
        return;
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &ImageView::nextFrame);
    }
    // The duration is for one pass: 2 seconds over 4 pictures give 500 ms each, and no duration
    // gives 33 ms. At least 1 ms is kept below, as a zero interval would fire at every turn of the
    // event loop.
    const double perFrame = m_animationDuration > 0 ? m_animationDuration / m_animationImages.size() : 1.0 / 30;
    m_frameIndex = 0;
    // The first picture is on show before any tick, so it is counted here.
    m_framesShown = 1;
    m_timer->start(std::max(1, int(std::lround(perFrame * 1000))));
    update();
}

void ImageView::stopAnimating()
{
    if (m_timer)
        m_timer->stop();
    update();
}

bool ImageView::isAnimating() const
{
    return m_timer && m_timer->isActive();
}

void ImageView::nextFrame()
{
    if (m_animationImages.isEmpty()) {
        stopAnimating();
        return;
    }
    // With 3 pictures and 2 repeats the sixth is reached at the fifth tick; the sixth tick stops,
    // so the last picture has its full time too.
    if (m_repeatCount > 0 && m_framesShown >= m_repeatCount * m_animationImages.size()) {
        stopAnimating();
        return;
    }
    m_frameIndex = (m_frameIndex + 1) % int(m_animationImages.size());
    ++m_framesShown;
    update();
}

QSizeF ImageView::sizeThatFits(const QSizeF &) const
{
    return m_image.size();
}

QRectF ImageView::imageRect(const QSizeF &imageSize, const QRectF &bounds, ContentMode mode)
{
    // An empty picture has no place, and the scales below would divide by its zero side.
    if (imageSize.isEmpty())
        return QRectF();
    const qreal w = imageSize.width();
    const qreal h = imageSize.height();
    switch (mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const qreal sx = bounds.width() / w;
        const qreal sy = bounds.height() / h;
        // A 100 x 50 picture in 100 x 100 has scales 1 and 2. Fit takes 1: 100 x 50, starting 25
        // down. Fill takes 2: 200 x 100, starting at -50, with 50 over on each side.
        const qreal s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        QRectF r(0, 0, w * s, h * s);
        r.moveCenter(bounds.center());
        return r;
    }
    default:
        break;
    }
    // The other modes keep the picture's own size. It starts in the centre; the first switch then
    // moves it up or down, the second sideways. A corner mode is in both, while Top is in the
    // first alone and stays centred across.
    QRectF r(0, 0, w, h);
    r.moveCenter(bounds.center());
    switch (mode) {
    case ContentMode::Top:
    case ContentMode::TopLeft:
    case ContentMode::TopRight:
        r.moveTop(bounds.top());
        break;
    case ContentMode::Bottom:
    case ContentMode::BottomLeft:
    case ContentMode::BottomRight:
        r.moveBottom(bounds.bottom());
        break;
    default:
        break;
    }
    switch (mode) {
    case ContentMode::Left:
    case ContentMode::TopLeft:
    case ContentMode::BottomLeft:
        r.moveLeft(bounds.left());
        break;
    case ContentMode::Right:
    case ContentMode::TopRight:
    case ContentMode::BottomRight:
        r.moveRight(bounds.right());
        break;
    default:
        break;
    }
    return r;
}

ContentMode ImageView::drawnMode(ContentMode mode, const View &view)
{
    const qreal side = view.width();
    // A square with corners of half its side; a capsule button (a wide view
    // with round ends) is no face and keeps its stretched picture. Half a
    // point of slack: a radius of side / 2 computed in floating point.
    const bool circle = view.clipsToBounds() && side > 0 && std::abs(side - view.height()) <= 0.5
                        && 2 * view.cornerRadius() >= side - 0.5;
    return mode == ContentMode::ScaleToFill && circle ? ContentMode::ScaleAspectFill : mode;
}

const QImage &ImageView::rendered(const Image &shown)
{
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // A view that does not clip leaves the picture's corners square, whatever its radius.
    const qreal radius = clipsToBounds() ? cornerRadius() : 0;
    // A resizable copy shares its pixels, and so its cacheKey(), with the plain picture: the extra
    // bit keeps the two apart.
    const qint64 key = shown.qimage().cacheKey() ^ (qint64(shown.isResizable()) << 62);
    if (key == m_renderedKey && pixels == m_renderedSize && int(m_contentMode) == m_renderedMode
        && radius == m_renderedRadius && !m_rendered.isNull())
        return m_rendered;
    m_renderedKey = key;
    m_renderedSize = pixels;
    m_renderedMode = int(m_contentMode);
    m_renderedRadius = radius;
    m_rendered = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so the drawing below is in points: 50 points at a ratio of 3 cover 150
    // pixels.
    m_rendered.setDevicePixelRatio(dpr);
    m_rendered.fill(Qt::transparent);
    QPainter painter(&m_rendered);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    // A resizable picture fills the view whatever the mode, its caps taking care of the shape.
    const QRectF target
        = shown.isResizable() ? bounds : imageRect(shown.size(), bounds, drawnMode(m_contentMode, *this));
    shown.drawInRect(painter, target);
    if (radius > 0) {
        // Keep what the rounded shape covers, with antialiased edges (a
        // clip path would not be).
        QPainterPath inside;
        inside.addRoundedRect(bounds, radius, radius);
        // Each pixel drawn so far is multiplied by the mask's alpha. The mask covers the whole
        // bitmap, so the corners, transparent in it, are wiped; filling the path directly would
        // leave them untouched.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
        mask.setDevicePixelRatio(dpr);
        mask.fill(Qt::transparent);
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing, true);
        maskPainter.fillPath(inside, Qt::black);
        maskPainter.end();
        painter.drawImage(QPointF(0, 0), mask);
    }
    painter.end();
    return m_rendered;
}

void ImageView::paintEvent(QPaintEvent *)
{
    // The index wraps here as well, as the list may have become shorter since the last tick.
    const Image &shown = isAnimating() && !m_animationImages.isEmpty()
                             ? m_animationImages.at(m_frameIndex % m_animationImages.size())
                             : m_image;
    if (!hasBackgroundOrBorder() && shown.isNull())
        return;
    QPainter painter(this);
    if (backgroundColor().alpha() > 0) {
        if (cornerRadius() > 0) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.fillPath(clipPath(), backgroundColor());
            painter.restore();
        } else {
            painter.fillRect(rect(), backgroundColor());
        }
    }
    // The bitmap has the view's size and pixel ratio, so it is copied without being scaled again.
    if (!shown.isNull())
        painter.drawImage(QPointF(0, 0), rendered(shown));
    // Last, so that the picture does not cover the border.
    paintBorder(painter);
}

} // namespace ui
