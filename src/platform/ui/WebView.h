// A web page view for the HTML the app shows (task contents, broadcasts,
// pages by address): rich text through QTextBrowser, no scripts, links of
// the schemes http and https only (a tapped link asks the delegate first,
// then opens here). Every page, by address or as text of any length, comes
// in through its WebPageLoader, which reads, bounds and fits it away from the
// screen and puts its pictures in; the view only shows the document it is
// handed (a long page's first screens, then the whole page in their place,
// where she is), laid out at its width a step a turn (PageLayoutStepper),
// and tells the loader where its screen is, so pictures load near it. When
// the page above her changes height (a picture comes in, an alt text takes
// its place), the text under her eyes stays where it is. A
// finger moves the page as the kit's scroll views move, gliding on when let
// go, and sideways where the page is wider than the view; a tap on a link
// opens it, a drag never selects text. When the page and the pictures near
// the screen are in and laid out, the delegate and the load-finished callback
// hear it, with the document's height at the view's width. A page with a meta
// refresh is left for the address it names, as a link the delegate is asked
// about (a few in a row at most).
#pragma once

#include "View.h"
#include "PageContentEdge.h"
#include "ScreenTurn.h"

#include "WebPageLoader.h"

#include <QTextBlock>
#include <QUrl>

#include <functional>

class QTextDocument;

namespace ui {

class PageLayoutStepper;

class WebView;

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
    // script would read as the body's offset height); while a long page is
    // still being laid out, the height laid out so far.
    qreal contentHeight() const;
    // The document as plain text (for tests and search).
    QString plainText() const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);

    static bool isAllowedScheme(const QUrl &url);

    // The note under a page shown in part.
    static QString partNote();
    // Meta refreshes followed one after another, at most.
    static constexpr int kMostRefreshesInARow = 5;

    // The pictures every web view shares are kept up to this many decoded
    // bytes, the least recently shown going first.
    static constexpr qint64 kPictureCacheBytes = WebPageLoader::kPictureCacheBytes;
    static void setPictureCacheLimit(qint64 bytes);
    static qint64 pictureCacheBytes();
    // Forgets the pictures and the addresses that failed.
    static void clearPictureCache();

    void layoutSubviews() override;

private:
    class Browser;
    friend class Browser;
    class Scroller;

    WebPageLoader::Shape shape() const;
    // Shows the page (or the error page) the loader made, from its top.
    void showDocument(QTextDocument *document);
    // Shows the whole page in place of its first screens, where she is.
    void showWholePage(QTextDocument *document);
    void replaceDocument(QTextDocument *document);
    void failed(const QString &reason);
    void finished();
    void linkClicked(const QUrl &url);
    void followRefresh(const QUrl &url);
    // Where the screen is, told to the loader now or at the next turn.
    void tellNearScreen();
    void nearScreenMoved();
    // The scroller's offset shown by the browser; past an edge the browser
    // itself moves, as the page pulled with the finger.
    void showOffset();
    // Shows the offset and keeps what she can reach next laid out.
    void followOffset();
    // The scroll range follows what is laid out.
    void followLayout();
    void laidOut();
    // Content changes: one above her moves the page by as much as it grew.
    void contentChanging(int from, int removed, int added);
    void contentChanged();

    Scroller *m_scroller = nullptr;
    Browser *m_browser = nullptr;
    PageLayoutStepper *m_stepper = nullptr;
    PageContentEdge m_contentEdge;
    WebPageLoader *m_loader = nullptr;
    WebViewDelegate *m_delegate = nullptr;
    std::function<void(qreal)> m_finished;
    QUrl m_url;
    bool m_loading = false;
    // The page and its pictures are in; finished once it is laid out.
    bool m_finishWhenLaidOut = false;
    bool m_showingOffset = false;
    bool m_keepingPlace = false;
    bool m_scrollEnabled = true;
    int m_refreshesInARow = 0;
    ScreenTurn m_nearScreenTurn;
    // The first block of the page's own flow after a change above her, and
    // where it stood before it.
    QTextBlock m_below;
    qreal m_belowWasAt = 0;
};

} // namespace ui
