#include "WebView.h"

#include "PageLayoutStepper.h"
#include "ScrollView.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>

namespace ui {

// The browser shows the document it is handed, laid out at the view's width
// (a fixed width: neither its viewport's size, which a hidden browser keeps
// at Qt's default, nor a resize lays the page out again unless the width
// changed). It loads nothing by itself, selects no text and scrolls only
// where the scroller around it says: a finger or a wheel moves the scroller.
class WebView::Browser : public QTextBrowser
{
public:
    explicit Browser(QWidget *parent) : QTextBrowser(parent)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // A phone's page takes no keyboard focus: focused, Qt drew a dotted
        // frame around a tapped link and left it there.
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setContextMenuPolicy(Qt::NoContextMenu);
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(pageWidth());
        viewport()->setAutoFillBackground(false);
        QPalette p = palette();
        p.setColor(QPalette::Base, Qt::transparent);
        setPalette(p);
    }

    QVariant loadResource(int, const QUrl &) override { return QVariant(); }

    int pageWidth() const { return std::max(1, width()); }
    bool followsWidth() const { return lineWrapColumnOrWidth() == pageWidth(); }
    // Follows the view's width; the page is laid out again from its top.
    void followWidth() { setLineWrapColumnOrWidth(pageWidth()); }

protected:
    void wheelEvent(QWheelEvent *event) override { event->ignore(); } // the scroller turns it
};

// The kit's own scroll view, holding the browser: the offset it moves is
// what the browser shows. It tells the view when a finger or a glide starts
// and stops moving it.
class WebView::Scroller : public ScrollView,
                          private ScrollViewDelegate
{
public:
    Scroller(QWidget *parent, std::function<void(bool moving)> moving) : ScrollView(parent), m_moving(std::move(moving))
    {
        setDelegate(this);
    }

    // A press that caught a glide taps nothing, a link included. (A press
    // that moved past the slop never reaches the link as a tap at all.)
    bool pressTapsNothing() const { return pressStoppedScrolling(); }
    // The page moved under the offset: what is in sight stays put, a drag or
    // glide going on from there.
    void followContent(qreal dy) { shiftContentOffset(QPointF(0, dy)); }

private:
    void scrollViewWillBeginDragging(ScrollView *) override { m_moving(true); }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView *, bool decelerate) override { m_moving(decelerate); }
    void scrollViewDidEndDecelerating(ScrollView *) override { m_moving(false); }

    std::function<void(bool)> m_moving;
};

WebView::WebView(QWidget *parent) : View(parent), m_nearScreenTurn("near screen told", [this] { tellNearScreen(); })
{
    m_stepper = new PageLayoutStepper(this);
    m_scroller = new Scroller(this, [this](bool moving) { m_stepper->setHeld(moving); });
    m_browser = new Browser(m_scroller);
    m_loader = new WebPageLoader(this);
    showDocument(WebPageLoader::ownDocument(QString(), shape()));
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        if (!m_scroller->pressTapsNothing())
            linkClicked(link);
    });
    connect(m_scroller, &ScrollView::didScroll, this, &WebView::followOffset);
    connect(m_stepper, &PageLayoutStepper::grew, this, &WebView::followLayout);
    connect(m_stepper, &PageLayoutStepper::completed, this, &WebView::laidOut);
    // The browser's own scroll bars (their ranges follow Qt's layout) show
    // the scroller's offset whatever moves them.
    for (QScrollBar *bar : {m_browser->horizontalScrollBar(), m_browser->verticalScrollBar()}) {
        connect(bar, &QScrollBar::rangeChanged, this, &WebView::showOffset);
        connect(bar, &QScrollBar::valueChanged, this, &WebView::showOffset);
    }
    connect(m_loader, &WebPageLoader::pageReady, this, &WebView::showDocument);
    connect(m_loader, &WebPageLoader::wholePageReady, this, &WebView::showWholePage);
    connect(m_loader, &WebPageLoader::failed, this, &WebView::failed);
    connect(m_loader, &WebPageLoader::finished, this, &WebView::finished);
    connect(m_loader, &WebPageLoader::refreshRequested, this, &WebView::followRefresh);
    connect(m_browser->verticalScrollBar(), &QScrollBar::valueChanged, this, &WebView::nearScreenMoved);
}

WebView::WebView(const QRectF &frame, QWidget *parent) : WebView(parent)
{
    setFrame(frame);
}

WebView::~WebView()
{
    stopLoading();
    delete m_loader;
    m_loader = nullptr;
    m_stepper->stop();
    for (QScrollBar *bar : {m_browser->horizontalScrollBar(), m_browser->verticalScrollBar()})
        disconnect(bar, nullptr, this, nullptr);
    delete m_browser;
    m_browser = nullptr;
}

bool WebView::isAllowedScheme(const QUrl &url)
{
    return WebPageLoader::isAllowedScheme(url);
}

QString WebView::partNote()
{
    return WebPageLoader::partNote();
}

WebPageLoader::Shape WebView::shape() const
{
    const QTextDocument *shown = m_browser->document();
    return {m_browser->font(), shown->defaultTextOption(), m_browser->pageWidth(), shown->documentMargin()};
}

void WebView::loadRequest(const QUrl &url)
{
    stopLoading();
    m_refreshesInARow = 0;
    m_url = url;
    if (isAllowedScheme(url)) {
        m_loading = true;
        const QPointer<WebView> self(this);
        if (m_delegate)
            m_delegate->webViewDidStartLoad(this);
        if (!self)
            return;
    }
    m_loader->loadRequest(url, shape());
}

void WebView::loadHTMLStringBaseURL(const QString &html, const QUrl &baseUrl)
{
    stopLoading();
    m_refreshesInARow = 0;
    m_url = baseUrl;
    m_loading = true;
    const QPointer<WebView> self(this);
    if (m_delegate)
        m_delegate->webViewDidStartLoad(this);
    if (self)
        m_loader->loadText(html, baseUrl, shape());
}

void WebView::showDocument(QTextDocument *document)
{
    // A new page starts at its top, laid out from there.
    m_stepper->stop();
    m_scroller->setContentOffsetAnimated(QPointF(), false);
    replaceDocument(document);
    followLayout();
    // The loader places the new page's pictures right after this: it must
    // know the new page's stretch near the screen, not the old page's.
    tellNearScreen();
}

// The whole page begins as its first screens did: she stays where she is.
// What she could reach of them (a few screens) is laid out again at once,
// so the page under her is there at the first paint, and no shorter.
void WebView::showWholePage(QTextDocument *document)
{
    m_keepingPlace = true;
    m_stepper->stop();
    replaceDocument(document);
    m_stepper->reach(m_scroller->contentOffset().y() + m_scroller->height());
    m_keepingPlace = false;
    followLayout();
    tellNearScreen();
    // Keeping her place may move what is drawn by copying it: the whole
    // screen is drawn again from the new page.
    m_browser->viewport()->update();
}

void WebView::replaceDocument(QTextDocument *document)
{
    const QPointer<QTextDocument> old = m_browser->document();
    m_below = QTextBlock();
    document->setParent(m_browser);
    m_browser->setDocument(document);
    m_stepper->start(document);
    connect(document, &QTextDocument::contentsChange, this, &WebView::contentChanging, Qt::UniqueConnection);
    connect(document, &QTextDocument::contentsChanged, this, &WebView::contentChanged, Qt::UniqueConnection);
    if (old && old != document)
        delete old;
}

namespace {

bool inFlow(const QTextDocument &document, const QTextBlock &block)
{
    return document.frameAt(block.position()) == document.rootFrame();
}

// The first block of the page's own flow from `block` on: past a table, the
// block after it.
QTextBlock flowFrom(const QTextDocument &document, QTextBlock block)
{
    while (block.isValid() && !inFlow(document, block)) {
        const QTextFrame *table = document.frameAt(block.position());
        while (table->parentFrame() != document.rootFrame())
            table = table->parentFrame();
        block = document.findBlock(table->lastPosition() + 1);
    }
    return block;
}

} // namespace

// Told before Qt lays the change out, its blocks still where they stood: the
// first block of the page's flow after a change that begins above her tells
// (its layout's place, read as it is, costs no layout) how far the page
// moves. A change in a table counts when the whole table is above her.
void WebView::contentChanging(int from, int, int added)
{
    m_below = QTextBlock();
    const QTextDocument &document = *m_browser->document();
    const qreal top = m_scroller->contentOffset().y();
    if (top <= 0)
        return; // at the page's top she stays there
    const QTextBlock changed = document.findBlock(from);
    const QTextBlock below = flowFrom(document, document.findBlock(std::max(from, from + added - 1)).next());
    if (!changed.isValid() || !below.isValid() || below.layout()->lineCount() == 0)
        return;
    const bool inFlowAbove
        = inFlow(document, changed) && changed.layout()->lineCount() > 0 && changed.layout()->position().y() < top;
    if (!inFlowAbove && below.layout()->position().y() > top)
        return;
    m_below = below;
    m_belowWasAt = below.layout()->position().y();
}

void WebView::contentChanged()
{
    if (!m_below.isValid())
        return;
    const qreal moved = std::exchange(m_below, QTextBlock()).layout()->position().y() - m_belowWasAt;
    if (moved == 0)
        return;
    // The scroll range holds the page as it is now, then she moves with it.
    followLayout();
    m_scroller->followContent(moved);
}

namespace {

// The first block laid out (before position `end`) whose bottom is at or
// below `y`: its position and its end (`end` twice when there is none). A
// search by halves over positions, where Qt's hit test goes through every
// block of the page after the point, making each a layout of its own: on
// the whole page's arrival, tens of thousands of them in one turn.
std::pair<int, int> blockReaching(const QTextDocument &document, qreal y, int end)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    int low = 0;
    int high = end;
    while (low < high) {
        const QTextBlock block = document.findBlock(low + (high - low) / 2);
        if (!block.isValid())
            break;
        if (!block.isVisible() || layout->blockBoundingRect(block).bottom() < y)
            low = block.position() + block.length();
        else
            high = block.position();
    }
    if (low >= end)
        return {end, end};
    const QTextBlock block = document.findBlock(low);
    return {block.position(), std::min(end, block.position() + block.length())};
}

} // namespace

// The screen's stretch of the page with a screen above it and two below, in
// positions of the document: pictures load there. A hidden browser's
// viewport has no size of its own yet: every picture stays near. Qt lays
// the page out down to any point it is asked about: only what is laid out
// is asked, and the stretch grows with it (each step is followed).
void WebView::tellNearScreen()
{
    m_nearScreenTurn.cancel(); // told now
    if (!m_loader || !m_browser->isVisible())
        return;
    const QTextDocument &document = *m_browser->document();
    const int height = std::max(1, int(m_scroller->height()));
    const qreal top = m_browser->verticalScrollBar()->value();
    const int laidOut = m_stepper->laidOutPosition();
    const int first = blockReaching(document, top - height, laidOut).first;
    // Below what is laid out, the stretch ends where that does.
    const int last = blockReaching(document, top + 3 * height, laidOut).second;
    m_loader->setNearScreen(std::max(0, first), m_stepper->isComplete() && last >= laidOut ? INT_MAX : last);
}

void WebView::nearScreenMoved()
{
    m_nearScreenTurn.ask();
}

void WebView::failed(const QString &reason)
{
    m_loading = false;
    if (m_delegate)
        m_delegate->webViewDidFailLoadWithError(this, reason);
}

void WebView::finished()
{
    // Its height is known once it is laid out.
    m_finishWhenLaidOut = !m_stepper->isComplete();
    if (m_finishWhenLaidOut)
        return;
    m_loading = false;
    const QPointer<WebView> self(this);
    if (m_delegate)
        m_delegate->webViewDidFinishLoad(this);
    if (self && m_finished)
        m_finished(contentHeight());
}

void WebView::stopLoading()
{
    if (m_loader)
        m_loader->stop();
    m_loading = false;
    m_finishWhenLaidOut = false;
}

void WebView::laidOut()
{
    // Lines laid out again since they were measured (a picture came in)
    // are measured anew.
    m_contentEdge.forget();
    followLayout();
    if (m_finishWhenLaidOut)
        finished();
}

void WebView::linkClicked(const QUrl &link)
{
    const QUrl base = m_browser->document()->baseUrl();
    const QUrl url = base.isValid() ? base.resolved(link) : link;
    // Only web addresses open; any other scheme (scripts, files, other
    // apps) is ignored.
    if (!isAllowedScheme(url))
        return;
    if (m_delegate
        && !m_delegate->webViewShouldStartLoadWithRequestNavigationType(this, url, WebViewNavigationType::LinkClicked))
        return;
    loadRequest(url);
}

// A page that moved names its new address: not her tap, so the delegate is
// asked as for any other load the page starts by itself (Other), and a
// chain of them is followed a few steps at most.
void WebView::followRefresh(const QUrl &url)
{
    if (m_refreshesInARow >= kMostRefreshesInARow)
        return;
    const QPointer<WebView> self(this);
    if (m_delegate
        && !m_delegate->webViewShouldStartLoadWithRequestNavigationType(this, url, WebViewNavigationType::Other))
        return;
    if (!self)
        return;
    const int inARow = m_refreshesInARow + 1;
    loadRequest(url);
    if (self)
        m_refreshesInARow = inARow;
}

void WebView::setPictureCacheLimit(qint64 bytes)
{
    WebPageLoader::setPictureCacheLimit(bytes);
}

qint64 WebView::pictureCacheBytes()
{
    return WebPageLoader::pictureCacheBytes();
}

void WebView::clearPictureCache()
{
    WebPageLoader::clearPictureCache();
}

qreal WebView::contentHeight() const
{
    return m_stepper->laidOutHeight();
}

QString WebView::plainText() const
{
    return m_browser->toPlainText();
}

void WebView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    // The screen around scrolls instead, with the finger and the wheel.
    m_scroller->setScrollEnabled(enabled);
}

void WebView::showOffset()
{
    if (m_showingOffset)
        return;
    m_showingOffset = true;
    const QPointF offset = m_scroller->contentOffset();
    const QPointF min = m_scroller->minimumContentOffset();
    const QPointF max = m_scroller->maximumContentOffset();
    const QPointF inside(std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()));
    m_browser->move((inside - offset).toPoint());
    m_browser->horizontalScrollBar()->setValue(qRound(inside.x()));
    m_browser->verticalScrollBar()->setValue(qRound(inside.y()));
    m_showingOffset = false;
}

void WebView::followOffset()
{
    showOffset();
    // A screen below what she can reach is laid out before she gets there.
    m_stepper->keepAhead(m_scroller->contentOffset().y() + 3 * m_scroller->height());
    nearScreenMoved();
}

void WebView::followLayout()
{
    // Not while the page under her is being laid out down to where she is.
    if (m_keepingPlace)
        return;
    // Sideways she reaches the content's edge, not the blanks past it.
    const qreal width = m_contentEdge.widthOf(m_browser->document(), m_stepper->laidOutWidth(), m_scroller->width());
    const QSizeF page(std::max<qreal>(m_scroller->width(), width), m_stepper->laidOutHeight());
    if (page != m_scroller->contentSize())
        m_scroller->setContentSize(page);
    // A page that grew shorter under a resting finger (a picture smaller than
    // its place) leaves no gap past its end.
    const QPointF offset = m_scroller->contentOffset();
    const QPointF max = m_scroller->maximumContentOffset();
    const bool still = !m_scroller->isTracking() && !m_scroller->isDragging() && !m_scroller->isDecelerating();
    if (still && (offset.x() > max.x() || offset.y() > max.y()))
        m_scroller->setContentOffset(QPointF(std::min(offset.x(), max.x()), std::min(offset.y(), max.y())));
    showOffset();
    nearScreenMoved();
}

void WebView::layoutSubviews()
{
    m_scroller->setFrame(bounds());
    m_browser->resize(m_scroller->size());
    if (!m_browser->followsWidth()) {
        // Laid out again from the top, from where she sees it.
        m_scroller->setContentOffsetAnimated(QPointF(), false);
        m_browser->followWidth();
        m_stepper->restart();
    }
    followLayout();
}

} // namespace ui
