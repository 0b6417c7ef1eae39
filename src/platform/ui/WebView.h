// A web page view for the HTML the app shows (task contents, broadcasts,
// pages by address): rich text through QTextBrowser, no scripts, pictures
// fetched over http and https (never a local file), links of those two
// schemes only (a tapped link asks the delegate first, then opens here).
// When the page and its pictures are in, the delegate and the load-finished
// callback hear it, with the document's height at the view's width.
//
// A page by address is read as text in its charset away from the screen; one
// that is no text (NUL bytes, runs its charset cannot decode), that did not
// arrive whole or that came in a form this side cannot read is never shown:
// the view shows its own error page instead and tells the delegate why. A
// page longer than the screen can lay out in a moment shows its beginning
// with a note at its end.
#pragma once

#include "View.h"

#include <QPointer>
#include <QSet>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QNetworkReply;

namespace net {
struct ReceivedBody;
}

namespace ui {

class WebView;
// A page read and fitted to what the screen can lay out (WebView.cpp).
struct FittedPage;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual bool webViewShouldStartLoadWithRequestNavigationType(WebView *, const QUrl &, WebViewNavigationType)
    {
        return true;
    }
    virtual void webViewDidStartLoad(WebView *) { }
    virtual void webViewDidFinishLoad(WebView *) { }
    virtual void webViewDidFailLoadWithError(WebView *, const QString &) { }
};

class WebView : public View
{
    Q_OBJECT
public:
    explicit WebView(QWidget *parent = nullptr);
    explicit WebView(const QRectF &frame, QWidget *parent = nullptr);
    ~WebView() override;

    // Fetches the page (http or https only) and shows it.
    void loadRequest(const QUrl &url);
    // Relative picture addresses resolve against the base (none: only
    // absolute ones load).
    void loadHTMLStringBaseURL(const QString &html, const QUrl &baseUrl = QUrl());
    void stopLoading();
    bool isLoading() const { return m_loading; }
    QUrl url() const { return m_url; }

    WebViewDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(WebViewDelegate *delegate) { m_delegate = delegate; }
    // Also called when loading finishes, with contentHeight().
    void onLoadFinished(std::function<void(qreal height)> callback) { m_finished = std::move(callback); }

    // Height of the laid-out document at the view's width (what a page
    // script would read as the body's offset height).
    qreal contentHeight() const;
    // The document as plain text (for tests and search).
    QString plainText() const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);

    static bool isAllowedScheme(const QUrl &url);

    // The note under a page shown in part.
    static QString partNote();

    // The pictures every web view shares are kept up to this many decoded
    // bytes, the least recently shown going first.
    static constexpr qint64 kPictureCacheBytes = 32 * 1024 * 1024;
    static void setPictureCacheLimit(qint64 bytes);
    static qint64 pictureCacheBytes();
    // Forgets the pictures and the addresses that failed.
    static void clearPictureCache();

    void layoutSubviews() override;

private:
    class Browser;
    friend class Browser;

    // Reads the page (bytes in their charset, or text already) and fits it to
    // what the screen can lay out, away from the screen; then displays it.
    void fitThenDisplay(const QByteArray &bytes, const QByteArray &contentType, const QString &text, const QUrl &base);
    void pageFitted(const FittedPage &page, const QUrl &base);
    void fail(const QString &reason);
    void display(const QString &html, const QUrl &base);
    // Sets the document from the page's HTML, with the note when shown in part.
    void showPage();
    void fetchImage(const QUrl &url);
    void imageArrived(const QNetworkReply &reply, const net::ReceivedBody &received);
    void finishIfDone();
    void linkClicked(const QUrl &url);

    Browser *m_browser = nullptr;
    WebViewDelegate *m_delegate = nullptr;
    std::function<void(qreal)> m_finished;
    QUrl m_url;
    QUrl m_base;
    QString m_html;
    bool m_loading = false;
    bool m_inPart = false;
    // Set to stop the page being fitted: another load or this view's end.
    std::shared_ptr<std::atomic<bool>> m_fitting;
    bool m_scrollEnabled = true;
    int m_generation = 0;
    QPointer<QNetworkReply> m_pageReply;
    QList<QPointer<QNetworkReply>> m_imageReplies;
    // Pictures asked for since the page was set: one that failed is not
    // asked for again by the layout that follows.
    QSet<QUrl> m_tried;
};

} // namespace ui
