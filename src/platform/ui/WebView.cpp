#include "WebView.h"

#include "PictureCache.h"
#include "platform/net/PictureBytes.h"
#include "platform/net/ReplyFailure.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScrollBar>
#include <QSet>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextOption>
#include <QThreadPool>
#include <QWheelEvent>

#include <time.h>

#include <algorithm>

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

// What became of a picture that came in.
enum class Arrival {
    Kept,
    // Its connection was lost (or it stopped before its end): the next page asks again.
    Lost,
    // The server answered with no picture (an error, too large, no image, a
    // coding this side cannot read): asking again soon would get the same.
    Refused,
};

// Keeps a picture that came in, whatever page is shown by now: the next page
// to show it finds it in the cache.
Arrival keepPicture(const QNetworkReply &reply, const net::ReceivedBody &body, int room)
{
    if (body.unreadableCoding)
        return Arrival::Refused;
    if (body.failure != QNetworkReply::NoError)
        return body.failure == QNetworkReply::OperationCanceledError ? Arrival::Refused : Arrival::Lost;
    if (reply.error() != QNetworkReply::NoError || body.tooLarge || body.data.isEmpty())
        return Arrival::Refused;
    // A picture cut short is never shown or kept: it would show with its
    // bottom missing. One of a format nothing vouches for is shown as it is.
    if (net::PictureBytes::ending(body.data) == net::PictureBytes::Ending::Cut)
        return Arrival::Lost;
    const QImage image = decodeFitted(body.data, room);
    if (image.isNull())
        return Arrival::Refused;
    imageCache().insert(cacheKey(reply.request().url()), image, image.sizeInBytes());
    return Arrival::Kept;
}

// ---- What a failed page says ---------------------------------------------------

const QString kUnsupportedAddress = QStringLiteral("只能打开 http 和 https 开头的网页地址。");
const QString kConnectionLost = QStringLiteral("网络连接中断，网页没有完整收到，请稍后再试。");
const QString kNoConnection = QStringLiteral("通信故障，请检查网络是否打开。");
const QString kTooLarge = QStringLiteral("网页太大，无法显示。");
const QString kNotText = QStringLiteral("这个地址的内容不是文字网页，无法显示。");
const QString kUnreadableCoding = QStringLiteral("网页的压缩格式无法识别，无法显示。");
const QString kTooComplex = QStringLiteral("网页的内容过于复杂，无法显示。");

QString serverRefused(int status)
{
    return QStringLiteral("服务器没有给出这个网页（%1）。").arg(status);
}

// The view's own page for a load that failed: what happened, in a line.
QString errorPage(const QString &reason)
{
    return QStringLiteral("<div align=\"center\" style=\"margin-top:60px\">"
                          "<p style=\"font-size:17px; color:#333333\">网页无法打开</p>"
                          "<p style=\"font-size:14px; color:#999999\">%1</p></div>")
        .arg(reason.toHtmlEscaped());
}

// ---- Reading a page's bytes as text ------------------------------------------

// A byte-order mark decides, then the charset the reply's headers name, then
// one the page names in a meta tag; UTF-8 when none does.
QStringDecoder decoderFor(const QByteArray &body, const QByteArray &contentType)
{
    if (const auto bom = QStringConverter::encodingForData(body))
        return QStringDecoder(*bom);
    for (const QByteArray &parameter : contentType.split(';')) {
        const QByteArray pair = parameter.trimmed();
        if (!pair.toLower().startsWith("charset="))
            continue;
        QByteArray name = pair.mid(8).trimmed();
        if (name.size() >= 2 && (name.startsWith('"') || name.startsWith('\'')))
            name = name.mid(1, name.size() - 2);
        QStringDecoder named(name.constData());
        if (named.isValid())
            return named;
    }
    QStringDecoder fromPage = QStringDecoder::decoderForHtml(body);
    return fromPage.isValid() ? std::move(fromPage) : QStringDecoder(QStringConverter::Utf8);
}

// Whether decoded bytes are text: no NUL at all, and hardly any character a
// page has no use for (controls other than white space, bytes the charset
// could not decode). Binary data read as text is full of both.
bool isText(const QString &text)
{
    qsizetype odd = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return false;
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f') || (u >= 0x7f && u < 0xa0) || u == 0xfffd)
            ++odd;
    }
    return odd <= std::max<qsizetype>(8, text.size() / 100);
}

// ---- Fitting a page to what the screen can lay out ------------------------------

// The most a page may cost to set and lay out, in the measuring thread's own
// CPU time: the screen's thread spends about as much on it, and a turn of
// its loop stays well under a quarter of a second, on a busy machine too.
constexpr double kPageBudgetMs = 100;
// Pages shorter than this are set at once, on the screen's thread.
constexpr qsizetype kQuickPageChars = 16 * 1024;

double threadCpuMs()
{
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1.0e3 + double(now.tv_nsec) / 1.0e6;
#else
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return double(clock.nsecsElapsed()) / 1.0e6;
#endif
}

QImage placeholderPicture()
{
    static const QImage dot = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    return dot;
}

// The page as the browser lays it out, to measure it away from the screen.
struct PageShape
{
    QFont font;
    QTextOption textOption;
    qreal width = 320;
    qreal margin = 4;
};

// A document that loads nothing at all: every picture is a dot, no style
// sheet comes. Left to itself a document reads any local file a page names.
class MeasuredDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &) override
    {
        return type == QTextDocument::ImageResource ? QVariant(placeholderPicture()) : QVariant();
    }
};

const QString kPartNote = QStringLiteral("页面过长，只显示了前一部分。");

// The note under a page shown in part, in a block of its own after
// everything the page has, tables included.
void appendPartNote(QTextDocument *document)
{
    QTextCursor cursor = document->rootFrame()->lastCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignCenter);
    block.setTopMargin(12);
    block.setBottomMargin(12);
    QTextCharFormat note;
    note.setForeground(QColor(0x99, 0x99, 0x99));
    cursor.insertBlock(block, note);
    cursor.insertText(kPartNote, note);
}

// CPU time to set `html` and lay it out whole, as the screen will: then with
// the note under it when it is a part (which lays the last block out again).
double layOutCostMs(const QString &html, bool inPart, const PageShape &shape)
{
    const double start = threadCpuMs();
    {
        MeasuredDocument document;
        document.setDefaultFont(shape.font);
        document.setDefaultTextOption(shape.textOption);
        document.setDocumentMargin(shape.margin);
        document.setHtml(html);
        document.setTextWidth(shape.width);
        document.documentLayout()->documentSize();
        if (inPart) {
            appendPartNote(&document);
            document.documentLayout()->documentSize();
        }
    }
    return threadCpuMs() - start;
}

// Where to cut `html` near `length`: before a tag that would be cut in two,
// before an entity, never inside a surrogate pair.
qsizetype cutPoint(const QString &html, qsizetype length)
{
    if (length >= html.size())
        return html.size();
    const qsizetype tag = html.lastIndexOf(QLatin1Char('<'), length - 1);
    if (tag >= 0 && tag > html.lastIndexOf(QLatin1Char('>'), length - 1) && length - tag <= 1024)
        return tag;
    const qsizetype entity = html.lastIndexOf(QLatin1Char('&'), length - 1);
    if (entity >= 0 && length - entity <= 12 && html.indexOf(QLatin1Char(';'), entity) >= length)
        return entity;
    return html.at(length - 1).isHighSurrogate() ? length - 1 : length;
}

} // namespace

struct FittedPage
{
    enum Kind { Whole, Part, NotText, TooComplex } kind = Whole;
    QString html;
};

namespace {

// The longest beginning of `html` that lays out within the budget, found by
// measuring beginnings of growing length (the cost grows with the length,
// whatever the markup does per character): the whole page when it fits.
FittedPage fitPage(const QString &html, const PageShape &shape, const std::atomic<bool> &stopped)
{
    constexpr qsizetype kFirstTry = 8 * 1024;
    constexpr qsizetype kShortest = 1024;
    constexpr double kMostGrowth = 8;
    qsizetype fits = 0;
    qsizetype length = std::min(html.size(), kFirstTry);
    for (int tries = 0; tries < 8 && !stopped; ++tries) {
        const qsizetype cut = cutPoint(html, length);
        const QString part = html.left(cut);
        const bool inPart = cut < html.size();
        double ms = layOutCostMs(part, inPart, shape);
        // The first text of a script in this thread also loads its fonts:
        // measured again, that cost is gone.
        if (ms > kPageBudgetMs && !stopped)
            ms = std::min(ms, layOutCostMs(part, inPart, shape));
        // How many times over this beginning would fit, aiming a little under.
        const double room = 0.8 * kPageBudgetMs / std::max(ms, 0.5);
        if (ms <= kPageBudgetMs) {
            fits = std::max(fits, cut);
            if (cut == html.size())
                break;
            const auto next = std::min(html.size(), qsizetype(double(cut) * std::min(room, kMostGrowth)));
            if (double(next) <= 1.25 * double(cut))
                break;
            length = next;
        } else {
            const auto next = qsizetype(double(cut) * room);
            if (next <= fits || next < kShortest)
                break;
            length = next;
        }
    }
    if (fits == html.size())
        return {FittedPage::Whole, html};
    if (fits == 0)
        return {FittedPage::TooComplex, {}};
    return {FittedPage::Part, html.left(fits)};
}

// Pages are read and fitted one at a time, away from the screen.
QThreadPool &pagePool()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        // One still measuring when the app ends finishes while fonts are there.
        qAddPostRoutine([] { pagePool().waitForDone(); });
        return made;
    }();
    return *pool;
}

} // namespace

// The browser's document: pictures come from the browser alone (the cache or
// the network), anything else from nowhere. Left to itself a document, and
// its picture handler after it, read any local file a page names: a picture
// at "file:///dev/zero" froze the screen.
class PageDocument : public QTextDocument
{
public:
    using Loader = std::function<QVariant(int type, const QUrl &name)>;
    PageDocument(QObject *parent, Loader loader) : QTextDocument(parent), m_loader(std::move(loader)) { }

protected:
    QVariant loadResource(int type, const QUrl &name) override { return m_loader(type, name); }

private:
    Loader m_loader;
};

// The browser asks for pictures as it lays out; they come from the cache or
// are fetched, and the document is laid out again when they arrive.
class WebView::Browser : public QTextBrowser
{
public:
    explicit Browser(WebView *owner) : QTextBrowser(owner), m_owner(owner)
    {
        setDocument(new PageDocument(this, [this](int type, const QUrl &name) { return resource(type, name); }));
        document()->setDefaultFont(font());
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

    QVariant loadResource(int type, const QUrl &name) override { return resource(type, name); }

    // The page's width: the browser's own. Its viewport takes that size only
    // once shown (a hidden one keeps Qt's default), but a page is laid out,
    // and its pictures decoded, before it is shown.
    int pageWidth() const { return std::max(1, width()); }
    // The width a picture is shown at, in pixels.
    int room() const { return std::max(1, pageWidth() - 2 * int(document()->documentMargin())); }
    // Lays the whole page out now: a hidden browser would wait until it is
    // shown, and only the layout asks for the pictures. The width is set only
    // when it changed: setting it lays the whole document out again.
    qreal layOut()
    {
        if (!qFuzzyCompare(document()->textWidth(), qreal(pageWidth())))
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
    // A picture by http or https from the cache, or fetched while a dot
    // holds its place (also where it fails: a gap). Nothing else loads: no
    // style sheet, no file.
    QVariant resource(int type, const QUrl &name)
    {
        if (type != QTextDocument::ImageResource)
            return QVariant();
        const QUrl url = m_owner->m_base.isValid() ? m_owner->m_base.resolved(name) : name;
        if (!WebView::isAllowedScheme(url))
            return placeholderPicture();
        if (const QImage *cached = imageCache().object(cacheKey(url)))
            return fitted(*cached);
        // A picture that failed lately, or in this page already, leaves a gap.
        if (!imageCache().failedRecently(cacheKey(url)) && !m_owner->m_tried.contains(url))
            m_owner->fetchImage(url);
        return placeholderPicture();
    }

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

QString WebView::partNote()
{
    return kPartNote;
}

void WebView::loadRequest(const QUrl &url)
{
    stopLoading();
    m_url = url;
    if (!isAllowedScheme(url)) {
        fail(kUnsupportedAddress);
        return;
    }
    m_loading = true;
    const int generation = ++m_generation;
    if (m_delegate)
        m_delegate->webViewDidStartLoad(this);
    QNetworkReply *reply = fetch(url);
    m_pageReply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxPageBytes) {
            reply->setProperty("zelvaraTooLarge", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation] {
        reply->deleteLater();
        if (generation != m_generation)
            return;
        m_pageReply = nullptr;
        const net::ReceivedBody received = net::receiveBody(*reply, kMaxPageBytes);
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (received.tooLarge || reply->property("zelvaraTooLarge").toBool())
            fail(kTooLarge);
        else if (received.unreadableCoding)
            fail(kUnreadableCoding);
        else if (received.failure == QNetworkReply::RemoteHostClosedError)
            fail(kConnectionLost);
        else if (received.failure != QNetworkReply::NoError)
            fail(kNoConnection);
        else if (reply->error() != QNetworkReply::NoError)
            fail(serverRefused(status.toInt()));
        else
            fitThenDisplay(received.data, reply->rawHeader("Content-Type"), QString(), reply->url());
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
    // The app's own short texts show at once.
    if (html.size() <= kQuickPageChars) {
        m_inPart = false;
        display(html, baseUrl);
        return;
    }
    fitThenDisplay(QByteArray(), QByteArray(), html, baseUrl);
}

void WebView::fitThenDisplay(const QByteArray &bytes, const QByteArray &contentType, const QString &text,
                             const QUrl &base)
{
    const PageShape shape{m_browser->document()->defaultFont(), m_browser->document()->defaultTextOption(),
                          qreal(m_browser->pageWidth()), m_browser->document()->documentMargin()};
    const bool fromBytes = text.isNull();
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    m_fitting = stopped;
    const int generation = m_generation;
    QPointer<WebView> self(this);
    pagePool().start([bytes, contentType, text, base, shape, fromBytes, stopped, generation, self]() mutable {
        FittedPage page;
        QString html = text;
        if (fromBytes) {
            QStringDecoder decoder = decoderFor(bytes, contentType);
            html = decoder.decode(bytes);
        }
        if (fromBytes && !isText(html))
            page.kind = FittedPage::NotText;
        else if (!*stopped)
            page = fitPage(html, shape, *stopped);
        html.clear();
        QMetaObject::invokeMethod(
            qApp,
            [self = std::move(self), generation, page = std::move(page), base] {
                if (self && self->m_generation == generation)
                    self->pageFitted(page, base);
            },
            Qt::QueuedConnection);
    });
}

void WebView::pageFitted(const FittedPage &page, const QUrl &base)
{
    m_fitting.reset();
    switch (page.kind) {
    case FittedPage::NotText:
        fail(kNotText);
        return;
    case FittedPage::TooComplex:
        fail(kTooComplex);
        return;
    case FittedPage::Whole:
    case FittedPage::Part:
        m_inPart = page.kind == FittedPage::Part;
        display(page.html, base);
        return;
    }
}

void WebView::fail(const QString &reason)
{
    m_loading = false;
    m_inPart = false;
    display(errorPage(reason), QUrl());
    if (m_delegate)
        m_delegate->webViewDidFailLoadWithError(this, reason);
}

void WebView::display(const QString &html, const QUrl &base)
{
    m_tried.clear();
    m_html = html;
    m_base = base;
    // Every picture is asked for by this layout, shown or not, so the load
    // finishes only once they are all in (or failed) and the shared cache
    // holds what arrived.
    showPage();
    m_browser->layOut();
    finishIfDone();
}

void WebView::showPage()
{
    m_browser->document()->setBaseUrl(m_base);
    m_browser->setHtml(m_html);
    if (m_inPart)
        appendPartNote(m_browser->document());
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
    // A picture that fails leaves a gap, never a stuck load. One the server
    // refused or that is no picture (too large, not an image) is not asked
    // for again for a while, by any view; one whose connection was lost is
    // asked for by the next page.
    if (keepPicture(reply, received, m_browser->room()) == Arrival::Refused)
        imageCache().rememberFailure(cacheKey(reply.request().url()));
    const int scroll = m_browser->verticalScrollBar()->value();
    showPage();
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
    if (m_fitting)
        *m_fitting = true;
    m_fitting.reset();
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
