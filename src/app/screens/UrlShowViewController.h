// Shows a web page inside the app: the discover tab opens it for its links
// and the community screens when a link in a post is tapped. The opener
// sets the title and the address. Only http and https pages are loaded
// (addresses come from users' posts); a bare address opens over http.
#pragma once

#include "app/screens/RootViewController.h"

#include <QPointer>
#include <QString>
#include <QUrl>

namespace ui {
class ProgressView;
class WebView;
}

class UrlShowViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit UrlShowViewController(QObject *parent = nullptr);
    ~UrlShowViewController() override;

    // Set before the screen is shown.
    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }

    // The page (made when the view loads).
    ui::WebView *webView() const;
    // What was asked of the web view; empty when the address was refused.
    QUrl requestedUrl() const { return m_requestedUrl; }

    void viewDidLoad() override;

    // The address to load for a text: "http://" in front of one without
    // "://"; an empty URL (nothing to load) for anything but http and https
    // with a host.
    static QUrl requestUrlForAddress(const QString &address);

private:
    QString m_url;
    QUrl m_requestedUrl;
    QPointer<ui::WebView> m_webView;
    QPointer<ui::ProgressView> m_progressView;
};
