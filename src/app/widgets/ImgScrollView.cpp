/*
 * Shows one photo in a scroll view that acts as its own zoom delegate. Setting a picture or an
 * address records the picture's size and computes from it the fitted rectangle and the largest
 * zoom, but does not move the photo. The screen moves it by calling setAnimationRect and
 * rechangeInitRdct, so the start rectangle and the picture have to be set before those. Presses
 * and releases are turned into a single tap report to a separate delegate.
 */
#include "app/widgets/ImgScrollView.h"

#include "app/widgets/WebImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <QMouseEvent>
#include <QUrl>

ImgScrollView::ImgScrollView(QWidget *parent) : ui::ScrollView(parent)
{
    init();
}

ImgScrollView::ImgScrollView(const QRectF &frame, QWidget *parent) : ui::ScrollView(frame, parent)
{
    init();
}

ImgScrollView::~ImgScrollView() = default;

void ImgScrollView::init()
{
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBouncesZoom(true);
    setBackgroundColor(Qt::transparent);
    setMinimumZoomScale(1);
    // The scroll view's delegate slot is taken by the view itself, for viewForZoomingInScrollView
    // and scrollViewDidZoom; replacing it would cut both off. Outside listeners use i_delegate.
    setDelegate(this);
    m_imgView = new ui::ImageView;
    m_imgView->setClipsToBounds(true);
    // Filling crops the photo inside a start rectangle of other proportions; at the fitted
    // rectangle, which has the photo's proportions, nothing is cut.
    m_imgView->setContentMode(ui::ContentMode::ScaleAspectFill);
    addSubview(m_imgView);
}

ImgScrollViewDelegate *ImgScrollView::i_delegate() const
{
    return m_delegate.get();
}

void ImgScrollView::setI_delegate(ImgScrollViewDelegate *delegate)
{
    m_delegate.set(delegate);
}

void ImgScrollView::setContentWithFrame(const QRectF &rect)
{
    m_imgView->setFrame(rect);
    m_initRect = rect;
}

void ImgScrollView::setImage(const ui::Image &image)
{
    if (image.isNull())
        return;
    m_imgView->setImage(image);
    m_imgSize = image.size();
    fit();
}

void ImgScrollView::setImageWithURLPlaceholderImage(const QUrl &url, const ui::Image &placeholder)
{
    if (url.isEmpty() || placeholder.isNull())
        return;
    // Decoded as large as its zoom shows it.
    WebImage::setZoomableImageWithURL(m_imgView, url, placeholder);
    // The fitting is not repeated here when the loaded photo arrives, so the placeholder's
    // proportions decide the rectangle.
    m_imgSize = placeholder.size();
    fit();
}

void ImgScrollView::setImageWithURLPlaceholderImage(const QString &url, const ui::Image &placeholder)
{
    if (url.isEmpty())
        return;
    setImageWithURLPlaceholderImage(QUrl(url), placeholder);
}

void ImgScrollView::fit()
{
    // Single precision, as the fitting has always been computed.
    const float W = float(bounds().width());
    const float H = float(bounds().height());
    const float w = float(m_imgSize.width());
    const float h = float(m_imgSize.height());
    // Without a real size on both sides the divisions below have no meaning; the earlier rectangle
    // and zoom limit stay.
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return;
    // In a 320 by 480 viewer, a 100 by 300 photo has ratios 3.2 and 1.6: it becomes 160 wide at x
    // 80, with zoom up to 2. A 600 by 300 photo takes the other branch: 160 high at y 160, zoom up
    // to 3.
    if (W / w > H / h) {
        // Relatively taller than the viewer: full height, centred across.
        const float f = (H / h) * w;
        setMaximumZoomScale(W / f);
        m_scaleOriginRect = QRectF(W / 2 - f / 2, 0, f, H);
    } else {
        const float f = (W / w) * h;
        setMaximumZoomScale(H / f);
        m_scaleOriginRect = QRectF(0, H / 2 - f / 2, W, f);
    }
}

void ImgScrollView::setAnimationRect()
{
    m_imgView->setFrame(m_scaleOriginRect);
}

void ImgScrollView::rechangeInitRdct()
{
    // The zoom goes first, since it acts on the photo's view and a re-centring it causes would
    // displace a frame set before it.
    setZoomScale(1);
    m_imgView->setFrame(m_initRect);
}

QWidget *ImgScrollView::viewForZoomingInScrollView(ui::ScrollView *)
{
    return m_imgView;
}

void ImgScrollView::scrollViewDidZoom(ui::ScrollView *)
{
    // Keeps the photo centred while it is smaller than the viewer.
    const QSizeF photo = m_imgView->frame().size();
    // Each axis is decided alone. In a viewer 320 wide, a photo 160 wide is centred at 160; one
    // zoomed to 640, with content as wide, is centred at 320, so its left edge stays at 0.
    const qreal X = bounds().width() >= photo.width() ? bounds().width() : contentSize().width();
    const qreal Y = bounds().height() >= photo.height() ? bounds().height() : contentSize().height();
    m_imgView->setCenter(QPointF(X / 2, Y / 2));
}

void ImgScrollView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void ImgScrollView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    // Cleared before the position is checked, so a drag's release also uses up its press.
    m_pressed = false;
    event->accept();
    // A drag (of this view or a pager around it) ends with a release far
    // outside: that is no tap.
    if (!rect().contains(event->position().toPoint()))
        return;
    // Kept as the last step because the delegate may close the screen and this view with it.
    if (ImgScrollViewDelegate *delegate = i_delegate())
        delegate->tapImageViewTappedWithObject(this);
}
