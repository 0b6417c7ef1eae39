// The browser engine behind every web view (Qt WebEngine): pages are parsed,
// laid out, scripted and drawn in processes of their own. It starts with
// the first web view, never with the app: what the engine needs before it
// starts (drawing in software, the sandbox, the script heap's bound, the
// scheme of the app's own long pages) is set here, in one place, and the
// app's one profile (cookies and HTTP cache in the app's data folder) is
// made here.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QWebEngineProfile;

namespace ui {

class WebEngine
{
public:
    WebEngine() = delete;

    // Starts the engine (once) and gives the app's profile.
    static QWebEngineProfile *profile();
    static bool isStarted();

    // Forgets every web session of the running engine: cookies, site
    // storage, the HTTP cache and visited links. Later pages start a new
    // session.
    static void clearData();
    // Where the sessions are kept (in the app's data folder, QStandardPaths'
    // AppDataLocation): a numbered folder each, its cookies and site
    // storage, and its HTTP cache. Only the current one is kept.
    static QString storageRoot();
    static QString sessionPath();
    static constexpr qint64 kHttpCacheBytes = 50 * 1024 * 1024;
    // The bound of a page's script heap, in MB. The engine collects the
    // script heap and the DOM as one, and holds both together to about
    // twice this: at 128 MB a 10 MB page's DOM kept its process collecting
    // garbage for 40 s and more. Half a page's memory bound
    // (ui::PageGuard::kPageBoundMb), so a script filling its heap ends its
    // own page before the guard has to.
    static constexpr int kScriptHeapMb = 768;

    // The app's own HTML past what a data address may carry is served under
    // a scheme of the app's: kept here until forgotten. The page reads its
    // relative addresses against `baseUrl`.
    static QUrl keepOwnPage(const QString &html, const QUrl &baseUrl);
    static void forgetOwnPage(const QUrl &url);
    static bool isOwnPage(const QUrl &url);
    static const QByteArray &ownScheme();

    // Chromium's own switches for the app, added to any the environment
    // gives (QTWEBENGINE_CHROMIUM_FLAGS).
    static QByteArray chromiumFlags();
};

} // namespace ui
