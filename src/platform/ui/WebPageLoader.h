// The way a web view's page comes in, by address or as text: fetched (its
// body taken in a piece a turn as it comes), read in its charset, its markup
// bounded and parsed a piece at a time (PageMarkup), bounded (PageBound), on
// one of a few fixed workers (PageWorkers); the view is handed the document
// not laid out, its fonts its own (no font, format or document is used by a
// worker and the screen's thread at once).
// A page of more than one piece is handed over twice: its first screens as
// soon as its first piece is parsed, then the whole page, which begins with
// the same, to show in their place (so her first screen waits for no more
// than a piece, however long the page). Each is shown once the fonts its
// text asks for are loaded in the screen's thread, a turn each (FontWarmer).
// Then its pictures, by its WebPictureLoader, as they come near the screen.
//
// What a page shows depends on its bytes alone, never on a clock or the
// machine: its first 2 MB of markup, up to a fixed place in the parsed page
// (at least 300 K characters of text); a page longer than that shows its
// beginning with a note at its end. A page by address that is no text (NUL
// bytes, runs its charset cannot decode), that did not arrive whole or that
// came in a form this side cannot read is never shown: the view gets its own
// error page and the reason. A "text/plain" page is shown as the lines it
// has, nothing read as markup. A page with a meta refresh asks to be left
// for the address it names.
#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTextOption>
#include <QUrl>

#include "FontWarmer.h"
#include "WebPictureLoader.h"
#include "platform/net/ReplyFailure.h"

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTextDocument;

namespace net {
class BodyReader;
}

namespace ui {

// A page read, parsed and bounded (WebPageLoader.cpp).
struct BuiltPage;
struct PageJob;

class WebPageLoader : public QObject
{
    Q_OBJECT
public:
    // How the view lays a page out; the page is bounded with the same.
    struct Shape
    {
        QFont font;
        QTextOption textOption;
        int width = 320;
        qreal margin = 4;
    };

    explicit WebPageLoader(QObject *parent = nullptr);
    ~WebPageLoader() override;

    // Fetches the page (http or https only).
    void loadRequest(const QUrl &url, const Shape &shape);
    // The app's own text, of any length; relative picture addresses resolve
    // against the base.
    void loadText(const QString &html, const QUrl &base, const Shape &shape);
    // Nothing more of what is under way is heard; a page still being worked
    // on is dropped when its worker next looks.
    void stop();
    // Where the view's screen is, with a screen or so around it, in positions
    // of the document shown: pictures load there and are let go far from it.
    // Until it is called for a page, every picture of it is near.
    void setNearScreen(int firstPosition, int lastPosition);

    // A document for the app's own short markup (an empty page, the error
    // page), made here at once.
    static QTextDocument *ownDocument(const QString &html, const Shape &shape);

    static QString partNote();
    // Pages being read and parsed (or waiting for a worker), those of views already
    // gone included (they are dropped when done).
    static int pagesUnderWay();
    // Pages' network replies not yet deleted, answered or not.
    static int repliesAlive();
    // The network pages are fetched through: for a diagnosis, asking it
    // again.
    static QNetworkAccessManager *pageNetwork();
    // How long quitting waits for the steps of pages and pictures under way;
    // one still running then ends the process at once (sys::ExitStatus).
    static constexpr int kQuitWaitMs = 1000;
    // For a test that leaves its pages to the end.
    static void setQuitWaitMs(int ms);
    // For a test: every page's work, once it handed its first screens
    // over, waits until let go (or its page is left).
    static void setHoldAfterFirstScreen(bool held);
    static bool isAllowedScheme(const QUrl &url);

    static constexpr qint64 kPictureCacheBytes = WebPictureLoader::kPictureCacheBytes;
    static void setPictureCacheLimit(qint64 bytes) { WebPictureLoader::setPictureCacheLimit(bytes); }
    static qint64 pictureCacheBytes() { return WebPictureLoader::pictureCacheBytes(); }
    static void clearPictureCache() { WebPictureLoader::clearPictureCache(); }

signals:
    // The page to show (or its first screens), or the error page; the
    // receiver takes the document.
    void pageReady(QTextDocument *document);
    // After pageReady with the page's first screens: the whole page, which
    // begins as they do, to show in their place where she is.
    void wholePageReady(QTextDocument *document);
    // After pageReady with the error page: why the page cannot be shown.
    void failed(const QString &reason);
    // The whole page is shown and every picture near the screen is in or
    // failed.
    void finished();
    // After pageReady: the page asks to be left for `url` (a meta refresh,
    // http or https), now.
    void refreshRequested(const QUrl &url);

private:
    void pageArrived(QNetworkReply *reply, QByteArray body, bool tooLarge);
    void startJob(net::PackedBody body, const QByteArray &contentType, const QString &text, bool fromBytes,
                  const QUrl &base, const Shape &shape);
    void pageBuilt(BuiltPage &page);
    void showBuilt(BuiltPage &page);
    void fail(const QString &reason);
    void finishIfDone();

    int m_generation = 0;
    bool m_waitingForPage = false;
    // The page's first screens are shown; the whole page is still to come.
    bool m_showingFirst = false;
    Shape m_shape;
    std::shared_ptr<PageJob> m_job;
    QPointer<QNetworkReply> m_pageReply;
    // Takes the page's body in as it comes; a child of the reply.
    QPointer<net::BodyReader> m_bodyReader;
    QPointer<QTextDocument> m_document;
    WebPictureLoader m_pictures;
    FontWarmer m_fonts;
};

} // namespace ui
