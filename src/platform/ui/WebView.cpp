#include "WebView.h"

#include "Button.h"
#include "Font.h"
#include "IdleMoment.h"
#include "InteractionPause.h"
#include "Label.h"
#include "LoadStall.h"
#include "PageGuard.h"
#include "ProgressHud.h"
#include "WebEngineModule.h"
#include "WebFinger.h"

#include "platform/sys/EngineProcess.h"
#include "platform/sys/Memory.h"
#include "platform/sys/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// What the engine told each view and what it was told back, for finding a
// page's trouble: QT_LOGGING_RULES="zelvara.webview*.debug=true" (the
// tests run with it, so a failing one shows its pages' story).
Q_LOGGING_CATEGORY(lcWebView, "zelvara.webview", QtWarningMsg)

int g_pagesUnderWay = 0;

const QString kUnsupportedAddress = QStringLiteral("只能打开 http 和 https 开头的网页地址。");
const QString kNoDownloads = QStringLiteral("应用内不能下载文件。");
const QString kNoEngine = QStringLiteral("无法显示网页。");
const QString kNothingShown = QStringLiteral("网页没有可以显示的内容。");
const QString kStalled = QStringLiteral("网页很久没有加载完，已停止加载。");
const QString kTooMuch = QStringLiteral("网页占用的资源太多，已被停止。");
const QString kNoAnswer = QStringLiteral("网页没有响应");

// A load that has not moved on for kStallMs is given up, and a page that
// works that long without answering is told as such: nothing loads on
// screen for good without her knowing why. A long page still being read,
// or one whose process is busy, moves on.
int g_stallMs = 0;

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

// The view's own error: what happened, in a line, and "重新加载".
class WebView::ErrorView : public View
{
public:
    ErrorView(WebView *web) : View(web)
    {
        setBackgroundColor(Qt::white);
        m_title = new Label(this);
        m_title->setFont(Font::systemFontOfSize(17));
        m_title->setTextColor(QColor(0x33, 0x33, 0x33));
        m_title->setTextAlignment(TextAlignment::Center);
        m_title->setText(errorTitle());
        m_reason = new Label(this);
        m_reason->setFont(Font::systemFontOfSize(14));
        m_reason->setTextColor(QColor(0x99, 0x99, 0x99));
        m_reason->setTextAlignment(TextAlignment::Center);
        m_reason->setNumberOfLines(0);
        m_reload = new Button(this);
        m_reload->setTitleForState(reloadTitle());
        m_reload->setTitleColorForState(QColor(0xff, 0x52, 0x7b));
        m_reload->setTitleFont(Font::systemFontOfSize(16));
        m_reload->onTouchUpInside([web] { web->reload(); });
    }

    void setReason(const QString &reason)
    {
        m_reason->setText(reason);
        layoutSubviews();
    }

    void layoutSubviews() override
    {
        const qreal width = bounds().width();
        const qreal top = std::min<qreal>(60, std::max<qreal>(0, bounds().height() / 2 - 60));
        m_title->setFrame(QRectF(15, top, width - 30, 24));
        const qreal reasonHeight = std::max<qreal>(20, m_reason->sizeThatFits(QSizeF(width - 30, 200)).height());
        m_reason->setFrame(QRectF(15, top + 32, width - 30, reasonHeight));
        m_reload->setFrame(QRectF(width / 2 - 60, top + 40 + reasonHeight, 120, 40));
    }

private:
    Label *m_title = nullptr;
    Label *m_reason = nullptr;
    Button *m_reload = nullptr;
};

// Over a page that does not answer (its script never yields): what it is,
// and "重新加载". The page stays beneath it as far as it drew.
class WebView::NoAnswerBar : public View
{
public:
    static constexpr qreal kHeight = 44;

    NoAnswerBar(WebView *web) : View(web)
    {
        setBackgroundColor(QColor(0x33, 0x33, 0x33, 0xe6));
        m_text = new Label(this);
        m_text->setFont(Font::systemFontOfSize(14));
        m_text->setTextColor(Qt::white);
        m_text->setText(kNoAnswer);
        m_reload = new Button(this);
        m_reload->setTitleForState(reloadTitle());
        m_reload->setTitleColorForState(QColor(0xff, 0x52, 0x7b));
        m_reload->setTitleFont(Font::systemFontOfSize(15));
        m_reload->onTouchUpInside([web] { web->reload(); });
    }

    void layoutSubviews() override
    {
        const qreal width = bounds().width();
        m_text->setFrame(QRectF(15, 0, width - 125, kHeight));
        m_reload->setFrame(QRectF(width - 105, 2, 100, kHeight - 4));
    }

private:
    Label *m_text = nullptr;
    Button *m_reload = nullptr;
};

WebView::WebView(QWidget *parent) : View(parent)
{
    // The finger is the page's: the kit's slop rule is kept by WebFinger.
    setProperty("ui_claimsDrags", true);
    WebEngineModule::whenOpen(this, [this](const WebEngineApi *api) { engineOpened(api); });
}

WebView::WebView(const QRectF &frame, QWidget *parent) : WebView(parent)
{
    setFrame(frame);
}

WebView::~WebView()
{
    // A finger still on the page ends before the page goes.
    if (m_finger)
        m_finger->cancel();
    if (m_engine)
        PageGuard::watchLeft(m_engine->renderProcessPid());
    PageGuard::forget(this);
    m_progress = nullptr;
    setLoading(false);
    deleteLeavingPages();
    if (WebEnginePage *page = std::exchange(m_engine, nullptr))
        page->retire();
}

void WebView::deleteLeavingPages()
{
    for (WebEnginePage *page : std::exchange(m_leavingPages, {}))
        page->retire();
}

void WebView::engineOpened(const WebEngineApi *api)
{
    if (!api) {
        failLoad(kNoEngine);
        return;
    }
    // Its page (the engine's start, with the first) and the page's first
    // widget are long turns of the screen's thread: made once the screen
    // that shows the view has come to rest, never in the middle of its push.
    InteractionPause::whenOver(this, [this, api] {
        m_api = api;
        makePage();
        if (std::exchange(m_loadWhenOpen, false))
            loadInEngine();
    });
}

void WebView::leavePage()
{
    // A finger still on it ends first. The page goes, and its process with
    // it, once the engine's call that may have led here has returned.
    if (m_finger)
        m_finger->cancel();
    if (WebEnginePage *before = std::exchange(m_engine, nullptr)) {
        PageGuard::watchLeft(before->renderProcessPid());
        before->view()->hide();
        m_leavingPages.push_back(before);
        QTimer::singleShot(0, this, [this] { deleteLeavingPages(); });
    }
}

void WebView::makePage()
{
    leavePage();
    m_pageUsed = false;
    m_hasPage = false;
    m_drewSinceLoad = false;
    m_downloadsUntapped = 0;
    m_endingReason.clear();
    m_engine = m_api->makePage(this, this);
    PageGuard::watch(this);
    QWidget *engineView = m_engine->view();
    m_finger = new WebFinger(
        engineView, [this] { return isUserInteractionEnabled(); }, [this] { return m_scrollEnabled; },
        [this] {
            ++m_tapsUnspent;
            m_downloadsUntapped = 0;
            if (m_engine)
                m_engine->tapped();
        });
    // The widget the engine draws the page in comes with its first page.
    engineView->installEventFilter(this);
    engineView->show();
    layoutSubviews();
    if (m_noAnswer)
        m_noAnswer->raise();
    if (m_errorView)
        m_errorView->raise();
}

bool WebView::isAllowedScheme(const QUrl &url)
{
    return isWebScheme(url.scheme().toLower());
}

QString WebView::errorTitle()
{
    return QStringLiteral("网页无法打开");
}

QString WebView::reloadTitle()
{
    return QStringLiteral("重新加载");
}

int WebView::pagesUnderWay()
{
    return g_pagesUnderWay;
}

qint64 WebView::renderProcessPid() const
{
    return m_engine ? m_engine->renderProcessPid() : 0;
}

QWidget *WebView::pageWidget() const
{
    if (!m_engine)
        return nullptr;
    QWidget *view = m_engine->view();
    return view->focusProxy() ? view->focusProxy() : nullptr;
}

quint64 WebView::engineTraffic() const
{
    return m_engine ? m_engine->traffic() : 0;
}

void WebView::startEngine()
{
    WebEngineModule::whenOpen(QCoreApplication::instance(), [](const WebEngineApi *api) {
        if (api)
            api->start();
    });
}

namespace {

bool g_warmUpAllowed = false;

bool shortOfMemory()
{
    const qint64 available = sys::Memory::availableBytes();
    return available >= 0 && available < qint64(WebView::kWarmUpLeastFreeMb) * 1024 * 1024;
}

} // namespace

void WebView::allowEngineWarmUp(bool allowed)
{
    g_warmUpAllowed = allowed;
}

void WebView::startEngineWhenSettled(QObject *context)
{
    if (!g_warmUpAllowed || isEngineStarted())
        return;
    // The engine's library opens on a thread of its own at one still
    // moment; the engine starts on the screen's thread at the next.
    IdleMoment::after(kSettledMs, context, [context] {
        if (shortOfMemory())
            return;
        WebEngineModule::whenOpen(context, [context](const WebEngineApi *api) {
            if (!api)
                return;
            IdleMoment::after(kSettledMs / 5, context, [api] {
                if (!shortOfMemory())
                    api->start();
            });
        });
    });
}

WebView::FramePagesGone WebView::framePagesGone()
{
    FramePagesGone gone;
    if (const WebEngineApi *api = WebEngineModule::api())
        api->framePagesGone(&gone.letGo, &gone.cutShort, &gone.going, &gone.framesReached);
    return gone;
}

bool WebView::isEngineStarted()
{
    return WebEngineModule::isEngineStarted();
}

void WebView::clearWebData()
{
    if (const WebEngineApi *api = WebEngineModule::api()) {
        api->clearData();
        return;
    }
    // The engine has not started in this run: its folder goes whole.
    QDir folder(sys::Paths::data() + QStringLiteral("/web"));
    if (folder.exists())
        folder.removeRecursively();
}

bool WebView::isShowingError() const
{
    return m_errorView && !m_errorView->isHidden();
}

void WebView::loadRequest(const QUrl &url)
{
    m_url = url;
    m_isOwnHtml = false;
    m_html.clear();
    if (!isAllowedScheme(url) || url.host().isEmpty()) {
        m_loadWhenOpen = false;
        if (m_engine)
            m_engine->stop();
        failLoad(kUnsupportedAddress);
        return;
    }
    startLoad();
}

void WebView::loadHTMLStringBaseURL(const QString &html, const QUrl &baseUrl)
{
    m_url = baseUrl;
    m_isOwnHtml = true;
    m_html = html;
    startLoad();
}

void WebView::reload()
{
    if (m_isOwnHtml || isAllowedScheme(m_url))
        startLoad();
}

void WebView::startLoad()
{
    hideError();
    hideNoAnswer();
    if (m_stall)
        m_stall->begin();
    m_finishedOnce = false;
    m_beforeLoad.reset();
    m_selfNavigationsInARow = 0;
    m_redirectsInARow = 0;
    m_tapsUnspent = 0;
    setLoading(true);
    const QPointer<WebView> self(this);
    if (m_delegate)
        m_delegate->webViewDidStartLoad(this);
    if (!self)
        return;
    if (!m_api) {
        m_loadWhenOpen = true;
        return;
    }
    loadInEngine();
}

void WebView::loadInEngine()
{
    // The app leaves the page it showed for another: in a page of its own,
    // so nothing of the last one (a script that never yields, in the
    // process a page of the same site would share) holds up the next.
    if (m_pageUsed || !m_engine)
        makePage();
    m_pageUsed = true;
    m_appLoadPending = true;
    if (m_isOwnHtml)
        m_engine->setHtml(m_html, m_url);
    else
        m_engine->load(m_url);
}

void WebView::stopLoading()
{
    m_appLoadPending = false;
    m_loadWhenOpen = false;
    if (m_engine)
        m_engine->stop();
    setLoading(false);
}

void WebView::setLoading(bool loading)
{
    if (loading)
        watchStall();
    else if (m_stall)
        m_stall->stop();
    if (m_loading == loading)
        return;
    m_loading = loading;
    g_pagesUnderWay += loading ? 1 : -1;
    // However it ended (its error too), the load's progress is at its end.
    if (!loading) {
        m_percent = 100;
        if (m_progress)
            m_progress(m_percent);
    }
}

void WebView::watchStall()
{
    if (!m_stall) {
        const auto look = [this](std::function<void(qint64)> answer) {
            if (m_engine)
                m_engine->measureDocument(std::move(answer));
        };
        const auto work = [this] { return sys::processWork(renderProcessPid()); };
        m_stall = new LoadStall(this, look, work,
                                {[this] { giveUpLoad(); }, [this] { pageNotAnswering(); }, [this] { pageAnswered(); }});
        m_stall->setStallMs(g_stallMs > 0 ? g_stallMs : kStallMs);
    }
    m_stall->movedOn();
}

void WebView::setStallMs(int ms)
{
    g_stallMs = std::max(ms, 0);
}

void WebView::giveUpLoad()
{
    qCDebug(lcWebView) << this << "load stalled at" << m_percent << "drew" << m_drewSinceLoad;
    if (!m_loading)
        return;
    // Its page never came to be.
    if (!m_engine) {
        m_loadWhenOpen = false;
        failLoad(kStalled);
        return;
    }
    // The engine stops what is still on its way (a picture whose host never
    // answers, a server gone silent) when it gets to it; the page stays
    // live as far as it came, and the load ends here and now.
    const bool cameToSomething = loadCameToSomething();
    m_engine->stop();
    if (!m_loading)
        return;
    if (cameToSomething)
        engineLoadEnded(true, QString());
    else
        failLoad(kStalled);
}

bool WebView::loadCameToSomething() const
{
    return m_hasPage || m_drewSinceLoad || m_percent >= 100;
}

void WebView::pageNotAnswering()
{
    qCDebug(lcWebView) << this << "page does not answer; loading" << m_loading;
    if (!m_loading)
        return;
    if (!m_engine) {
        giveUpLoad();
        return;
    }
    // Its process is not ended: it may yet answer (a long layout on a slow
    // device), and goes when she leaves or reloads, or by the guard's
    // bounds.
    if (loadCameToSomething()) {
        if (!m_noAnswer)
            m_noAnswer = new NoAnswerBar(this);
        m_noAnswer->setHidden(false);
        layoutSubviews();
        m_noAnswer->raise();
        if (m_errorView)
            m_errorView->raise();
        engineLoadEnded(true, QString());
    } else {
        failLoad(kStalled);
    }
    if (m_stall)
        m_stall->awaitAnswer();
}

void WebView::pageAnswered()
{
    qCDebug(lcWebView) << this << "page answers again";
    hideNoAnswer();
}

void WebView::hideNoAnswer()
{
    if (m_noAnswer)
        m_noAnswer->setHidden(true);
}

void WebView::endPageForResources()
{
    if (!m_engine)
        return;
    hideNoAnswer();
    m_endingReason = kTooMuch;
    m_engine->endProcess();
}

bool WebView::isShowingNoAnswer() const
{
    return m_noAnswer && !m_noAnswer->isHidden();
}

quint64 WebView::stallLooks() const
{
    return m_stall ? m_stall->looks() : 0;
}

bool WebView::engineShouldNavigate(const QUrl &url, EngineNavigation kind, bool isMainFrame)
{
    const bool go = decideNavigation(url, kind, isMainFrame);
    qCDebug(lcWebView) << this << "navigation" << url.toString().left(200) << int(kind) << isMainFrame << "->" << go
                       << "self" << m_selfNavigationsInARow << "redirects" << m_redirectsInARow;
    return go;
}

bool WebView::decideNavigation(const QUrl &url, EngineNavigation kind, bool isMainFrame)
{
    const QString scheme = url.scheme().toLower();
    if (!isMainFrame) {
        // Frames inside a page: web pages and what the page made itself.
        return isWebScheme(scheme) || scheme == QLatin1String("about") || scheme == QLatin1String("data")
               || scheme == QLatin1String("blob");
    }
    if (std::exchange(m_appLoadPending, false)
        && (kind == EngineNavigation::Typed || kind == EngineNavigation::Other)) {
        // What the app itself asked for: its address, or its own HTML (a
        // data address, or the engine's own scheme for a long one).
        if (m_isOwnHtml)
            return !isWebScheme(scheme) || url == m_url;
        return isWebScheme(scheme);
    }
    if (!isWebScheme(scheme))
        return false;
    // The engine calls every navigation a script starts once its page has
    // loaded a link clicked; only her tap is one.
    WebViewNavigationType asked = WebViewNavigationType::Other;
    switch (kind) {
    case EngineNavigation::LinkClicked:
        if (m_tapsUnspent > 0)
            asked = WebViewNavigationType::LinkClicked;
        break;
    case EngineNavigation::FormSubmitted:
        asked = WebViewNavigationType::FormSubmitted;
        break;
    case EngineNavigation::BackForward:
        asked = WebViewNavigationType::BackForward;
        break;
    case EngineNavigation::Reload:
        asked = WebViewNavigationType::Reload;
        break;
    default:
        break;
    }
    // A page that moves itself on (a script, a refresh, a link its script
    // clicked) is followed a few times in a row at most, and redirects (the
    // server's, or a script's while the page loads) a few more; her tap
    // starts both counts again.
    const bool tapped = kind == EngineNavigation::LinkClicked && m_tapsUnspent > 0;
    const bool redirect = kind == EngineNavigation::Redirect;
    const bool bySelf = !tapped && !redirect;
    if (tapped) {
        --m_tapsUnspent;
        m_selfNavigationsInARow = 0;
        m_redirectsInARow = 0;
    }
    if (bySelf && m_selfNavigationsInARow >= kMostSelfNavigationsInARow)
        return false;
    if (redirect && m_redirectsInARow >= kMostRedirectsInARow)
        return false;
    const QPointer<WebView> self(this);
    if (m_delegate && !m_delegate->webViewShouldStartLoadWithRequestNavigationType(this, url, asked))
        return false;
    if (!self)
        return false;
    if (bySelf)
        ++m_selfNavigationsInARow;
    if (redirect)
        ++m_redirectsInARow;
    if (!m_beforeLoad)
        m_beforeLoad = Shown{m_url, m_html, m_isOwnHtml};
    m_url = url;
    m_isOwnHtml = false;
    m_html.clear();
    return true;
}

void WebView::engineNewWindowRequested(const QUrl &url, bool userInitiated)
{
    // Only a tap opens another page, and in this view; a script's windows
    // (a flood of them included) open nothing.
    if (!userInitiated || !isAllowedScheme(url))
        return;
    const QPointer<WebView> self(this);
    QTimer::singleShot(0, this, [self, url] {
        if (!self)
            return;
        if (self->m_delegate
            && !self->m_delegate->webViewShouldStartLoadWithRequestNavigationType(self, url,
                                                                                  WebViewNavigationType::LinkClicked))
            return;
        if (self)
            self->loadRequest(url);
    });
}

void WebView::engineDownloadRefused()
{
    qCDebug(lcWebView) << this << "download refused";
    if (++m_downloadsUntapped > PageGuard::kMostDownloadsUntapped) {
        m_downloadsUntapped = 0;
        endPageForResources();
        return;
    }
    // The engine tells of the download after the load it ended: an error
    // for want of a page then says why.
    if (isShowingError() && m_errorReason == kNothingShown)
        showError(kNoDownloads);
    // One word of it at a time: a page asking in a loop gets no flood of
    // them.
    if (!isVisible() || m_downloadHud)
        return;
    ProgressHud *hud = ProgressHud::showHUDAddedToAnimated(this, true);
    hud->setMode(ProgressHud::Mode::Text);
    hud->setLabelText(kNoDownloads);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hideAfterDelay(true, 2.0);
    m_downloadHud = hud;
}

void WebView::engineLoadStarted()
{
    qCDebug(lcWebView) << this << "load started; loading" << m_loading;
    hideError();
    hideNoAnswer();
    if (m_stall)
        m_stall->begin();
    m_drewSinceLoad = false;
    watchPageWidget();
    m_finishedOnce = false;
    m_pageUsed = true;
    engineLoadProgressed(0);
    if (m_loading)
        return;
    // The page moved on by itself, or by her tap.
    setLoading(true);
    if (m_delegate)
        m_delegate->webViewDidStartLoad(this);
}

void WebView::engineLoadProgressed(int percent)
{
    watchPageWidget();
    if (m_loading && percent != m_percent)
        watchStall();
    m_percent = std::clamp(percent, 0, 100);
    if (m_progress)
        m_progress(m_percent);
}

void WebView::engineLoadEnded(bool ok, const QString &reason)
{
    qCDebug(lcWebView) << this << "load ended" << ok << reason << "; loading" << m_loading;
    // Each load ends once: a load the app stopped, or one whose process
    // ended (its error told), has nothing more to tell.
    if (!m_loading)
        return;
    setLoading(false);
    m_beforeLoad.reset();
    if (!ok) {
        failLoad(reason);
        return;
    }
    m_hasPage = true;
    m_finishedOnce = true;
    engineLoadProgressed(100);
    const QPointer<WebView> self(this);
    if (m_delegate)
        m_delegate->webViewDidFinishLoad(this);
    // A height not yet measured is told when it is: a view sized to 0 would
    // never be laid out to measure it.
    if (self && m_finished && m_contentHeight > 0)
        m_finished(m_contentHeight);
}

void WebView::engineLoadStopped(const QUrl &shown)
{
    qCDebug(lcWebView) << this << "load stopped; loading" << m_loading << "shown" << shown.toString().left(200);
    if (!m_loading)
        return;
    // No new page came (a download refused, an empty reply, a navigation
    // refused): the page shown stays, and the load ends as shown; with none
    // to show, as failed.
    if (shown.isEmpty() && !m_hasPage) {
        failLoad(kNothingShown);
        return;
    }
    // What a page it moved on to (and no further) left in view, or what
    // was there before it moved at all (the app's own HTML has no address
    // of its own).
    if (m_beforeLoad && (!isWebScheme(shown.scheme().toLower()) || shown == m_beforeLoad->url)) {
        m_url = m_beforeLoad->url;
        m_html = m_beforeLoad->html;
        m_isOwnHtml = m_beforeLoad->isOwnHtml;
    } else if (m_beforeLoad) {
        m_url = shown;
    }
    engineLoadEnded(true, QString());
}

void WebView::engineProcessEnded(const QString &reason)
{
    const QString ending = std::exchange(m_endingReason, QString());
    qCDebug(lcWebView) << this << "process ended" << reason << "ending" << ending;
    m_hasPage = false;
    hideNoAnswer();
    const QPointer<WebView> self(this);
    // A page that ended itself holding that much ran out of memory (its
    // script heap's bound): she is told it took too much, not that it broke.
    const bool outOfMemory = PageGuard::lastResident(this) >= qint64(PageGuard::kOutOfMemoryMb) * 1024 * 1024;
    failLoad(!ending.isEmpty() ? ending : outOfMemory ? kTooMuch : reason);
    // A page the view ended lets go of all it held in the app too (what the
    // engine composed of it went on growing behind the error). The next
    // load makes a fresh page: one made now would start a process of its
    // own for nothing.
    if (self && !ending.isEmpty())
        leavePage();
}

void WebView::failLoad(const QString &reason)
{
    setLoading(false);
    showError(reason);
    if (m_delegate)
        m_delegate->webViewDidFailLoadWithError(this, reason);
}

void WebView::showError(const QString &reason)
{
    m_errorReason = reason;
    if (!m_errorView)
        m_errorView = new ErrorView(this);
    m_errorView->setFrame(bounds());
    m_errorView->setReason(reason);
    m_errorView->setHidden(false);
    m_errorView->raise();
}

void WebView::hideError()
{
    m_errorReason.clear();
    if (m_errorView)
        m_errorView->setHidden(true);
}

void WebView::engineContentHeightChanged(qreal height)
{
    m_contentHeight = std::max<qreal>(height, 0);
    if (m_isOwnHtml && m_finishedOnce && !m_loading && m_finished)
        m_finished(m_contentHeight);
}

void WebView::readText(std::function<void(const QString &)> callback) const
{
    if (isShowingError() || !m_engine) {
        QTimer::singleShot(0, this, [callback] { callback(QString()); });
        return;
    }
    m_engine->readText(std::move(callback));
}

void WebView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    // A view that does not scroll leaves a drag to what scrolls around it.
    setProperty("ui_claimsDrags", enabled);
    followInteraction();
}

void WebView::userInteractionChanged()
{
    followInteraction();
}

// A view she cannot touch lets the finger and the wheel through to what is
// beneath (the screen that scrolls around it), its page's widgets too.
void WebView::followInteraction()
{
    if (!m_engine)
        return;
    const bool through = !isUserInteractionEnabled();
    QWidget *view = m_engine->view();
    view->setAttribute(Qt::WA_TransparentForMouseEvents, through);
    for (QWidget *child : view->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents, through);
}

// The widget that draws the page (made with the page's first load): what it
// paints tells that the page drew.
void WebView::watchPageWidget()
{
    QWidget *page = pageWidget();
    if (!page || page == m_pageWidget)
        return;
    m_pageWidget = page;
    page->installEventFilter(this);
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_engine && watched == m_engine->view() && event->type() == QEvent::ChildAdded) {
        followInteraction();
        watchPageWidget();
    }
    if (event->type() == QEvent::Paint && m_loading && watched == pageWidget() && m_contentHeight > 0)
        m_drewSinceLoad = true;
    return View::eventFilter(watched, event);
}

void WebView::layoutSubviews()
{
    if (m_engine)
        m_engine->view()->setGeometry(QRect(QPoint(0, 0), size()));
    if (m_errorView)
        m_errorView->setFrame(bounds());
    if (m_noAnswer)
        m_noAnswer->setFrame(QRectF(0, bounds().height() - NoAnswerBar::kHeight, bounds().width(), NoAnswerBar::kHeight));
    followInteraction();
}

} // namespace ui
