#include "WebPageLoader.h"

#include "platform/sys/HandOff.h"

#include "FontFaces.h"
#include "FontWarmer.h"
#include "PageBound.h"
#include "PageMarkup.h"
#include "PageWorkers.h"
#include "platform/net/AppNetwork.h"
#include "platform/net/BodyReader.h"
#include "platform/net/ReplyFailure.h"
#include "platform/sys/ExitStatus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <QTextFrame>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>

namespace ui {

namespace {

QNetworkAccessManager *network()
{
    static QNetworkAccessManager *manager = [] {
        auto *m = net::AppNetwork::make();
        // Redirects are followed only to an address at least as safe.
        m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        m->setTransferTimeout(30000);
        return m;
    }();
    return manager;
}

constexpr int kMaxPageBytes = 8 * 1024 * 1024;

QNetworkReply *fetch(const QUrl &url)
{
    QNetworkRequest request(url);
    net::askForEncodedBody(request);
    return network()->get(request);
}

// ---- What a failed page says ---------------------------------------------------

const QString kUnsupportedAddress = QStringLiteral("只能打开 http 和 https 开头的网页地址。");
const QString kConnectionLost = QStringLiteral("网络连接中断，网页没有完整收到，请稍后再试。");
const QString kNoConnection = QStringLiteral("通信故障，请检查网络是否打开。");
const QString kTooLarge = QStringLiteral("网页太大，无法显示。");
const QString kNotText = QStringLiteral("这个地址的内容不是文字网页，无法显示。");
const QString kUnreadableCoding = QStringLiteral("网页的压缩格式无法识别，无法显示。");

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

bool isPlainText(const QByteArray &contentType)
{
    return contentType.split(';').value(0).trimmed().toLower() == "text/plain";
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

// ---- Documents -----------------------------------------------------------------

QImage placeholderPicture()
{
    static const QImage dot = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    return dot;
}

// A document that loads nothing by itself: a picture is a dot until the
// loader puts it in, no style sheet comes. Left to itself a document reads
// any local file a page names (a picture at "file:///dev/zero" froze the
// screen).
class PageDocument : public QTextDocument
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

// An empty document as the view shows pages: its own font, options and
// margin, not laid out (no layout exists yet, and the one the view makes
// lays nothing out until the view gives it its width, a null page size), so
// the page is laid out once, at that width.
std::unique_ptr<QTextDocument> pageDocument(const WebPageLoader::Shape &shape, const QUrl &base)
{
    auto document = std::make_unique<PageDocument>();
    document->setDefaultFont(shape.font);
    document->setDefaultTextOption(shape.textOption);
    document->setDocumentMargin(shape.margin);
    document->setBaseUrl(base);
    document->setPageSize(QSizeF(0, 0));
    return document;
}

// A document of `html` (or of plain text: every line a block, nothing read
// as markup).
std::unique_ptr<QTextDocument> parsed(const QString &html, bool plain, const WebPageLoader::Shape &shape,
                                      const QUrl &base)
{
    std::unique_ptr<QTextDocument> document = pageDocument(shape, base);
    if (plain) {
        document->setPlainText(html);
    } else {
        document->setHtml(html);
        PageMarkup::markRuns(*document);
    }
    return document;
}

// ---- What a page shows ---------------------------------------------------------

// The longest beginning of a page's markup read at all: two megabytes, as
// long as documentation pages come (markup is four fifths of them).
constexpr qsizetype kMostParsed = 2 * 1024 * 1024;

// Where the shown document ends, in positions of the parsed page: at least
// 300 K characters of text, whatever the machine.
constexpr int kMostShown = 320 * 1024;

// Where a page shown in part ends, in positions of the parsed page: at the
// end of the block (and of the cell and row) that position kMostShown falls
// in; a page whose markup was cut before that ends before the block it was
// cut in (most likely inside a word), or at that block's last space when
// the page has no other.
struct PartEnd
{
    int stopAt = kMostShown;
    PageBound::Stop stop = PageBound::Stop::AtBlockEnd;
};

PartEnd partEnd(const QTextDocument &page, bool cutInLastBlock)
{
    PartEnd end;
    if (!cutInLastBlock)
        return end;
    QTextBlock cut = page.lastBlock();
    while (cut.isValid() && cut.length() <= 1)
        cut = cut.previous();
    if (!cut.isValid())
        return end;
    if (cut.previous().isValid()) {
        end.stopAt = std::min(end.stopAt, cut.position() - 1);
    } else {
        end.stopAt = std::min<int>(end.stopAt, cut.position() + std::max<int>(0, int(cut.text().lastIndexOf(u' '))));
        end.stop = PageBound::Stop::There;
    }
    return end;
}

// The document the view is handed: the parsed page bounded (PageBound), up
// to where a page shown in part ends, with the note under it when that or
// the markup parsed was not all of the page.
std::unique_ptr<QTextDocument> boundedPage(const QTextDocument &page, const PartEnd &end, bool textCut,
                                           const WebPageLoader::Shape &shape)
{
    std::unique_ptr<QTextDocument> document = pageDocument(shape, page.baseUrl());
    const int room = std::max(1, shape.width - 2 * int(shape.margin));
    const PageBound::Copied copied = PageBound::copy(page, *document, end.stopAt, room, end.stop);
    if (textCut || copied.cut)
        appendPartNote(document.get());
    return document;
}

// Where the first screen's document ends, in positions of the parsed page:
// a few screens, so that laying out again what she reached in it, when the
// whole page takes its place, is a short step.
constexpr int kFirstShown = 8 * 1024;

// The page's first screens, from what is parsed so far, bounded as the
// whole page is: what the whole page shows there (ended at the end of the
// block, cell and row the last screen falls in), no note under them.
std::unique_ptr<QTextDocument> firstScreen(const QTextDocument &page, const WebPageLoader::Shape &shape)
{
    std::unique_ptr<QTextDocument> document = pageDocument(shape, page.baseUrl());
    PageBound::copy(page, *document, kFirstShown, std::max(1, shape.width - 2 * int(shape.margin)),
                    PageBound::Stop::AtBlockEnd);
    return document;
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

// Puts a piece's document after what `page` holds, in a block of its own
// (the piece began one). Lines of a <pre> going on from the piece before
// keep no margin between them, as in one; blocks begun among a block's
// pictures go on in its format, across pieces too.
void append(QTextDocument &page, const QTextDocument &piece, bool goesOnLines)
{
    QTextCursor end(&page);
    end.movePosition(QTextCursor::End);
    const bool first = page.isEmpty();
    if (!first)
        end.insertBlock();
    const int from = end.position();
    end.insertFragment(QTextDocumentFragment(&piece));
    if (first) {
        PageMarkup::mend(page, 0);
        return;
    }
    // A piece whose first block is of another kind (a list's item, a quote)
    // goes in after the block begun for it, which the whole page never had.
    const QTextBlock begun = page.findBlock(from);
    const QTextBlock next = begun.next();
    if (begun.length() == 1 && piece.firstBlock().length() > 1 && next.isValid()
        && QTextCursor(begun).currentFrame() == QTextCursor(next).currentFrame()) {
        QTextCursor separator(&page);
        separator.setPosition(from - 1);
        separator.deleteChar();
    } else if (!piece.firstBlock().blockFormat().hasProperty(QTextFormat::ObjectIndex)) {
        // Qt leaves the piece's first block in the format of the block begun
        // for it, the last one's before: a heading lost its alignment, a
        // listing's first line its keeping whole.
        QTextCursor(begun).setBlockFormat(piece.firstBlock().blockFormat());
    }
    PageMarkup::mend(page, from);
    if (!goesOnLines)
        return;
    QTextCursor at(&page);
    at.setPosition(std::min(from, page.characterCount() - 1));
    QTextBlockFormat format = at.blockFormat();
    format.clearProperty(QTextFormat::BlockTopMargin);
    at.setBlockFormat(format);
    at.movePosition(QTextCursor::PreviousBlock);
    format = at.blockFormat();
    format.clearProperty(QTextFormat::BlockBottomMargin);
    at.setBlockFormat(format);
}

// The address a meta refresh names ("0; url=..."), resolved against the
// page; none when it names none.
QUrl refreshTarget(const QString &content, const QUrl &base)
{
    const qsizetype split = content.indexOf(QRegularExpression(QStringLiteral("[;,]")));
    if (split < 0)
        return QUrl();
    QString target = content.mid(split + 1).trimmed();
    if (target.startsWith(QLatin1String("url"), Qt::CaseInsensitive)) {
        const QString rest = target.mid(3).trimmed();
        if (!rest.startsWith(QLatin1Char('=')))
            return QUrl();
        target = rest.mid(1).trimmed();
    }
    if (target.size() >= 2 && (target.front() == u'"' || target.front() == u'\'')) {
        const qsizetype close = target.indexOf(target.front(), 1);
        target = target.mid(1, close < 0 ? -1 : close - 1);
    }
    if (target.isEmpty())
        return QUrl();
    return base.resolved(QUrl(target.trimmed()));
}

// Where each picture of a document stands, by its address resolved as the
// document resolves it.
QHash<QUrl, QList<int>> picturesOf(const QTextDocument &document)
{
    QHash<QUrl, QList<int>> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl url = document.baseUrl().resolved(QUrl(format.toImageFormat().name()));
            QList<int> &at = pictures[url];
            for (int i = 0; i < fragment.length(); ++i)
                at.append(fragment.position() + i);
        }
    }
    return pictures;
}

std::atomic<int> quitWaitMs{WebPageLoader::kQuitWaitMs};
// When the event loop ended for good: the quit's wait counts from there.
std::optional<QDeadlineTimer> quitDeadline;

// Whether pages' threads wait after their first screen (for a test), and
// what wakes them: being let go, or their page being left.
struct FirstScreenHold
{
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
};

FirstScreenHold &firstScreenHold()
{
    static FirstScreenHold hold;
    return hold;
}

// The pages being worked on, each told to stop when the app ends: each stops
// at its next step, which the markup's bound keeps short. The screen's
// thread's own list.
struct RunningPages
{
    QHash<const PageJob *, std::shared_ptr<PageJob>> jobs;
};

RunningPages &runningPages();

} // namespace

// A document handed from a page's thread to the screen's: deleted on the
// screen's thread unless the view takes it.
struct OwnedDocument
{
    QTextDocument *document = nullptr;
    OwnedDocument() = default;
    OwnedDocument(const OwnedDocument &) = delete;
    OwnedDocument &operator=(const OwnedDocument &) = delete;
    ~OwnedDocument() { delete document; }
    QTextDocument *take() { return std::exchange(document, nullptr); }
};

struct BuiltPage
{
    enum Kind { Shown, TooLarge, ConnectionLost, NotText } kind = Shown;
    // The page's first screens only: the whole page follows.
    bool first = false;
    std::shared_ptr<OwnedDocument> document;
    QHash<QUrl, QList<int>> pictures;
    // Where a meta refresh sends her (http or https only).
    QUrl refresh;
    // Its fonts, loaded in the screen's thread before it is shown there.
    QList<FontWarmer::Sample> fonts;
};

// The view's font as a description, for the page's worker to make fonts of
// its own from: a QFont copied from the screen's thread shares its private
// data, whose caches each thread that measures or lays out text fills and
// drops without a lock.
struct FontDescription
{
    QString described;
    QStringList families;
    uint resolveMask = 0;

    explicit FontDescription(const QFont &font)
        : described(font.toString()), families(font.families()), resolveMask(font.resolveMask())
    {
    }

    // A font no other font shares anything with (this constructor never
    // takes the application's font's data).
    QFont make() const
    {
        QFont font{QStringList()};
        font.fromString(described);
        if (!families.isEmpty())
            font.setFamilies(families);
        font.setResolveMask(resolveMask);
        return font;
    }
};

struct PageJob
{
    net::PackedBody body;
    QByteArray contentType;
    QString text;
    bool fromBytes = false;
    QUrl base;
    FontDescription font;
    QTextOption textOption;
    int width = 320;
    qreal margin = 4;
    std::atomic<bool> stopped{false};

    explicit PageJob(const WebPageLoader::Shape &shape)
        : font(shape.font), textOption(shape.textOption), width(shape.width), margin(shape.margin)
    {
    }

    // The view's shape with a font of its own: each document handed to the
    // screen's thread shares no font with what this thread goes on using.
    WebPageLoader::Shape shape() const
    {
        WebPageLoader::Shape made;
        made.font = font.make();
        made.textOption = textOption;
        made.width = width;
        made.margin = margin;
        return made;
    }
};

namespace {

void waitWhileHeld(const PageJob &job)
{
    FirstScreenHold &hold = firstScreenHold();
    std::unique_lock<std::mutex> lock(hold.mutex);
    while (hold.held && !job.stopped)
        hold.changed.wait_for(lock, std::chrono::milliseconds(20));
}

RunningPages &runningPages()
{
    static RunningPages *pages = [] {
        auto *made = new RunningPages;
        // Quitting tells every page and every picture's decode to stop and
        // waits for the step each of their threads is in, at most as long as
        // a quit may take from the event loop's end. The rest of the
        // application's end frees the text, fonts and application those steps
        // use (a page's thread still parsing then crashed the quit), so a
        // thread still in one ends the process here, with the status the
        // program told.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                         [] { quitDeadline = QDeadlineTimer(quitWaitMs.load()); });
        qAddPostRoutine([] {
            for (const std::shared_ptr<PageJob> &job : std::as_const(runningPages().jobs))
                job->stopped = true;
            const QDeadlineTimer deadline = quitDeadline.value_or(QDeadlineTimer(quitWaitMs.load()));
            bool ended = WebPictureLoader::stopAllDecodes(deadline);
            ended = PageWorkers::stopAll(deadline) && ended;
            if (!ended) {
                qWarning("WebPageLoader: a page's or picture's thread is still in a step; the quit ends here");
                sys::ExitStatus::endNow();
            }
        });
        return made;
    }();
    return *pages;
}

// Reads, parses and bounds a page, in its own thread. A page of more than
// one piece hands its first screens to `handOver` as soon as its first piece
// is parsed, before the rest.
BuiltPage buildPage(PageJob &job, const std::function<void(BuiltPage)> &handOver)
{
    BuiltPage page;
    QString html = job.text;
    bool plain = false;
    if (job.fromBytes) {
        const net::ReceivedBody body = net::unpack(std::move(job.body));
        if (body.tooLarge || body.failure != QNetworkReply::NoError) {
            page.kind = body.tooLarge ? BuiltPage::TooLarge : BuiltPage::ConnectionLost;
            return page;
        }
        QStringDecoder decoder = decoderFor(body.data, job.contentType);
        html = decoder.decode(body.data);
        if (!isText(html)) {
            page.kind = BuiltPage::NotText;
            return page;
        }
        plain = isPlainText(job.contentType);
    }
    job.text.clear();
    if (job.stopped)
        return page;
    // What is shown is decided by the markup alone: its first two megabytes,
    // up to a fixed position of the parsed page.
    bool textCut = html.size() > kMostParsed;
    if (textCut)
        html.truncate(cutPoint(html, kMostParsed));
    const WebPageLoader::Shape shape = job.shape();
    std::unique_ptr<QTextDocument> whole;
    // The markup's last block parsed is the one it was cut in.
    bool cutInLastBlock = textCut;
    if (plain) {
        textCut = textCut || html.size() > kMostShown;
        html.truncate(cutPoint(html, kMostShown));
        // Shown in part, at a line's end.
        if (const qsizetype line = html.lastIndexOf(u'\n'); textCut && line > 0)
            html.truncate(line);
        cutInLastBlock = false;
        whole = parsed(html, true, shape, job.base);
    } else {
        const PageMarkup markup = PageMarkup::bound(html);
        html.clear();
        const QUrl refresh = refreshTarget(markup.refresh, job.base);
        if (WebPageLoader::isAllowedScheme(refresh))
            page.refresh = refresh;
        // Parsed a piece at a time, each a short step (two megabytes in one
        // took the parser two seconds), as far as what is shown reaches.
        whole = pageDocument(shape, job.base);
        whole->setUndoRedoEnabled(false);
        for (qsizetype i = 0; i < markup.pieces.size(); ++i) {
            if (job.stopped)
                return page;
            if (whole->characterCount() > kMostShown) {
                textCut = true;
                cutInLastBlock = false;
                break;
            }
            const std::unique_ptr<QTextDocument> piece = parsed(markup.piece(i), false, shape, job.base);
            if (job.stopped)
                return page;
            append(*whole, *piece, markup.pieces.at(i).goesOnLines);
            if (i == 0 && markup.pieces.size() > 1) {
                BuiltPage first;
                first.first = true;
                first.document = std::make_shared<OwnedDocument>();
                first.document->document = firstScreen(*whole, job.shape()).release();
                first.fonts = FontWarmer::samplesOf(*first.document->document);
                FontFaces::find(*first.document->document, first.fonts, first.document->document->defaultFont(),
                                job.stopped);
                handOver(std::move(first));
                waitWhileHeld(job);
            }
        }
    }
    if (job.stopped)
        return page;
    std::unique_ptr<QTextDocument> document
        = boundedPage(*whole, partEnd(*whole, cutInLastBlock), textCut, job.shape());
    whole.reset();
    page.pictures = picturesOf(*document);
    page.fonts = FontWarmer::samplesOf(*document);
    FontFaces::find(*document, page.fonts, document->defaultFont(), job.stopped);
    page.document = std::make_shared<OwnedDocument>();
    page.document->document = document.release();
    return page;
}

} // namespace

WebPageLoader::WebPageLoader(QObject *parent) : QObject(parent)
{
    connect(&m_pictures, &WebPictureLoader::finished, this, &WebPageLoader::finishIfDone);
}

WebPageLoader::~WebPageLoader()
{
    stop();
}

bool WebPageLoader::isAllowedScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString WebPageLoader::partNote()
{
    return kPartNote;
}

QTextDocument *WebPageLoader::ownDocument(const QString &html, const Shape &shape)
{
    return parsed(html, false, shape, QUrl()).release();
}

void WebPageLoader::stop()
{
    ++m_generation;
    m_waitingForPage = false;
    m_showingFirst = false;
    if (m_job) {
        m_job->stopped = true;
        firstScreenHold().changed.notify_all();
    }
    m_job.reset();
    if (m_bodyReader)
        m_bodyReader->forget();
    m_bodyReader = nullptr;
    // Deleted, not aborted: deleting it ends its transfer, and an abort is an
    // error on it, a second one where Qt already queued its own (a 404 come
    // as she left).
    if (m_pageReply)
        m_pageReply->deleteLater();
    m_pageReply = nullptr;
    m_fonts.stop();
    m_pictures.stop();
    // Until the view says where its screen is, every picture is near.
    m_pictures.setNearScreen(0, INT_MAX);
    m_document = nullptr;
}

void WebPageLoader::loadRequest(const QUrl &url, const Shape &shape)
{
    stop();
    if (!isAllowedScheme(url)) {
        m_shape = shape;
        fail(kUnsupportedAddress);
        return;
    }
    m_shape = shape;
    m_waitingForPage = true;
    QNetworkReply *reply = fetch(url);
    m_pageReply = reply;
    // Taken in as it comes, a piece a turn: read whole at its end, 8 MB held
    // the screen's thread for a third of a second.
    m_bodyReader = net::BodyReader::read(reply, kMaxPageBytes, [this, reply](QByteArray body, bool tooLarge) {
        m_bodyReader = nullptr;
        pageArrived(reply, std::move(body), tooLarge);
    });
}

void WebPageLoader::pageArrived(QNetworkReply *reply, QByteArray body, bool tooLarge)
{
    reply->deleteLater();
    m_pageReply = nullptr;
    // A gzip body is unpacked in the page's thread: 8 MB of it took the
    // screen's thread a tenth of a second.
    net::PackedBody packed = net::receivePackedBody(*reply, kMaxPageBytes, std::move(body));
    const net::ReceivedBody &received = packed.checked;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (tooLarge || received.tooLarge)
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
        startJob(std::move(packed), reply->rawHeader("Content-Type"), QString(), true, reply->url(), m_shape);
}

void WebPageLoader::loadText(const QString &html, const QUrl &base, const Shape &shape)
{
    stop();
    m_shape = shape;
    m_waitingForPage = true;
    startJob(net::PackedBody(), QByteArray(), html, false, base, shape);
}

void WebPageLoader::startJob(net::PackedBody body, const QByteArray &contentType, const QString &text, bool fromBytes,
                             const QUrl &base, const Shape &shape)
{
    auto job = std::make_shared<PageJob>(shape);
    job->body = std::move(body);
    job->contentType = contentType;
    job->text = text;
    job->fromBytes = fromBytes;
    job->base = base;
    m_job = job;
    runningPages().jobs.insert(job.get(), job);
    const int generation = m_generation;
    QPointer<WebPageLoader> self(this);
    PageWorkers::run([job, generation, self]() mutable {
        const auto handOver = [&job, generation, self](BuiltPage page) {
            if (job->stopped)
                return; // the document, if any, goes here
            // From here on the document is the screen's thread's, deleted
            // there whether the view takes it or not.
            if (page.document)
                page.document->document->moveToThread(QCoreApplication::instance()->thread());
            QMetaObject::invokeMethod(
                qApp,
                sys::handedOff([self, generation, page = std::move(page)]() mutable {
                    if (self && self->m_generation == generation)
                        self->pageBuilt(page);
                }),
                Qt::QueuedConnection);
        };
        if (!job->stopped)
            handOver(buildPage(*job, handOver));
        QMetaObject::invokeMethod(
            qApp, sys::handedOff([job] { runningPages().jobs.remove(job.get()); }), Qt::QueuedConnection);
        job.reset();
    });
}

void WebPageLoader::pageBuilt(BuiltPage &page)
{
    // After its first screens the page's thread goes on to the whole page:
    // leaving it must still stop that.
    if (!page.first)
        m_job.reset();
    switch (page.kind) {
    case BuiltPage::TooLarge:
        fail(kTooLarge);
        return;
    case BuiltPage::ConnectionLost:
        fail(kConnectionLost);
        return;
    case BuiltPage::NotText:
        fail(kNotText);
        return;
    case BuiltPage::Shown:
        break;
    }
    // Shown once its fonts are loaded here, a turn each; pages come in turn.
    auto built = std::make_shared<BuiltPage>(std::move(page));
    m_fonts.warm(std::exchange(built->fonts, {}), m_shape.font, [this, built] { showBuilt(*built); });
}

void WebPageLoader::showBuilt(BuiltPage &page)
{
    QTextDocument *document = page.document->take();
    // The first screens' pictures come with the whole page, the same ones.
    if (page.first) {
        m_showingFirst = true;
        emit pageReady(document);
        return;
    }
    m_waitingForPage = false;
    m_document = document;
    const int generation = m_generation;
    if (std::exchange(m_showingFirst, false))
        emit wholePageReady(document);
    else
        emit pageReady(document);
    if (generation != m_generation)
        return;
    if (page.refresh.isValid()) {
        emit refreshRequested(page.refresh);
        if (generation != m_generation)
            return;
    }
    m_pictures.load(document, page.pictures, std::max(1, m_shape.width - 2 * int(m_shape.margin)));
    finishIfDone();
}

void WebPageLoader::fail(const QString &reason)
{
    const int generation = m_generation;
    m_waitingForPage = false;
    emit pageReady(ownDocument(errorPage(reason), m_shape));
    if (generation == m_generation)
        emit failed(reason);
}

void WebPageLoader::finishIfDone()
{
    if (m_waitingForPage || !m_document || !m_pictures.isDone())
        return;
    m_document = nullptr;
    emit finished();
}

void WebPageLoader::setNearScreen(int firstPosition, int lastPosition)
{
    m_pictures.setNearScreen(firstPosition, lastPosition);
}

void WebPageLoader::setHoldAfterFirstScreen(bool held)
{
    FirstScreenHold &hold = firstScreenHold();
    {
        const std::lock_guard<std::mutex> lock(hold.mutex);
        hold.held = held;
    }
    hold.changed.notify_all();
}

void WebPageLoader::setQuitWaitMs(int ms)
{
    quitWaitMs = std::max(0, ms);
}

int WebPageLoader::pagesUnderWay()
{
    return int(runningPages().jobs.size());
}

QNetworkAccessManager *WebPageLoader::pageNetwork()
{
    return network();
}

int WebPageLoader::repliesAlive()
{
    return int(network()->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly).size());
}

} // namespace ui
