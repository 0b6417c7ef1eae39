// The zoomable full-screen view of one photo. It starts at the thumbnail's
// rectangle; its screen moves it to the rectangle where the whole photo fits
// (setAnimationRect, inside the opening animation), the user can zoom up to
// the factor at which the photo fills the viewer, and a tap is reported so
// the screen can shrink it back (rechangeInitRdct) and close it.
#pragma once

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>
#include <QSizeF>

class ImgScrollView;
class QUrl;

namespace ui {
class Image;
class ImageView;
} // namespace ui

class ImgScrollViewDelegate
{
public:
    virtual ~ImgScrollViewDelegate() = default;
    virtual void tapImageViewTappedWithObject(ImgScrollView *) { }
};

class ImgScrollView : public ui::ScrollView,
                      public ui::ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit ImgScrollView(QWidget *parent = nullptr);
    explicit ImgScrollView(const QRectF &frame, QWidget *parent = nullptr);
    ~ImgScrollView() override;

    // The photo: the only subview, and the view that zooms.
    ui::ImageView *imgView() const { return m_imgView; }

    // Weak: a QObject delegate is forgotten when it is destroyed.
    ImgScrollViewDelegate *i_delegate() const;
    void setI_delegate(ImgScrollViewDelegate *delegate);

    // Where the photo started (the thumbnail, in the viewer's coordinates).
    QRectF initRect() const { return m_initRect; }
    // Where the whole photo fits the viewer.
    QRectF scaleOriginRect() const { return m_scaleOriginRect; }
    // The size the fitting used (the photo's, or its placeholder's).
    QSizeF imgSize() const { return m_imgSize; }

    // Puts the photo at the rectangle and keeps it as initRect.
    void setContentWithFrame(const QRectF &rect);
    // Shows and fits the picture; a null picture does nothing.
    void setImage(const ui::Image &image);
    // Loads the address through the image cache, showing the placeholder
    // meanwhile, and fits by the placeholder's size; needs both.
    void setImageWithURLPlaceholderImage(const QUrl &url, const ui::Image &placeholder);
    void setImageWithURLPlaceholderImage(const QString &url, const ui::Image &placeholder);
    // The photo to scaleOriginRect (inside the screen's opening animation).
    void setAnimationRect();
    // Zoom 1 and the photo back at initRect (inside the closing animation).
    void rechangeInitRdct();

    QWidget *viewForZoomingInScrollView(ui::ScrollView *) override;
    void scrollViewDidZoom(ui::ScrollView *) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void init();
    void fit();

    ui::ImageView *m_imgView = nullptr;
    ui::DelegatePointer<ImgScrollViewDelegate> m_delegate;
    QRectF m_initRect;
    QRectF m_scaleOriginRect;
    QSizeF m_imgSize;
    bool m_pressed = false;
};
