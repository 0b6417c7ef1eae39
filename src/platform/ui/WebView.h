// A phone's web view over the browser engine (WebEngine): the page is
// parsed, laid out, scripted and drawn in a process of its own, so no page
// holds the screen's thread and a page that crashes costs only itself.
//
// - A finger (the kit's press, move and release) drives the page as touch:
//   a drag scrolls it and a flick glides on, a tap on a link follows it, a
//   press that moved past the kit's slop taps nothing, a drag never selects.
// - Every navigation of the page is decided here: http and https only, then
//   the delegate; a page moving itself on is followed a few times in a row at
//   most; a new window opens in this view when a tap asked for it, never
//   otherwise; downloads, permissions, file choosers, plugins and
//   certificate errors are refused.
// - A load that fails, or a page whose process ends, shows the view's own
//   error with "重新加载".
// - The app's own HTML (loadHTMLStringBaseURL) reads relative addresses
//   against its base and reports its content height as it changes.
#pragma once

#include "View.h"
#include "WebEngineApi.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace ui {

class LoadStall;
class ProgressHud;
class WebFinger;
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

class WebView : public View,
                private WebEnginePageHost
{
    Q_OBJECT
public:
    explicit WebView(QWidget *parent = nullptr);
    explicit WebView(const QRectF &frame, QWidget *parent = nullptr);
    ~WebView() override;

    // Loads the page (http or https only; anything else shows the error).
    void loadRequest(const QUrl &url);
    // The app's own HTML; relative addresses resolve against the base.
    void loadHTMLStringBaseURL(const QString &html, const QUrl &baseUrl = QUrl());
    void stopLoading();
    // Gives the load under way up, as the stall rule does once it has not
    // moved on for kStallMs (LoadStall): the engine stops it and the page
    // stays as far as it came, live (it scrolls, its links work); a page
    // that came to nothing shows the view's error.
    void giveUpLoad();
    // Loads again what was last asked for (the error's "重新加载").
    void reload();
    bool isLoading() const { return m_loading; }
    // What was last asked for (for the app's own HTML, its base).
    QUrl url() const { return m_url; }

    WebViewDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(WebViewDelegate *delegate) { m_delegate = delegate; }
    // Called when a load finishes, with contentHeight(); for the app's own
    // HTML again each time its content height changes after that.
    void onLoadFinished(std::function<void(qreal height)> callback) { m_finished = std::move(callback); }
    // The load's progress, 0 to 100, as it goes.
    void onProgress(std::function<void(int percent)> callback) { m_progress = std::move(callback); }
    int progress() const { return m_percent; }

    // The page's content height at the view's width (at least the view's).
    qreal contentHeight() const { return m_contentHeight; }
    // The page's text as the engine gives it, later (on the screen's thread);
    // empty while the view shows its error.
    void readText(std::function<void(const QString &text)> callback) const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);

    // Whether the view shows its own error, and the reason it gives.
    bool isShowingError() const;
    QString errorReason() const { return m_errorReason; }

    static bool isAllowedScheme(const QUrl &url);
    // Page-started navigations followed one after another, at most.
    static constexpr int kMostSelfNavigationsInARow = 5;
    // Redirects followed one after another, at most.
    static constexpr int kMostRedirectsInARow = 20;
    // A load that has not moved on for this long is given up; a page whose
    // process works this long without answering the view is told as not
    // answering.
    static constexpr int kStallMs = 30000;
    // Another wait than kStallMs (tests); 0 restores it.
    static void setStallMs(int ms);

    // What the error says, over its reason.
    static QString errorTitle();
    static QString reloadTitle();

    // Views whose page is loading, in the whole app.
    static int pagesUnderWay();
    // Pages of many frames gone so far: those that let go of every frame
    // first, and those cut short (they stopped answering) that went whole;
    // and those letting go of them now, unseen; and the frames they let go
    // of a batch at a time (the rest went with their document).
    struct FramePagesGone
    {
        int letGo = 0;
        int cutShort = 0;
        int going = 0;
        int framesReached = 0;
    };
    static FramePagesGone framePagesGone();
    // The process that shows the page (0 before it has one).
    qint64 renderProcessPid() const;
    // The engine's widget that draws the page and takes the finger (nullptr
    // until the engine's first page has begun).
    QWidget *pageWidget() const;

    // Forgets every web session (at logout).
    static void clearWebData();
    // Starts the browser engine ahead of the first web view, once (a no-op
    // once it runs): its start is a long turn of the screen's thread.
    static void startEngine();
    static bool isEngineStarted();
    // Starts it at the first moment the screen has been still for a while
    // (IdleMoment), unless `context` is gone by then or the device is
    // short of memory; only where it is allowed (the app allows it once it
    // has started: tests and tools start no engine unasked).
    static void startEngineWhenSettled(QObject *context);
    static void allowEngineWarmUp(bool allowed);
    // How still, and how much memory the device must have free.
    static constexpr int kSettledMs = 1500;
    static constexpr int kWarmUpLeastFreeMb = 1024;

    // What the page has handed the screen's thread so far (PageGuard).
    quint64 engineTraffic() const;
    // Whether the view tells that its page does not answer (a script that
    // never yields): over what the page drew, with "重新加载", until it
    // answers again.
    bool isShowingNoAnswer() const;
    // Looks the stall rule has taken at the page (tests wait on them).
    quint64 stallLooks() const;
    // The page took more than it may (PageGuard): its process ends and the
    // view says so.
    void endPageForResources();

    void layoutSubviews() override;

protected:
    void userInteractionChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class PageGuard;
    class ErrorView;
    class NoAnswerBar;

    // The stall rule's word: the page does not answer, or answers again.
    void pageNotAnswering();
    // The load under way drew, or brought a page, or all its bytes.
    bool loadCameToSomething() const;
    void pageAnswered();
    void hideNoAnswer();
    void watchPageWidget();
    void engineOpened(const WebEngineApi *api);
    void makePage();
    void leavePage();
    void watchStall();
    void deleteLeavingPages();
    void startLoad();
    void loadInEngine();
    void showError(const QString &reason);
    void hideError();
    void setLoading(bool loading);
    void failLoad(const QString &reason);
    void followInteraction();

    // What the engine's page tells.
    void engineLoadStarted() override;
    void engineLoadProgressed(int percent) override;
    void engineLoadEnded(bool ok, const QString &reason) override;
    void engineLoadStopped(const QUrl &shown) override;
    void engineProcessEnded(const QString &reason) override;
    void engineContentHeightChanged(qreal height) override;
    bool engineShouldNavigate(const QUrl &url, EngineNavigation kind, bool isMainFrame) override;
    bool decideNavigation(const QUrl &url, EngineNavigation kind, bool isMainFrame);
    void engineNewWindowRequested(const QUrl &url, bool userInitiated) override;
    void engineDownloadRefused() override;

    const WebEngineApi *m_api = nullptr;
    WebEnginePage *m_engine = nullptr;
    std::vector<WebEnginePage *> m_leavingPages;
    LoadStall *m_stall = nullptr;
    ErrorView *m_errorView = nullptr;
    NoAnswerBar *m_noAnswer = nullptr;
    // The word that downloads are refused, while it shows.
    QPointer<ProgressHud> m_downloadHud;
    // The finger on the page, cancelled before the page goes.
    QPointer<WebFinger> m_finger;
    QPointer<QWidget> m_pageWidget;
    WebViewDelegate *m_delegate = nullptr;
    std::function<void(qreal)> m_finished;
    std::function<void(int)> m_progress;
    QUrl m_url;
    // The app's own HTML, kept for a reload.
    QString m_html;
    bool m_isOwnHtml = false;
    // What was shown before the page moved on in the load under way: kept
    // again if the load ends without a new page.
    struct Shown
    {
        QUrl url;
        QString html;
        bool isOwnHtml = false;
    };
    std::optional<Shown> m_beforeLoad;
    // Asked for before the engine was open: loaded once it is.
    bool m_loadWhenOpen = false;
    // The app's own load or the address it asked for: allowed without the
    // delegate, once.
    bool m_appLoadPending = false;
    bool m_loading = false;
    // The engine's page has been given a load (the next one the app asks
    // for gets a fresh page), and has shown one.
    bool m_pageUsed = false;
    bool m_hasPage = false;
    bool m_finishedOnce = false;
    // The page drew in the load under way (its widget painted since the
    // load began).
    bool m_drewSinceLoad = false;
    // Why the view ended its page's process itself, told when it has ended.
    QString m_endingReason;
    bool m_scrollEnabled = true;
    int m_percent = 0;
    int m_selfNavigationsInARow = 0;
    int m_redirectsInARow = 0;
    // Her taps on the page not yet matched by a link it followed.
    int m_tapsUnspent = 0;
    // Downloads the page asked for since her last tap.
    int m_downloadsUntapped = 0;
    qreal m_contentHeight = 0;
    QString m_errorReason;
};

} // namespace ui
