// One page of the engine and the view that draws it, answering the engine's
// every question through the app's web view (WebEnginePageHost): each
// navigation, new windows, permissions, downloads, certificates, dialogs.
#pragma once

#include "platform/ui/WebEngineApi.h"

#include <QObject>
#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;

namespace ui {
class FrameShedding;
}

namespace ui {

class EnginePage : public QObject,
                   public WebEnginePage
{
public:
    EnginePage(WebEnginePageHost *host, QWidget *parent);
    ~EnginePage() override;

    QWidget *view() override;
    void load(const QUrl &url) override;
    void setHtml(const QString &html, const QUrl &baseUrl) override;
    void stop() override;
    void readText(std::function<void(const QString &)> callback) override;
    void measureDocument(std::function<void(qint64 elements)> callback) override;
    qint64 renderProcessPid() const override;
    void tapped() override;
    quint64 traffic() const override { return m_traffic; }
    void endProcess() override;
    void retire() override;

    WebEnginePageHost *host() const { return m_host; }
    // A page with more frames than this goes frame by frame; one with fewer
    // at once (a hundred frames cost the screen's thread some 25 ms to let
    // go).
    static constexpr int kManyFrames = 40;
    // What a page's top window says, once, in the app's own script world,
    // when it has made more than kManyFrames frames (WebEngine's scripts):
    // the blank ones the engine never asks the app about too.
    static const QString &manyFramesSaid();
    // Downloads are the profile's: each is refused, and the page that asked
    // tells its view.
    static void refuseDownloads(QWebEngineProfile *profile);

private:
    class Page;

    // The live page a download came from, as far as it can be told.
    static EnginePage *downloadOwner(const QUrl &url);
    void forgetOwnPage();
    void setBackground(bool ownHtml);
    // Lets go of its frames a few at a time, then is deleted (retired) or
    // its process killed.
    void shedFrames();
    void killProcess();
    void followProcess();
    bool manyFrames() const;
    bool refuseUndecided(const QUrl &url);

    WebEnginePageHost *m_host;
    QPointer<QWebEngineView> m_view;
    Page *m_page = nullptr;
    QUrl m_ownPageUrl;
    // The app's own HTML is the next navigation: it runs no script.
    bool m_ownHtmlPending = false;
    qint64 m_pid = 0;
    quint64 m_traffic = 0;
    // Its process's CPU time at the last download of its site (downloadOwner).
    qint64 m_cpuAtDownload = -1;
    // Navigations of the page's frames that went ahead (retire()), and
    // whether its top window said it made many frames.
    int m_frames = 0;
    bool m_madeManyFrames = false;
    bool m_retired = false;
    FrameShedding *m_shedding = nullptr;
    // A navigation of the main frame was put to the view in the load under
    // way; the next one goes back to the page the view shows.
    bool m_decided = false;
    bool m_returning = false;
    int m_blankRefusals = 0;
    // The address of the last navigation of the page's own that went ahead.
    QUrl m_lastNavigation;
};

} // namespace ui
