// Shows a picture in one of the phone's content modes; can flip through a
// list of pictures. Ignores touches unless interaction is enabled, like the
// phone's image view.
#pragma once

#include "Image.h"
#include "View.h"

class QTimer;

namespace ui {

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

class ImageView : public View
{
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QRectF &frame, QWidget *parent = nullptr);
    // Sized to the picture, at the origin.
    explicit ImageView(const Image &image, QWidget *parent = nullptr);
    ~ImageView() override;

    Image image() const { return m_image; }
    void setImage(const Image &image);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    // Flip-book animation: the pictures shown in turn over the duration
    // (seconds; 0 gives 30 pictures a second), repeated `repeatCount` times
    // (0: until stopped). The still image shows when not animating.
    QList<Image> animationImages() const { return m_animationImages; }
    void setAnimationImages(const QList<Image> &images);
    double animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(double seconds) { m_animationDuration = seconds; }
    int animationRepeatCount() const { return m_repeatCount; }
    void setAnimationRepeatCount(int count) { m_repeatCount = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

    // The picture's size.
    QSizeF sizeThatFits(const QSizeF &size) const override;

    // Where a picture of `imageSize` lands in `bounds` in the given mode.
    static QRectF imageRect(const QSizeF &imageSize, const QRectF &bounds, ContentMode mode);
    // The mode a picture is drawn in within `view`. A view clipped to a
    // circle (square, corners of half its side) holds a face: stretched to
    // fill, a portrait photo would be a squashed ellipse, so there
    // scale-to-fill fills from the middle instead.
    static ContentMode drawnMode(ContentMode mode, const View &view);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void nextFrame();
    const QImage &rendered(const Image &shown);

    Image m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    QList<Image> m_animationImages;
    double m_animationDuration = 0;
    int m_repeatCount = 0;
    QTimer *m_timer = nullptr;
    int m_frameIndex = 0;
    int m_framesShown = 0;
    // The picture as last drawn at this size, mode and shape: scaling a
    // picture on every paint is what makes scrolling lists slow.
    QImage m_rendered;
    qint64 m_renderedKey = 0;
    QSize m_renderedSize;
    int m_renderedMode = -1;
    qreal m_renderedRadius = -1;
};

} // namespace ui
