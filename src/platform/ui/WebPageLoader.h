// The way a web view's page comes in, by address or as text: fetched, read in
// its charset, parsed once (a beginning, its markup bounded by PageMarkup),
// bounded (PageBound) and fitted to what the screen lays out in a moment, in a
// thread of the page's own; then its pictures, by its WebPictureLoader.
//
// A page by address that is no text (NUL bytes, runs its charset cannot
// decode), that did not arrive whole or that came in a form this side cannot
// read is never shown: the view gets its own error page and the reason. A
// "text/plain" page is shown as the lines it has, nothing read as markup. A
// page longer than the screen can lay out in a moment shows its beginning
// with a note at its end.
#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTextOption>
#include <QUrl>

#include "WebPictureLoader.h"
#include "platform/net/ReplyFailure.h"

#include <memory>

class QNetworkReply;
class QTextDocument;

namespace ui {

// A page read, bounded, fitted and parsed (WebPageLoader.cpp).
struct BuiltPage;
struct PageJob;

class WebPageLoader : public QObject
{
    Q_OBJECT
public:
    // How the view lays a page out; the page is fitted with the same.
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
    // on is dropped when its thread next looks.
    void stop();

    // A document for the app's own short markup (an empty page, the error
    // page), made here at once.
    static QTextDocument *ownDocument(const QString &html, const Shape &shape);

    static QString partNote();
    // Pages being read and fitted in their threads, those of views already
    // gone included (they are dropped when done).
    static int pagesUnderWay();
    // The status the process ends with when quitting has to end it before a
    // page's thread did (0 unless set): a test run keeps its failures.
    static void setStatusIfQuitCutShort(int status);
    static bool isAllowedScheme(const QUrl &url);

    static constexpr qint64 kPictureCacheBytes = WebPictureLoader::kPictureCacheBytes;
    static void setPictureCacheLimit(qint64 bytes) { WebPictureLoader::setPictureCacheLimit(bytes); }
    static qint64 pictureCacheBytes() { return WebPictureLoader::pictureCacheBytes(); }
    static void clearPictureCache() { WebPictureLoader::clearPictureCache(); }

signals:
    // The page to show, or the error page; the receiver takes the document.
    void pageReady(QTextDocument *document);
    // After pageReady with the error page: why the page cannot be shown.
    void failed(const QString &reason);
    // The page is shown and every picture it asked for is in or failed.
    void finished();

private:
    void startJob(net::PackedBody body, const QByteArray &contentType, const QString &text, bool fromBytes,
                  const QUrl &base, const Shape &shape);
    void pageBuilt(BuiltPage &page);
    void fail(const QString &reason);
    void finishIfDone();

    int m_generation = 0;
    bool m_waitingForPage = false;
    Shape m_shape;
    std::shared_ptr<PageJob> m_job;
    QPointer<QNetworkReply> m_pageReply;
    QPointer<QTextDocument> m_document;
    WebPictureLoader m_pictures;
};

} // namespace ui
