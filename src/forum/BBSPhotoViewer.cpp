/*
 * Builds a black pager inside a host widget, one page per photo, and takes it down again. open()
 * calls close() first, so a second tap replaces the panel instead of stacking another. The panel
 * is a child of the host, and the guarded pointers turn null if the host goes first.
 */
#include "forum/BBSPhotoViewer.h"

#include "forum/BBSRowKit.h"

#include "platform/ui/Image.h"

void BBSPhotoViewer::open(QWidget *host, TapImageView *thumb, const QList<QuanziImage> &images, QWidget *cell,
                          ImgScrollViewDelegate *delegate)
{
    if (!host || !thumb || images.isEmpty())
        return;
    close();
    const QSizeF size = host->size();
    m_panel = new ui::View(QRectF(QPointF(), size), host);
    m_panel->setBackgroundColor(Qt::black);
    m_pager = new ui::ScrollView(QRectF(QPointF(), size), m_panel);
    m_pager->setPagingEnabled(true);
    // Pages lie side by side: three photos on a 375-wide host give a 1125-wide content, with photo
    // 2 starting at 750.
    m_pager->setContentSize(QSizeF(size.width() * images.size(), size.height()));
    // The tag holds the photo's index above the base; an index out of range is clamped to the
    // first or last photo.
    m_currentIndex = qBound(0, thumb->tag() - bbsrow::kThumbnailTagBase, int(images.size()) - 1);
    m_pager->setContentOffset(QPointF(size.width() * m_currentIndex, 0));
    for (int i = 0; i < images.size(); ++i) {
        // Each photo grows from its own thumbnail's place on screen.
        auto *own = qobject_cast<TapImageView *>(ui::View::viewWithTag(cell, bbsrow::kThumbnailTagBase + i));
        // A photo without a thumbnail in the cell starts from an empty rectangle and has no
        // placeholder.
        const QRectF start = own ? own->convertRectToView(own->bounds(), host) : QRectF();
        auto *photo = new ImgScrollView(QRectF(QPointF(size.width() * i, 0), size), m_pager);
        photo->setContentWithFrame(start);
        photo->setImage(ui::Image());
        photo->setImageWithURLPlaceholderImage(images.at(i).bigImage(), own ? own->image() : ui::Image());
        photo->setI_delegate(delegate);
        photo->setAnimationRect();
    }
    m_panel->show();
    m_panel->raise();
}

void BBSPhotoViewer::close()
{
    // Out of sight and reach at once; deleted after the tap that closed it.
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = nullptr;
    m_pager = nullptr;
}
