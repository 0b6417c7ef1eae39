// What the app's web view and the browser engine's module (libzelvara-web,
// src/platform/webengine) say to each other. The module links Qt WebEngine
// and is opened with the first web view, away from the screen's thread
// (WebEngineModule), so the app's start never loads the engine: only these
// abstract classes and the entry point cross between the two, nothing else
// of either side.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace ui {

// How a page's navigation came about, as the engine tells it.
enum class EngineNavigation { LinkClicked, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };

// The view that shows an engine's page: what the page tells it.
class WebEnginePageHost
{
public:
    virtual void engineLoadStarted() = 0;
    virtual void engineLoadProgressed(int percent) = 0;
    // Shown (a server's own error page too), or failed for `reason`.
    virtual void engineLoadEnded(bool ok, const QString &reason) = 0;
    // Ended without a new page: stopped, a download (refused, and told
    // after this), an empty reply, a navigation refused. `shown`: the
    // address of the page that stays in view (empty if none came yet).
    virtual void engineLoadStopped(const QUrl &shown) = 0;
    virtual void engineProcessEnded(const QString &reason) = 0;
    virtual void engineContentHeightChanged(qreal height) = 0;
    virtual bool engineShouldNavigate(const QUrl &url, EngineNavigation kind, bool isMainFrame) = 0;
    virtual void engineNewWindowRequested(const QUrl &url, bool userInitiated) = 0;
    virtual void engineDownloadRefused() = 0;

protected:
    ~WebEnginePageHost() = default;
};

// One page of the engine, shown in its widget.
class WebEnginePage
{
public:
    virtual ~WebEnginePage() = default;
    // The engine's view (a QWebEngineView), a child of the parent given.
    virtual QWidget *view() = 0;
    virtual void load(const QUrl &url) = 0;
    // The app's own HTML; relative addresses resolve against the base.
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual void stop() = 0;
    virtual void readText(std::function<void(const QString &)> callback) = 0;
    // How far the page's document has come (its elements, so far; -1 when
    // the page could not say); asked between the page's own tasks, so a
    // page that never yields never answers.
    virtual void measureDocument(std::function<void(qint64 elements)> callback) = 0;
    virtual qint64 renderProcessPid() const = 0;
    // Her finger tapped the page.
    virtual void tapped() = 0;
    // How many things the page has handed the screen's thread so far (a
    // title, an address, a console line, a frame's navigation, ...): what a
    // page flooding the app is counted by.
    virtual quint64 traffic() const = 0;
    // Ends the page's process (SIGKILL): at once, or, a page of many
    // frames, once it has let go of them as retire() does (unless asked
    // again); the view then hears engineProcessEnded.
    virtual void endProcess() = 0;
    // The view leaves the page for good: it goes, at once or (a page of
    // many frames, whose going would hold the screen's thread in one turn)
    // its frames first, a few each turn; its host hears nothing more.
    virtual void retire() = 0;
};

struct WebEngineApi
{
    // Starts the engine with the first page, or before it (start).
    WebEnginePage *(*makePage)(WebEnginePageHost *host, QWidget *parent);
    void (*start)();
    bool (*isStarted)();
    // Forgets every web session of the running engine.
    void (*clearData)();
    // Pages of many frames that let go of them all before they went, pages
    // cut short (they stopped answering), and pages letting go of them now;
    // and the frames they let go of a batch at a time: see
    // WebEnginePage::retire.
    void (*framePagesGone)(int *letGo, int *cutShort, int *going, int *framesReached);
};

} // namespace ui

// The module's one entry point.
using ZelvaraWebEngineEntry = const ui::WebEngineApi *(*)();
#define ZELVARA_WEB_ENGINE_ENTRY "zelvara_web_engine"
