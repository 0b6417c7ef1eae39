#include "WebEngine.h"

#include "EnginePage.h"
#include "FrameShedding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QWebEngineCookieStore>
#include <QUuid>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <unistd.h>

#include <algorithm>

namespace ui {

namespace {

// The app's own long pages, by their address's path.
class OwnPages : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    QUrl keep(const QByteArray &html)
    {
        const QString path = QStringLiteral("/%1").arg(++m_next);
        m_pages.insert(path, html);
        QUrl url;
        url.setScheme(QString::fromLatin1(WebEngine::ownScheme()));
        url.setHost(QStringLiteral("page"));
        url.setPath(path);
        return url;
    }
    void forget(const QUrl &url) { m_pages.remove(url.path()); }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const auto page = m_pages.constFind(job->requestUrl().path());
        if (page == m_pages.constEnd() || job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *body = new QBuffer(job);
        body->setData(*page);
        body->open(QIODevice::ReadOnly);
        job->reply(QByteArrayLiteral("text/html;charset=utf-8"), body);
    }

private:
    QHash<QString, QByteArray> m_pages;
    quint64 m_next = 0;
};

QWebEngineProfile *g_profile = nullptr;
OwnPages *g_ownPages = nullptr;
// The folder of g_profile's session under WebEngine::storageRoot(): a new
// one at each logout.
int g_generation = 0;

void appendToEnvironment(const char *name, const QByteArray &value)
{
    QByteArray now = qgetenv(name);
    qputenv(name, now.isEmpty() ? value : now + ' ' + value);
}

// What the engine reads once, when it starts.
void prepareEngine()
{
    // Pages draw in software on every platform the app runs on (a display,
    // offscreen, VNC): no GPU process, no GL context to find.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    appendToEnvironment("QTWEBENGINE_CHROMIUM_FLAGS", WebEngine::chromiumFlags());
    // The engine's sandbox cannot start for root (CI runs as root); for any
    // other user it stays on.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QWebEngineUrlScheme own(WebEngine::ownScheme());
    own.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    own.setFlags(QWebEngineUrlScheme::NoAccessAllowed);
    QWebEngineUrlScheme::registerScheme(own);
}

void applySettings(QWebEngineSettings *s)
{
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    s->setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::TouchIconsEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::SpatialNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    // A phone's page reads in its sans-serif face unless it asks otherwise.
    s->setFontFamily(QWebEngineSettings::StandardFont, QStringLiteral("sans-serif"));
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

// The engine's start says, as warnings, what is only how this machine
// draws: no GL on offscreen or VNC ("No suitable graphics backend found"),
// and a dump of its settings. Those lines alone are dropped while it starts;
// every other message goes on as before.
QtMessageHandler g_previousHandler = nullptr;

void startMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool engineDump
        = context.category && qstrcmp(context.category, "qt.webenginecontext") == 0 && type == QtInfoMsg;
    if (engineDump || message.trimmed() == QLatin1String("No suitable graphics backend found"))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

} // namespace

const QByteArray &WebEngine::ownScheme()
{
    static const QByteArray scheme = QByteArrayLiteral("zelvara-page");
    return scheme;
}

QByteArray WebEngine::chromiumFlags()
{
    // No GPU; the script heap bounded (past it the page's process ends and
    // the view shows its error); nothing fetched that no page asked for.
    return QByteArrayLiteral("--disable-gpu --disable-gpu-compositing --disable-background-networking"
                             " --disable-component-update --disable-domain-reliability --no-pings"
                             " --js-flags=--max-old-space-size=")
           + QByteArray::number(kScriptHeapMb);
}

namespace {

// The app's data folder, as sys::Paths::data() names it.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

QString WebEngine::storageRoot()
{
    return dataFolder() + QStringLiteral("/web");
}

QString WebEngine::sessionPath()
{
    return g_generation > 0 ? storageRoot() + QLatin1Char('/') + QString::number(g_generation) : QString();
}

namespace {

// A script the app puts in every frame of every page, before the page's own.
QWebEngineScript everyFrame(const char *name, QWebEngineScript::ScriptWorldId world, const QString &source)
{
    QWebEngineScript script;
    script.setName(QString::fromLatin1(name));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(source);
    return script;
}

// A page's console goes nowhere in the app: silenced in the page itself,
// before its own scripts run, so a page logging in a loop hands the app's
// thread nothing. A frame the page makes gets this script only a turn
// later, so the page reaching a frame's window or document silences that
// frame's console first (and its own frames' in turn). A worker's console
// no script of the app's reaches: the page guard ends its floods.
QWebEngineScript silentConsole()
{
    return everyFrame(
        "zelvara-silent-console", QWebEngineScript::MainWorld,
        QStringLiteral("(function(){var n=function(){},seen=new WeakSet;"
                       "function hush(w){var c;try{if(!w||seen.has(w))return;seen.add(w);c=w.console}catch(e){return}"
                       "if(c)for(var k in c){if(typeof c[k]==='function'){try{Object.defineProperty(c,k,"
                       "{value:n,writable:false,configurable:false})}catch(e){}}}"
                       "['HTMLIFrameElement','HTMLFrameElement','HTMLObjectElement'].forEach(function(t){"
                       "var p=w[t]&&w[t].prototype;if(p)['contentWindow','contentDocument'].forEach(function(k){"
                       "var d=Object.getOwnPropertyDescriptor(p,k);if(!d||!d.get||!d.configurable)return;var g=d.get;"
                       "Object.defineProperty(p,k,{configurable:true,enumerable:d.enumerable,get:function(){"
                       "var v=g.call(this);try{hush(k==='contentWindow'?v:v&&v.defaultView)}catch(e){}return v}})})})}"
                       "hush(window)})();"));
}

// The frames a page makes, as each gets its document: blank ones too, which
// load nothing, so the engine never asks the app about them. Each frame of
// the page's origin puts its element (held weakly) in a list kept in the
// app's own script world of the page's top window: its frames are let go of
// from there a batch at a time as it goes (FrameShedding), those in a
// closed shadow root too, which no query reaches. Frames of other origins
// cannot reach the top window; the engine asks about those as they load.
// The list says once that they are many: a page of many frames busy as she
// leaves it is waited for, to let go of them a few at a time.
QWebEngineScript framesCounted()
{
    return everyFrame("zelvara-frames-counted", QWebEngineScript::ApplicationWorld,
                      QStringLiteral("(function(){if(window===top)return;try{var t=top,e=frameElement,"
                                     "l=t.%3||(t.%3=[]);if(!e)return;l.push(new WeakRef(e));"
                                     "if(l.length===%1)console.debug('%2')}catch(x){}})();")
                          .arg(EnginePage::kManyFrames + 1)
                          .arg(EnginePage::manyFramesSaid(), QLatin1String(FrameShedding::kFrameList)));
}

// What she taps that asks for a new window opens here (the view has no
// windows), and the engine makes no window for it: a window the engine
// makes and the app never takes leaves its widget's messages to the page's
// process unanswered, and at times the engine ends that process for them,
// the page with it. A link goes in this view's top frame, as a link; a
// script's window.open on her tap goes there too, and returns no window,
// as a blocked one does; without her tap it opens nothing.
QWebEngineScript linksStayHere()
{
    return everyFrame(
        "zelvara-links-stay-here", QWebEngineScript::ApplicationWorld,
        QStringLiteral("addEventListener('click',function(e){var a=e.target;while(a&&!(a.localName==='a'||"
                       "a.localName==='area'))a=a.parentNode;if(a&&String(a.getAttribute('target')).toLowerCase()"
                       "==='_blank')a.target='_top';},true);"));
}

QWebEngineScript openStaysHere()
{
    return everyFrame("zelvara-open-stays-here", QWebEngineScript::MainWorld,
                      QStringLiteral("(function(){var a=navigator.userActivation;window.open=function(u){if(a&&"
                                     "a.isActive&&u!==undefined&&String(u)!==''){var to=String(new URL(String(u),"
                                     "location.href));try{top.location.href=to}catch(e){location.href=to}}return "
                                     "null};})();"));
}

// The session the app left last time (the highest numbered folder), and
// nothing else of the engine's in the app's data folder: what an older
// session left, or a logout could not remove while its pages were open.
int keepLastSession()
{
    QDir root(WebEngine::storageRoot());
    int last = 0;
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        last = std::max(last, name.toInt());
    for (const QFileInfo &entry : root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && last > 0 && entry.fileName() == QString::number(last))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    return std::max(last, 1);
}

// Where the engine keeps what a profile named `name` writes before its
// storage path is set (a media device salt): a folder per name, in the
// app's data folder.
QString engineFolder(const QString &name = QString())
{
    return dataFolder() + QStringLiteral("/QtWebEngine") + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
}

constexpr QLatin1String kProfilePrefix("zelvara-");

// What profiles of earlier runs (or of a session logged out of) left in
// the engine's own folder: none of it is read again.
void removeEngineFolders(const QString &keep)
{
    QDir root(engineFolder());
    for (const QString &name :
         root.entryList({QString(kProfilePrefix) + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (name != keep)
            QDir(root.filePath(name)).removeRecursively();
}

// A profile for the session in folder `generation`: cookies, site storage
// and the HTTP cache there, and every setting of the app's. Its name is new
// each time, so no session reads what another's left under the name (a
// media device salt).
QWebEngineProfile *makeProfile(int generation)
{
    const QString folder = WebEngine::storageRoot() + QLatin1Char('/') + QString::number(generation);
    const QString name = QString(kProfilePrefix) + QUuid::createUuid().toString(QUuid::Id128);
    auto *profile = new QWebEngineProfile(name, qApp);
    profile->setPersistentStoragePath(folder + QStringLiteral("/storage"));
    profile->setCachePath(folder + QStringLiteral("/cache"));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setHttpCacheMaximumSize(int(WebEngine::kHttpCacheBytes));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    profile->setSpellCheckEnabled(false);
    profile->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh;q=0.9,en;q=0.8"));
    // Pages cannot set cookies for other sites.
    profile->cookieStore()->setCookieFilter(
        [](const QWebEngineCookieStore::FilterRequest &request) { return !request.thirdParty; });
    applySettings(profile->settings());
    profile->scripts()->insert(silentConsole());
    profile->scripts()->insert(linksStayHere());
    profile->scripts()->insert(openStaysHere());
    profile->scripts()->insert(framesCounted());
    profile->installUrlSchemeHandler(WebEngine::ownScheme(), g_ownPages);
    EnginePage::refuseDownloads(profile);
    return profile;
}

} // namespace

bool WebEngine::isStarted()
{
    return g_profile != nullptr;
}

QWebEngineProfile *WebEngine::profile()
{
    if (g_profile)
        return g_profile;
    prepareEngine();
    g_previousHandler = qInstallMessageHandler(startMessages);
    g_ownPages = new OwnPages(qApp);
    g_generation = keepLastSession();
    removeEngineFolders(QString());
    g_profile = makeProfile(g_generation);
    qInstallMessageHandler(g_previousHandler);
    return g_profile;
}

void WebEngine::clearData()
{
    if (!g_profile)
        return;
    // A new session in a folder of its own, and the last one's folder gone
    // whole: cookies, site storage, the HTTP cache, visited links. (The
    // engine's own clearHttpCache held every later load here, and it has no
    // way to clear site storage.) Pages still open keep the last session
    // until they close; its profile stays until the app quits, since its
    // pages may.
    const QString last = sessionPath();
    g_profile->cookieStore()->deleteAllCookies();
    g_profile->clearAllVisitedLinks();
    g_profile = makeProfile(++g_generation);
    QDir(last).removeRecursively();
    removeEngineFolders(g_profile->storageName());
}

QUrl WebEngine::keepOwnPage(const QString &html, const QUrl &baseUrl)
{
    profile();
    // Relative addresses read against the page's base, not the own scheme.
    QByteArray body;
    if (baseUrl.isValid() && !baseUrl.isEmpty())
        body = "<base href=\"" + QString::fromLatin1(baseUrl.toEncoded()).toHtmlEscaped().toUtf8() + "\">";
    body += html.toUtf8();
    return g_ownPages->keep(body);
}

void WebEngine::forgetOwnPage(const QUrl &url)
{
    if (g_ownPages)
        g_ownPages->forget(url);
}

bool WebEngine::isOwnPage(const QUrl &url)
{
    return url.scheme().toLatin1() == ownScheme();
}

} // namespace ui
