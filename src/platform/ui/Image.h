// A picture: a QImage with its scale (pixels per point), so its size is in
// points. Named pictures come from the app's resources; a name with no
// picture gives a visible placeholder (never a null that could crash a
// caller). A resizable image keeps its caps and stretches its middle, for
// bubbles and buttons.
#pragma once

#include "View.h" // EdgeInsets

#include <QImage>
#include <QSizeF>
#include <QString>

class QPainter;

namespace ui {

class Image
{
public:
    Image() = default;
    explicit Image(const QImage &image, qreal scale = 1);

    // ":/images/<name>.png" (or its @2x/@3x variant, or .jpg); a name may
    // carry its extension. A missing picture gives the placeholder and a
    // debug line. An empty name gives a null image.
    static Image named(const QString &name);
    static Image imageWithContentsOfFile(const QString &path);
    // Bytes from outside, decoded here and now through PictureDecoder, no
    // wider than kMostDataWidth pixels and shrunk to kMostDataPixels; a
    // picture past the decoder's bounds gives a null image. It takes a
    // photo's time: the app's screens decode downloads through PictureWorker,
    // away from the screen's thread.
    static Image imageWithData(const QByteArray &data, qreal scale = 1);
    // Wider than any screen shows a picture, a zoomed photo included.
    static constexpr int kMostDataWidth = 2048;
    static constexpr qint64 kMostDataPixels = 4'000'000;
    // A grey box with a cross, of the given size in points.
    static Image placeholder(const QSizeF &size = QSizeF(30, 30));
    // Forgets the pictures loaded by name (tests that add resources).
    static void clearNamedCache();

    bool isNull() const { return m_image.isNull(); }
    bool isPlaceholder() const { return m_placeholder; }
    QString name() const { return m_name; }

    QSizeF size() const;
    qreal scale() const { return m_scale; }
    const QImage &qimage() const { return m_image; }

    // The same picture drawn with fixed caps and a stretched middle.
    Image resizableImageWithCapInsets(const EdgeInsets &insets) const;
    // The older form: the right cap is width - left - 1, the bottom cap
    // height - top - 1 (a one-point stretchable middle).
    Image stretchableImageWithLeftCapWidthTopCapHeight(qreal leftCapWidth, qreal topCapHeight) const;
    bool isResizable() const { return m_resizable; }
    EdgeInsets capInsets() const { return m_capInsets; }

    // Draws the picture into `rect` (stretched; resizable images keep their caps).
    void drawInRect(QPainter &painter, const QRectF &rect) const;

    // Same pixels and scale (a shared copy of one loaded picture).
    bool operator==(const Image &other) const;
    bool operator!=(const Image &other) const { return !(*this == other); }

private:
    QImage m_image;
    qreal m_scale = 1;
    bool m_placeholder = false;
    bool m_resizable = false;
    EdgeInsets m_capInsets;
    QString m_name;
};

} // namespace ui
