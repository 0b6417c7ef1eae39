#include "EnginePage.h"

#include "FrameShedding.h"
#include "WebEngine.h"
#include "platform/sys/EngineProcess.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QPointer>
#include <QTimer>
#include <QWebEngineScript>
#include <QWidget>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <map>
#include <vector>

#include <signal.h>

namespace ui {

namespace {

// The app's own HTML up to this many bytes goes as a data address
// (QWebEnginePage::setHtml); longer HTML through the app's own scheme, since
// percent-encoding and handing over a long address is done on the screen's
// thread (half a megabyte held it 0.2-0.3 s), and setHtml stops at 2 MB.
constexpr qsizetype kMostDataAddressBytes = 32 * 1024;

Q_LOGGING_CATEGORY(lcProcess, "zelvara.webview.process", QtWarningMsg)

// The page processes of the live pages, with how many pages each shows: a
// process no page needs any more is ended, hung or not.
std::map<qint64, int> &pagesOfProcess()
{
    static std::map<qint64, int> pages;
    return pages;
}

void countProcess(qint64 pid, int change)
{
    if (pid <= 0)
        return;
    auto &pages = pagesOfProcess();
    if ((pages[pid] += change) <= 0)
        pages.erase(pid);
}

bool processNeeded(qint64 pid)
{
    return pagesOfProcess().count(pid) > 0;
}

// The live pages, and the one she tapped last: a download names no page the
// app may ask for (the engine's QWebEngineDownloadRequest::page() crashes
// when its page has gone), so its page is found by what it asked for.
std::vector<EnginePage *> &livePages()
{
    static std::vector<EnginePage *> pages;
    return pages;
}

EnginePage *g_lastTapped = nullptr;

// The pages letting go of their frames (EnginePage::retire).
std::vector<EnginePage *> &retiringPages()
{
    static std::vector<EnginePage *> pages;
    return pages;
}

// How long a left page's process may take to end by itself.
constexpr int kLeftProcessMs = 3000;

void endLater(qint64 pid)
{
    const qint64 started = sys::engineProcessStart(pid);
    if (started == 0)
        return;
    QTimer::singleShot(kLeftProcessMs, QCoreApplication::instance(), [pid, started] {
        if (!processNeeded(pid) && sys::engineProcessStart(pid) == started) {
            qCDebug(lcProcess) << "a left page's process" << pid << "still there: killed";
            ::kill(pid_t(pid), SIGKILL);
        }
    });
}

const QString kUnsupportedAddress = QStringLiteral("只能打开 http 和 https 开头的网页地址。");
const QString kConnectionLost = QStringLiteral("网络连接中断，网页没有完整收到，请稍后再试。");
const QString kNoConnection = QStringLiteral("通信故障，请检查网络是否打开。");
const QString kNoSuchHost = QStringLiteral("找不到这个网址的服务器，请检查网址。");
const QString kRefused = QStringLiteral("服务器拒绝了连接，请稍后再试。");
const QString kTimedOut = QStringLiteral("服务器很久没有回应，请稍后再试。");
const QString kCertificate = QStringLiteral("网站的安全证书无效，无法安全打开。");
const QString kPageCrashed = QStringLiteral("网页出错，已停止显示。");
const QString kPageKilled = QStringLiteral("网页占用的资源太多，已被停止。");
const QString kNothingShown = QStringLiteral("网页没有可以显示的内容。");
constexpr int kMostBlankReturns = 2;

// Chromium's network error numbers (net/base/net_error_list.h), as she
// reads them.
QString reasonForNetError(int code)
{
    switch (code) {
    case -105: // NAME_NOT_RESOLVED
    case -137: // NAME_RESOLUTION_FAILED
        return kNoSuchHost;
    case -102: // CONNECTION_REFUSED
        return kRefused;
    case -7:   // TIMED_OUT
    case -118: // CONNECTION_TIMED_OUT
        return kTimedOut;
    case -100: // CONNECTION_CLOSED
    case -101: // CONNECTION_RESET
    case -103: // CONNECTION_ABORTED
    case -324: // EMPTY_RESPONSE
    case -354: // CONTENT_LENGTH_MISMATCH
    case -355: // INCOMPLETE_CHUNKED_ENCODING
        return kConnectionLost;
    case -300: // INVALID_URL
    case -301: // DISALLOWED_URL_SCHEME
    case -302: // UNKNOWN_URL_SCHEME
        return kUnsupportedAddress;
    default:
        if (code <= -200 && code > -300)
            return kCertificate;
        return kNoConnection;
    }
}

QString reasonFor(const QWebEngineLoadingInfo &info)
{
    if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
        return kCertificate;
    return reasonForNetError(info.errorCode());
}

EngineNavigation navigationOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return EngineNavigation::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped:
        return EngineNavigation::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return EngineNavigation::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return EngineNavigation::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return EngineNavigation::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return EngineNavigation::Redirect;
    default:
        return EngineNavigation::Other;
    }
}

// The app's own HTML selects nothing under her finger (a drag scrolls, a
// tap follows a link): a rule of its own, after the doctype when there is
// one so the page keeps its mode.
QString withoutSelection(const QString &html)
{
    static const QString rule = QStringLiteral("<style>*{-webkit-user-select:none;user-select:none}</style>");
    static const QRegularExpression doctype(QStringLiteral(R"(^\s*<!doctype[^>]*>)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = doctype.match(html);
    if (!match.hasMatch())
        return rule + html;
    return html.left(match.capturedEnd()) + rule + html.mid(match.capturedEnd());
}

} // namespace

// The engine's page, each of its questions answered by the view.
class EnginePage::Page : public QWebEnginePage
{
public:
    Page(EnginePage *owner) : QWebEnginePage(WebEngine::profile(), owner), m_owner(owner) { }
    // The engine answers what is still asked of a page as it goes, from
    // its own destructor: by then this part of it is gone.
    ~Page() override { setProperty(kGone, true); }
    static constexpr const char *kGone = "zelvaraGone";

    EnginePage *owner() const { return m_owner; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        ++m_owner->m_traffic;
        if (isMainFrame) {
            m_owner->m_decided = true;
            // Back to the page the view still shows, after an address it
            // refused had come without asking (refuseUndecided).
            if (std::exchange(m_owner->m_returning, false))
                return true;
        }
        const bool ownHtml = std::exchange(m_owner->m_ownHtmlPending, false);
        const bool accepted = m_owner->m_host->engineShouldNavigate(url, navigationOf(type), isMainFrame);
        if (accepted && isMainFrame)
            m_owner->m_lastNavigation = url;
        if (accepted && !isMainFrame)
            ++m_owner->m_frames;
        // Scripts run in pages from the web, never in the app's own HTML,
        // which carries what the server was sent by others.
        if (accepted && isMainFrame) {
            settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, !ownHtml);
            m_owner->setBackground(ownHtml);
        }
        return accepted;
    }
    // New windows are asked for through newWindowRequested; none is made.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override { return {}; }
    // A phone's web view without a dialog delegate: alerts, confirms and
    // prompts show nothing (a flood of them holds nothing either).
    void javaScriptAlert(const QUrl &, const QString &) override { ++m_owner->m_traffic; }
    bool javaScriptConfirm(const QUrl &, const QString &) override
    {
        ++m_owner->m_traffic;
        return false;
    }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override
    {
        ++m_owner->m_traffic;
        return false;
    }
    // A page's console is the page's business, not the app's log (its
    // script's console is silenced before the page runs: WebEngine).
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                  const QString &) override
    {
        if (message == manyFramesSaid() && !m_owner->m_madeManyFrames) {
            m_owner->m_madeManyFrames = true;
            return;
        }
        ++m_owner->m_traffic;
    }

private:
    EnginePage *m_owner;
};

EnginePage::EnginePage(WebEnginePageHost *host, QWidget *parent) : m_host(host)
{
    livePages().push_back(this);
    m_view = new QWebEngineView(parent);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_page = new Page(this);
    m_view->setPage(m_page);

    // What the page hands the screen's thread, counted (traffic()).
    const auto count = [this] { ++m_traffic; };
    QObject::connect(m_page, &QWebEnginePage::titleChanged, this, count);
    QObject::connect(m_page, &QWebEnginePage::urlChanged, this, count);
    QObject::connect(m_page, &QWebEnginePage::loadProgress, this, count);
    QObject::connect(m_page, &QWebEnginePage::contentsSizeChanged, this, count);
    QObject::connect(m_page, &QWebEnginePage::scrollPositionChanged, this, count);
    QObject::connect(m_page, &QWebEnginePage::iconUrlChanged, this, count);
    QObject::connect(m_page, &QWebEnginePage::linkHovered, this, count);
    QObject::connect(m_page, &QWebEnginePage::selectionChanged, this, count);
    QObject::connect(m_page, &QWebEnginePage::recentlyAudibleChanged, this, count);
    QObject::connect(m_page, &QWebEnginePage::newWindowRequested, this, count);
    QObject::connect(m_page, &QWebEnginePage::featurePermissionRequested, this, count);

    QObject::connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        followProcess();
        m_host->engineLoadStarted();
    });
    QObject::connect(m_page, &QWebEnginePage::renderProcessPidChanged, this, [this] { followProcess(); });
    QObject::connect(m_page, &QWebEnginePage::loadProgress, this,
                     [this](int percent) { m_host->engineLoadProgressed(percent); });
    QObject::connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            if (std::exchange(m_decided, false) || !refuseUndecided(info.url()))
                m_host->engineLoadEnded(true, QString());
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // A server's error status with its own page is that page, as a
            // phone shows it.
            m_decided = false;
            m_host->engineLoadEnded(info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain, reasonFor(info));
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus: {
            m_decided = false;
            // The address of the page shown: none (or a blank one) before
            // any page came.
            const QUrl shown = m_page->url();
            m_host->engineLoadStopped(shown == QUrl(QStringLiteral("about:blank")) ? QUrl() : shown);
        } break;
        default:
            break;
        }
    });
    QObject::connect(m_page, &QWebEnginePage::contentsSizeChanged, this,
                     [this](const QSizeF &size) { m_host->engineContentHeightChanged(size.height()); });
    QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                         // Gone: its number may soon be another process's.
                         qCDebug(lcProcess) << m_page << "process" << m_pid << "ended" << status;
                         countProcess(std::exchange(m_pid, 0), -1);
                         if (status == QWebEnginePage::NormalTerminationStatus)
                             return;
                         m_host->engineProcessEnded(status == QWebEnginePage::KilledTerminationStatus ? kPageKilled
                                                                                                      : kPageCrashed);
                     });
    QObject::connect(m_page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        m_host->engineNewWindowRequested(request.requestedUrl(), request.isUserInitiated());
    });
    QObject::connect(m_page, &QWebEnginePage::featurePermissionRequested, this,
                     [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                         m_page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                     });
    QObject::connect(m_page, &QWebEnginePage::fileSystemAccessRequested, this,
                     [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    QObject::connect(m_page, &QWebEnginePage::registerProtocolHandlerRequested, this,
                     [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    QObject::connect(m_page, &QWebEnginePage::fullScreenRequested, this,
                     [](QWebEngineFullScreenRequest request) { request.reject(); });
    QObject::connect(m_page, &QWebEnginePage::quotaRequested, this,
                     [](QWebEngineQuotaRequest request) { request.reject(); });
    // Never bypassable: a certificate the engine doubts is refused.
    QObject::connect(m_page, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError &error) {
        QWebEngineCertificateError refused = error;
        refused.rejectCertificate();
    });
    QObject::connect(m_page, &QWebEnginePage::authenticationRequired, this,
                     [](const QUrl &, QAuthenticator *authenticator) { *authenticator = QAuthenticator(); });
    QObject::connect(
        m_page, &QWebEnginePage::proxyAuthenticationRequired, this,
        [](const QUrl &, QAuthenticator *authenticator, const QString &) { *authenticator = QAuthenticator(); });
    QObject::connect(m_page, &QWebEnginePage::selectClientCertificate, this,
                     [](QWebEngineClientCertificateSelection selection) { selection.selectNone(); });
}

EnginePage::~EnginePage()
{
    auto &retiring = retiringPages();
    retiring.erase(std::remove(retiring.begin(), retiring.end(), this), retiring.end());
    auto &live = livePages();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (g_lastTapped == this)
        g_lastTapped = nullptr;
    forgetOwnPage();
    followProcess();
    const qint64 pid = std::exchange(m_pid, 0);
    qCDebug(lcProcess) << m_page << "goes; its process" << pid;
    countProcess(pid, -1);
    // The view lets go of the page, then the page goes.
    delete m_view;
    delete m_page;
    // The engine ends the page's process by itself, off the screen's
    // thread; one still there a little later (a script that never yields
    // does not end when asked) is killed. Not at once: killing a process
    // the engine still holds makes it ask the zygote for the end's status
    // on the screen's thread, a wait of up to a second while the zygote
    // starts the next page's process.
    if (pid > 0 && !processNeeded(pid))
        endLater(pid);
}

QWidget *EnginePage::view()
{
    return m_view;
}

void EnginePage::load(const QUrl &url)
{
    forgetOwnPage();
    m_ownHtmlPending = false;
    m_blankRefusals = 0;
    setBackground(false);
    m_page->load(url);
}

void EnginePage::setHtml(const QString &given, const QUrl &baseUrl)
{
    forgetOwnPage();
    const QString html = withoutSelection(given);
    m_blankRefusals = 0;
    const QUrl base = baseUrl.isValid() && !baseUrl.isEmpty() ? baseUrl : QUrl(QStringLiteral("about:blank"));
    m_ownHtmlPending = true;
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    setBackground(true);
    // Up to three bytes of UTF-8 a character.
    if (html.size() * 3 <= kMostDataAddressBytes || html.toUtf8().size() <= kMostDataAddressBytes) {
        m_page->setHtml(html, base);
        return;
    }
    m_ownPageUrl = WebEngine::keepOwnPage(html, baseUrl);
    m_page->load(m_ownPageUrl);
}

void EnginePage::forgetOwnPage()
{
    if (!m_ownPageUrl.isEmpty())
        WebEngine::forgetOwnPage(std::exchange(m_ownPageUrl, QUrl()));
}

void EnginePage::stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void EnginePage::readText(std::function<void(const QString &)> callback)
{
    // The engine gives a page's text only once its load has finished; a
    // page whose load was stopped (a picture that never came) is read by
    // the app's own script world instead, as far as it came.
    const QPointer<QWebEnginePage> page = m_page;
    m_page->toPlainText([page, callback](const QString &text) {
        if (!text.isEmpty() || !page || page->property(Page::kGone).toBool()) {
            callback(text);
            return;
        }
        page->runJavaScript(QStringLiteral("document.documentElement?document.documentElement.innerText:''"),
                            QWebEngineScript::ApplicationWorld,
                            [callback](const QVariant &read) { callback(read.toString()); });
    });
}

void EnginePage::measureDocument(std::function<void(qint64 elements)> callback)
{
    // In the app's own script world: the page's scripts cannot see it or
    // change what it counts with.
    m_page->runJavaScript(
        QStringLiteral("document.getElementsByTagName('*').length"), QWebEngineScript::ApplicationWorld,
        [callback](const QVariant &elements) { callback(elements.isValid() ? elements.toLongLong() : -1); });
}

// The engine asks nothing of a page going to about:blank (a link, a
// script): it comes to the view's decision once there, like any other
// address, and the page the view shows comes back when refused.
bool EnginePage::refuseUndecided(const QUrl &url)
{
    if (url.scheme() != QLatin1String("about") || m_host->engineShouldNavigate(url, EngineNavigation::Other, true))
        return false;
    // A page that goes there again each time it is back (its script, as
    // it loads) is not brought back for good.
    if (++m_blankRefusals > kMostBlankReturns) {
        m_host->engineLoadEnded(false, kNothingShown);
        return true;
    }
    // Back to the page the view shows, loaded again: the engine's history
    // skips a page left without a tap, so going back may go nowhere.
    const QUrl shown = m_lastNavigation;
    if (shown.scheme() != QLatin1String("http") && shown.scheme() != QLatin1String("https")) {
        m_host->engineLoadStopped(QUrl());
        return true;
    }
    m_returning = true;
    QTimer::singleShot(0, this, [this, shown] { m_page->load(shown); });
    return true;
}

void EnginePage::setBackground(bool ownHtml)
{
    // A page with no background of its own reads on white, as in every
    // browser; the app's own HTML lies on the screen's background.
    const QColor color = ownHtml ? QColor(Qt::transparent) : QColor(Qt::white);
    if (m_page->backgroundColor() != color)
        m_page->setBackgroundColor(color);
}

namespace {

// Tells nothing to no view: a retired page's.
class NoHost : public WebEnginePageHost
{
public:
    void engineLoadStarted() override { }
    void engineLoadProgressed(int) override { }
    void engineLoadEnded(bool, const QString &) override { }
    void engineLoadStopped(const QUrl &) override { }
    void engineProcessEnded(const QString &) override { }
    void engineContentHeightChanged(qreal) override { }
    bool engineShouldNavigate(const QUrl &, EngineNavigation, bool) override { return false; }
    void engineNewWindowRequested(const QUrl &, bool) override { }
    void engineDownloadRefused() override { }
};

NoHost g_noHost;

// The one widget holding the views of retiring pages, never shown; what
// is left of them goes as the app quits.
QWidget *retiredViews()
{
    static QPointer<QWidget> holder;
    if (!holder) {
        holder = new QWidget;
        holder->setAttribute(Qt::WA_DontShowOnScreen);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            for (EnginePage *page : std::vector<EnginePage *>(retiringPages()))
                delete page;
            delete holder.data();
        });
    }
    return holder;
}

} // namespace

// The engine does not always tell of a page's first process
// (renderProcessPidChanged): it is read again where it matters.
void EnginePage::followProcess()
{
    const qint64 pid = m_page->renderProcessPid();
    if (pid == m_pid)
        return;
    qCDebug(lcProcess) << m_page << "process" << m_pid << "->" << pid;
    countProcess(std::exchange(m_pid, pid), -1);
    countProcess(pid, 1);
}

const QString &EnginePage::manyFramesSaid()
{
    static const QString said = QStringLiteral("zelvara-many-frames");
    return said;
}

bool EnginePage::manyFrames() const
{
    return m_frames > kManyFrames || m_madeManyFrames;
}

void EnginePage::retire()
{
    followProcess();
    m_host = &g_noHost;
    m_retired = true;
    // Frames the engine asked about are counted; about:blank ones are not,
    // so any page whose script can still run is asked how many it has. One
    // whose process has ended has none left, and the app's own HTML runs no
    // script. A page already letting go of them, to be ended, goes when
    // that is done.
    if (!m_shedding
        && ((!manyFrames()
             && !m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled))
            || m_pid <= 0)) {
        delete this;
        return;
    }
    m_page->triggerAction(QWebEnginePage::Stop);
    m_view->hide();
    m_view->setParent(retiredViews());
    retiringPages().push_back(this);
    if (!m_shedding)
        shedFrames();
}

void EnginePage::shedFrames()
{
    // A page of many frames may be busy making them, or letting go of a
    // shadow root's together, for seconds; a page of few that does not
    // answer is most likely a script that never yields.
    const bool many = manyFrames();
    m_shedding = new FrameShedding(
        m_page, m_pid, many ? FrameShedding::kMostBusyWindows : 0,
        [this] {
            m_shedding->deleteLater();
            m_shedding = nullptr;
            if (m_retired)
                delete this;
            else
                killProcess();
        },
        this);
}

void EnginePage::endProcess()
{
    followProcess();
    // A page whose script runs, or of many frames, lets go of them first
    // (a thousand about:blank frames let go of at once held the screen's
    // thread 0.3 s), unless it is asked again (a process past its bound
    // is, at the guard's next look).
    if ((manyFrames() || m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled))
        && m_pid > 0 && !m_shedding) {
        shedFrames();
        return;
    }
    killProcess();
}

void EnginePage::killProcess()
{
    const qint64 pid = m_page->renderProcessPid();
    qCDebug(lcProcess) << m_page << "process" << pid << "killed";
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

void EnginePage::tapped()
{
    m_blankRefusals = 0;
    g_lastTapped = this;
}

qint64 EnginePage::renderProcessPid() const
{
    return m_page->renderProcessPid();
}

namespace {

// The site a download's address belongs to: a blob's is its creator's.
QString siteOf(const QUrl &url)
{
    if (url.scheme() == QLatin1String("blob"))
        return siteOf(QUrl(url.path()));
    return url.scheme() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') + QString::number(url.port());
}

} // namespace

EnginePage *EnginePage::downloadOwner(const QUrl &url)
{
    // The page that went to its address; else (a link marked to download
    // goes nowhere, a script clicks it) among the pages of its site the one
    // whose process has worked most since the last download (a script
    // clicking in a loop works; a page she reads sits still), else the one
    // she tapped last, else the newest; else the page she tapped last; else
    // the only page there is.
    const QString site = siteOf(url);
    std::vector<EnginePage *> ofSite;
    for (EnginePage *page : livePages()) {
        if (page->m_lastNavigation == url)
            return page;
        if (siteOf(page->m_page->url()) == site)
            ofSite.push_back(page);
    }
    EnginePage *owner = nullptr;
    qint64 mostWork = 0;
    for (EnginePage *page : ofSite) {
        const qint64 cpu = sys::processWork(page->m_pid > 0 ? page->m_pid : page->m_page->renderProcessPid()).cpuTicks;
        const qint64 work = page->m_cpuAtDownload >= 0 && cpu > page->m_cpuAtDownload ? cpu - page->m_cpuAtDownload : 0;
        page->m_cpuAtDownload = cpu;
        if (work > mostWork) {
            mostWork = work;
            owner = page;
        }
    }
    if (owner)
        return owner;
    if (!ofSite.empty())
        return std::find(ofSite.begin(), ofSite.end(), g_lastTapped) != ofSite.end() ? g_lastTapped : ofSite.back();
    if (g_lastTapped)
        return g_lastTapped;
    return livePages().size() == 1 ? livePages().front() : nullptr;
}

void EnginePage::refuseDownloads(QWebEngineProfile *profile)
{
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, [](QWebEngineDownloadRequest *download) {
        // Not accepted, the engine lets the request go as this returns.
        download->cancel();
        // Each request is the screen thread's work, counted against its
        // page: a page clicking download links in a loop floods the app.
        EnginePage *owner = downloadOwner(download->url());
        if (!owner)
            return;
        ++owner->m_traffic;
        owner->m_host->engineDownloadRefused();
    });
}

} // namespace ui
