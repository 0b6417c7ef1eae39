#include "WebView.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace ui {

// The browser shows the document it is handed, laid out at the view's width
// (a fixed width: neither its viewport's size, which a hidden browser keeps
// at Qt's default, nor a resize lays the page out again unless the width
// changed). It loads nothing by itself.
class WebView::Browser : public QTextBrowser
{
public:
    explicit Browser(WebView *owner) : QTextBrowser(owner)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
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
    // Follows the view's width; a page is laid out again only when it changed.
    void followWidth()
    {
        if (lineWrapColumnOrWidth() != pageWidth())
            setLineWrapColumnOrWidth(pageWidth());
    }

    bool scrolls = true;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        if (scrolls)
            QTextBrowser::wheelEvent(event);
        else
            event->ignore(); // the page around scrolls instead
    }
};

WebView::WebView(QWidget *parent) : View(parent)
{
    m_browser = new Browser(this);
    m_loader = new WebPageLoader(this);
    showDocument(WebPageLoader::ownDocument(QString(), shape()));
    connect(m_browser, &QTextBrowser::anchorClicked, this, &WebView::linkClicked);
    connect(m_loader, &WebPageLoader::pageReady, this, &WebView::showDocument);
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
    const QPointer<QTextDocument> old = m_browser->document();
    document->setParent(m_browser);
    m_browser->setDocument(document);
    if (old && old != document)
        delete old;
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &WebView::nearScreenMoved);
    tellNearScreen();
}

// The screen's stretch of the page with a screen above it and two below, in
// positions of the document: pictures load there. A hidden browser's
// viewport has no size of its own yet: every picture stays near.
void WebView::tellNearScreen()
{
    m_nearScreenQueued = false;
    if (!m_loader || !m_browser->isVisible())
        return;
    QAbstractTextDocumentLayout *layout = m_browser->document()->documentLayout();
    const QWidget *viewport = m_browser->viewport();
    const int height = std::max(1, viewport->height());
    const qreal left = m_browser->horizontalScrollBar()->value();
    const qreal top = m_browser->verticalScrollBar()->value();
    const int first = layout->hitTest(QPointF(left, std::max<qreal>(0, top - height)), Qt::FuzzyHit);
    const int last = layout->hitTest(QPointF(left + viewport->width(), top + 3 * height), Qt::FuzzyHit);
    m_loader->setNearScreen(std::max(0, first), last < 0 ? INT_MAX : last);
}

void WebView::nearScreenMoved()
{
    if (m_nearScreenQueued)
        return;
    m_nearScreenQueued = true;
    QTimer::singleShot(0, this, &WebView::tellNearScreen);
}

void WebView::failed(const QString &reason)
{
    m_loading = false;
    if (m_delegate)
        m_delegate->webViewDidFailLoadWithError(this, reason);
}

void WebView::finished()
{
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
    return m_browser->document()->documentLayout()->documentSize().height();
}

QString WebView::plainText() const
{
    return m_browser->toPlainText();
}

void WebView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_browser->scrolls = enabled;
}

void WebView::layoutSubviews()
{
    m_browser->setGeometry(rect());
    m_browser->followWidth();
    nearScreenMoved();
}

} // namespace ui
