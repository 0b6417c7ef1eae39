/*
 * Shows the photos of one post over the whole window. open() builds the panel once and then makes
 * fresh pages at each opening; closing deletes the pages and keeps the panel hidden. The fade of
 * the black mark view paces both: the save button appears when the opening fade ends, and the
 * clean-up runs when the closing fade ends. Pages and thumbnails are found by tag, a base plus the
 * photo's index, so the thumbnails' tags must follow the order of the photos.
 */
#include "circles/QuanziPhotoViewer.h"

#include "app/screens/RootViewController.h"
#include "app/util/Function.h"
#include "app/widgets/TapImageView.h"

#include "platform/sys/PhotoAlbum.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"

#include <cmath>

QuanziPhotoViewer::QuanziPhotoViewer(RootViewController *screen) : m_screen(screen)
{
    Q_ASSERT(screen);
}

QuanziPhotoViewer::~QuanziPhotoViewer() = default;

bool QuanziPhotoViewer::isOpen() const
{
    // Still true during the closing fade, because the panel is hidden only when the fade ends.
    return m_panel && !m_panel->isHidden() && m_panel->alpha() > 0;
}

ImgScrollView *QuanziPhotoViewer::page(int index) const
{
    if (!m_scrollView)
        return nullptr;
    // Index 2 is the page with tag 2002. After a finished closing there are no pages, so the
    // result is null.
    for (ImgScrollView *p : m_scrollView->findChildren<ImgScrollView *>())
        if (p->tag() == kPageTagBase + index)
            return p;
    return nullptr;
}

// Over the whole window: the tab controller's view when the screen's stack
// is in one, else its navigation controller's.
void QuanziPhotoViewer::build(QWidget *host)
{
    const QRectF bounds(QPointF(0, 0), host->size());
    auto *panel = new ui::View(host);
    panel->setFrame(bounds);
    panel->setBackgroundColor(Qt::transparent);
    panel->setAlpha(0);
    // m_panel owns the panel; the views below are its children and are held only through
    // QPointers.
    m_panel.reset(panel);
    m_markView = new ui::View(panel);
    m_markView->setFrame(bounds);
    m_markView->setBackgroundColor(Qt::black);
    m_markView->setAlpha(0);
    m_scrollView = new ui::ScrollView(panel);
    m_scrollView->setFrame(bounds);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setAlwaysBounceHorizontal(true);
    m_scrollView->setContentSize(QSizeF(Function::getScreenWidth(), bounds.height()));
    m_scrollView->setAlpha(0);
    m_saveButton = new ui::Button(ui::ButtonType::Custom, panel);
    m_saveButton->setFrame(QRectF(10, bounds.height() - 40, 50, 30));
    m_saveButton->setCornerRadius(4);
    m_saveButton->setClipsToBounds(true);
    m_saveButton->setBorderWidth(ui::View::hairline());
    m_saveButton->setBorderColor(Function::getColorForViewerEdge());
    m_saveButton->setTitleForState(QStringLiteral("保存"));
    m_saveButton->setTitleColorForState(Qt::white);
    m_saveButton->setTitleFont(ui::Font::systemFontOfSize(14));
    m_saveButton->setBackgroundColor(Qt::black);
    m_saveButton->setAlpha(0.5);
    m_saveButton->setHidden(true);
    m_saveButton->onTouchUpInside([this] { saveImaButtonClick(); });
    // Out of the way of the screen's taps until a photo opens.
    panel->setHidden(true);
}

QRectF QuanziPhotoViewer::rectOfThumbnail(int index) const
{
    if (!m_tapCell || !m_panel)
        return {};
    // mapTo works only towards an ancestor, so both corners are mapped to the window and
    // subtracted. A thumbnail at (30, 200) with the panel at (0, 20) gives (30, 180). A hidden or
    // absent thumbnail gives an empty rectangle.
    for (TapImageView *thumb : m_tapCell->findChildren<TapImageView *>())
        if (thumb->tag() == kThumbnailTagBase + index && thumb->isVisibleTo(m_tapCell))
            return QRectF(thumb->mapTo(m_panel->window(), QPoint(0, 0))
                              - m_panel->mapTo(m_panel->window(), QPoint(0, 0)),
                          thumb->size());
    return {};
}

void QuanziPhotoViewer::setDragBack(bool enabled)
{
    if (m_screen)
        m_screen->setStopDragBack(!enabled);
}

void QuanziPhotoViewer::open(TapImageView *thumbnail, const QList<QuanziImage> &photos)
{
    // An empty list must stop here, since the clamp below would get an upper bound of -1.
    if (!m_screen || !thumbnail || photos.isEmpty())
        return;
    if (!m_panel) {
        ui::NavigationController *nav = m_screen->navigationController();
        ui::TabBarController *tabs = m_screen->tabBarController();
        QWidget *host = tabs ? tabs->view() : nav ? nav->view() : m_screen->view();
        build(host);
    }
    // A photo tapped while the last one still fades out: that closing ends here.
    ui::Animation::stop(m_markView, "alpha");
    m_panel->setHidden(false);
    m_panel->setUserInteractionEnabled(true);
    // The panel is built only once, so views added to the host since then could lie above it.
    m_panel->raise();
    m_panel->setAlpha(1);
    m_scrollView->setAlpha(1);
    // Dragging back stays off until the closing fade has ended.
    setDragBack(false);

    // Tag 5003 opens photo 3; if the post has only three photos, the clamp makes that index 2.
    m_currentIndex = std::clamp(thumbnail->tag() - kThumbnailTagBase, 0, int(photos.size()) - 1);
    // This must be set before the pages are made, because rectOfThumbnail searches inside
    // m_tapCell. Without a widget as identifier, the thumbnail's parent is searched instead.
    m_tapCell = qobject_cast<QWidget *>(thumbnail->identifier());
    if (!m_tapCell)
        m_tapCell = thumbnail->parentWidget();
    const qreal width = Function::getScreenWidth();
    const QSizeF size = m_scrollView->size();
    m_scrollView->setContentSize(QSizeF(width * photos.size(), size.height()));
    // One page is one screen width: at width 375, photo 2 starts at 750. saveImaButtonClick
    // reverses this calculation.
    m_scrollView->setContentOffset(QPointF(width * m_currentIndex, 0));

    // Pages can be left from a closing that was cut short, and page() could then return an old one
    // with the same tag.
    removePages();
    const ui::Image placeholder = ui::Image::named(QStringLiteral("zhanweitu"));
    for (int i = 0; i < photos.size(); ++i) {
        auto *page = new ImgScrollView(QRectF(QPointF(width * i, 0), size), m_scrollView);
        page->setTag(kPageTagBase + i);
        page->setI_delegate(this);
        page->setContentWithFrame(rectOfThumbnail(i));
        TapImageView *thumb = nullptr;
        for (TapImageView *t : m_tapCell->findChildren<TapImageView *>())
            if (t->tag() == kThumbnailTagBase + i)
                thumb = t;
        // The thumbnail's own picture stands in until the big one is there, and the general
        // placeholder is used only if the thumbnail has none.
        page->setImageWithURLPlaceholderImage(photos.at(i).bigImage(),
                                              thumb && !thumb->image().isNull() ? thumb->image() : placeholder);
        page->show();
        // The others are at full size at once; the tapped one grows below.
        if (i != m_currentIndex)
            page->setAnimationRect();
    }
    ImgScrollView *current = page(m_currentIndex);
    // The viewer may be destroyed before the animation ends, so the callback checks it first.
    QPointer<QuanziPhotoViewer> self = this;
    ui::Animation::animate(m_markView, "alpha", 1.0, kOpenMs, [self] {
        if (self && self->m_saveButton)
            self->m_saveButton->setHidden(false);
    });
    if (current)
        current->setAnimationRect();
}

void QuanziPhotoViewer::removePages()
{
    if (!m_scrollView)
        return;
    // Only direct children are listed, so deleting one page cannot free another entry of the list.
    for (ImgScrollView *p : m_scrollView->findChildren<ImgScrollView *>(QString(), Qt::FindDirectChildrenOnly))
        delete p;
}

void QuanziPhotoViewer::tapImageViewTappedWithObject(ImgScrollView *page)
{
    // Hidden at once, so the button cannot be tapped during the fade.
    if (m_saveButton)
        m_saveButton->setHidden(true);
    if (page)
        page->rechangeInitRdct();
    // While it fades, taps already reach the screen it uncovers.
    if (m_panel)
        m_panel->setUserInteractionEnabled(false);
    QPointer<QuanziPhotoViewer> self = this;
    ui::Animation::animate(m_markView, "alpha", 0.0, kCloseMs, [self] {
        if (!self || !self->m_panel)
            return;
        // The clean-up waits for the end of the fade so that the shrinking photo stays visible
        // until then. It also keeps the tapped page alive while its own tap is being handled.
        self->m_panel->setAlpha(0);
        self->m_panel->setHidden(true);
        self->m_scrollView->setAlpha(0);
        self->setDragBack(true);
        self->removePages();
    });
}

void QuanziPhotoViewer::saveImaButtonClick()
{
    if (!m_scrollView || !m_screen)
        return;
    // At width 375 an offset of 750 is page 2 at rest, while 800 leaves a remainder of 50 and
    // nothing is saved.
    const int offset = int(m_scrollView->contentOffset().x());
    const int width = int(Function::getScreenWidth());
    // Between two pages nothing is saved.
    if (width <= 0 || offset % width != 0)
        return;
    ImgScrollView *current = page(offset / width);
    if (!current)
        return;
    if (sys::PhotoAlbum::saveImage(current->imgView()->image().qimage())) {
        m_screen->successTipsWithText(QStringLiteral("保存成功"));
        return;
    }
    auto *alert = new ui::AlertView(QStringLiteral("提示"), QStringLiteral("保存失败，请检查相册的权限。"), nullptr,
                                    QStringLiteral("确定"), {});
    alert->show();
}
