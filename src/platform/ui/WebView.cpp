#include "WebView.h"

#include "PictureCache.h"
#include "platform/net/ReplyFailure.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScrollBar>
#include <QSet>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWheelEvent>

namespace ui {

namespace {

QNetworkAccessManager *network()
{
    static QNetworkAccessManager *manager = [] {
        auto *m = new QNetworkAccessManager(qApp);
        // Redirects are followed only to an address at least as safe.
        m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        m->setTransferTimeout(30000);
        return m;
    }();
    return manager;
}

// Pictures fetched lately, decoded at the size they were shown, shared by
// every web view of the run and bounded like the app's image cache; and the
// addresses that gave no picture.
PictureCache<QImage> &imageCache()
{
    static PictureCache<QImage> cache(WebView::kPictureCacheBytes);
    return cache;
}

QString cacheKey(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// Decodes a picture no wider than `room` pixels: a large one shrinks while it
// is read, never held at full size.
QImage decodeFitted(const QByteArray &data, int room)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > room)
        reader.setScaledSize(QSize(room, std::max(1, int(qint64(size.height()) * room / size.width()))));
    return reader.read();
}

constexpr int kMaxImageBytes = 16 * 1024 * 1024;
constexpr int kMaxPageBytes = 8 * 1024 * 1024;

QNetworkReply *fetch(const QUrl &url)
{
    QNetworkRequest request(url);
    net::askForEncodedBody(request);
    return network()->get(request);
}

// Keeps a picture that came in, whatever page is shown by now: the next page
// to show it finds it in the cache. False when the reply held no picture.
bool keepPicture(const QNetworkReply &reply, const net::ReceivedBody &body, int room)
{
    // A picture cut short is never kept: it would show with its bottom missing.
    if (reply.error() != QNetworkReply::NoError || body.failure != QNetworkReply::NoError || body.data.isEmpty())
        return false;
    const QImage image = decodeFitted(body.data, room);
    if (image.isNull())
        return false;
    imageCache().insert(cacheKey(reply.request().url()), image, image.sizeInBytes());
    return true;
}

} // namespace

// The browser asks for pictures as it lays out; they come from the cache or
// are fetched, and the document is laid out again when they arrive.
class WebView::Browser : public QTextBrowser
{
public:
    explicit Browser(WebView *owner) : QTextBrowser(owner), m_owner(owner)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setContextMenuPolicy(Qt::NoContextMenu);
        viewport()->setAutoFillBackground(false);
        QPalette p = palette();
        p.setColor(QPalette::Base, Qt::transparent);
        setPalette(p);
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type != QTextDocument::ImageResource)
            return QVariant(); // no style sheets or other files from anywhere
        const QUrl url = m_owner->m_base.isValid() ? m_owner->m_base.resolved(name) : name;
        if (!WebView::isAllowedScheme(url))
            return QVariant();
        if (const QImage *cached = imageCache().object(cacheKey(url)))
            return fitted(*cached);
        // A picture that failed lately, or in this page already, leaves a gap.
        if (imageCache().failedRecently(cacheKey(url)) || m_owner->m_tried.contains(url))
            return QVariant();
        m_owner->fetchImage(url);
        return QVariant();
    }

    // The page's width: the browser's own. Its viewport takes that size only
    // once shown (a hidden one keeps Qt's default), but a page is laid out,
    // and its pictures decoded, before it is shown.
    int pageWidth() const { return std::max(1, width()); }
    // The width a picture is shown at, in pixels.
    int room() const { return std::max(1, pageWidth() - 2 * int(document()->documentMargin())); }
    // Lays the whole page out now: a hidden browser would wait until it is
    // shown, and only the layout asks for the pictures.
    qreal layOut()
    {
        document()->setTextWidth(pageWidth());
        return document()->documentLayout()->documentSize().height();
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

private:
    // Pictures wider than the page shrink to its width, as a phone page's
    // style would make them.
    QVariant fitted(const QImage &image) const
    {
        if (image.width() <= room())
            return image;
        return image.scaledToWidth(room(), Qt::SmoothTransformation);
    }

    WebView *m_owner;
};

WebView::WebView(QWidget *parent) : View(parent)
{
    m_browser = new Browser(this);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &WebView::linkClicked);
}

WebView::WebView(const QRectF &frame, QWidget *parent) : WebView(parent)
{
    setFrame(frame);
}

WebView::~WebView()
{
    stopLoading();
    // The browser asks this view for pictures while it lays out, which it may
    // still do as the window takes its focus away; it goes while this view
    // is whole.
    delete m_browser;
    m_browser = nullptr;
}

bool WebView::isAllowedScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void WebView::loadRequest(const QUrl &url)
{
    stopLoading();
    m_url = url;
    if (!isAllowedScheme(url)) {
        if (m_delegate)
            m_delegate->webViewDidFailLoadWithError(this, QStringLiteral("unsupported URL"));
        return;
    }
    m_loading = true;
    const int generation = ++m_generation;
    if (m_delegate)
        m_delegate->webViewDidStartLoad(this);
    QNetworkReply *reply = fetch(url);
    m_pageReply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxPageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation] {
        reply->deleteLater();
        if (generation != m_generation)
            return;
        m_pageReply = nullptr;
        const net::ReceivedBody received = net::receiveBody(*reply, kMaxPageBytes);
        if (reply->error() != QNetworkReply::NoError || received.failure != QNetworkReply::NoError
            || received.tooLarge) {
            m_loading = false;
            if (m_delegate)
                m_delegate->webViewDidFailLoadWithError(this,
                                                        reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                        : received.tooLarge ? QStringLiteral("The page is too large")
                                                                            : QStringLiteral("Connection closed"));
            return;
        }
        const QByteArray &body = received.data;
        QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
        const QString html = decoder.isValid() ? QString(decoder(body)) : QString::fromUtf8(body);
        display(html, reply->url());
    });
}

void WebView::loadHTMLStringBaseURL(const QString &html, const QUrl &baseUrl)
{
    stopLoading();
    m_url = baseUrl;
    m_loading = true;
    ++m_generation;
    if (m_delegate)
        m_delegate->webViewDidStartLoad(this);
    display(html, baseUrl);
}

void WebView::display(const QString &html, const QUrl &base)
{
    m_tried.clear();
    m_html = html;
    m_base = base;
    m_browser->document()->setBaseUrl(base);
    // Every picture is asked for by this layout, shown or not, so the load
    // finishes only once they are all in (or failed) and the shared cache
    // holds what arrived.
    m_browser->setHtml(html);
    m_browser->layOut();
    finishIfDone();
}

void WebView::fetchImage(const QUrl &url)
{
    for (const auto &reply : std::as_const(m_imageReplies))
        if (reply && reply->url() == url)
            return;
    m_tried.insert(url);
    QNetworkReply *reply = fetch(url);
    m_imageReplies.append(reply);
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxImageBytes)
            reply->abort();
    });
    const int generation = m_generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation] {
        reply->deleteLater();
        m_imageReplies.removeAll(reply);
        const net::ReceivedBody received = net::receiveBody(*reply, kMaxImageBytes);
        if (generation == m_generation)
            imageArrived(*reply, received);
        else
            keepPicture(*reply, received, m_browser->room());
    });
}

void WebView::imageArrived(const QNetworkReply &reply, const net::ReceivedBody &received)
{
    const bool answered = received.failure == QNetworkReply::NoError;
    // A picture that fails leaves a gap, never a stuck load. One the server
    // refused or that is no picture (too large, not an image) is not asked
    // for again for a while, by any view; one whose connection was lost is
    // asked for by the next page.
    if (!keepPicture(reply, received, m_browser->room())
        && (answered || reply.error() == QNetworkReply::OperationCanceledError))
        imageCache().rememberFailure(cacheKey(reply.request().url()));
    const int scroll = m_browser->verticalScrollBar()->value();
    m_browser->document()->setBaseUrl(m_base);
    m_browser->setHtml(m_html);
    m_browser->layOut();
    m_browser->verticalScrollBar()->setValue(scroll);
    finishIfDone();
}

void WebView::finishIfDone()
{
    m_imageReplies.removeAll(nullptr);
    if (!m_loading || !m_imageReplies.isEmpty() || m_pageReply)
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
    ++m_generation;
    if (m_pageReply)
        m_pageReply->abort();
    for (const auto &reply : std::as_const(m_imageReplies))
        if (reply)
            reply->abort();
    m_imageReplies.clear();
    m_pageReply = nullptr;
    m_loading = false;
}

void WebView::linkClicked(const QUrl &link)
{
    const QUrl url = m_base.isValid() ? m_base.resolved(link) : link;
    // Only web addresses open; any other scheme (scripts, files, other
    // apps) is ignored.
    if (!isAllowedScheme(url))
        return;
    if (m_delegate
        && !m_delegate->webViewShouldStartLoadWithRequestNavigationType(this, url, WebViewNavigationType::LinkClicked))
        return;
    loadRequest(url);
}

void WebView::setPictureCacheLimit(qint64 bytes)
{
    imageCache().setByteLimit(bytes);
}

qint64 WebView::pictureCacheBytes()
{
    return imageCache().bytes();
}

void WebView::clearPictureCache()
{
    imageCache().clear();
}

qreal WebView::contentHeight() const
{
    return m_browser->layOut();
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
}

} // namespace ui
