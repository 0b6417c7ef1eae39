// What a web view's delegate heard: its loads, and every navigation the view
// asked it about (the delegate may let them go on or refuse them all).
#pragma once

#include "platform/ui/WebView.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace zt {

inline const QString kWebSentence = QStringLiteral("每天喝八杯水，早睡早起，坚持运动。");

struct WebViewOutcome : ui::WebViewDelegate
{
    int started = 0;
    int finished = 0;
    QStringList failures;
    QList<QPair<QUrl, ui::WebViewNavigationType>> asked;
    // Whether the navigations asked about may go on.
    bool allow = true;

    bool done() const { return finished > 0 || !failures.isEmpty(); }
    QList<QUrl> askedUrls() const
    {
        QList<QUrl> urls;
        for (const auto &one : asked)
            urls << one.first;
        return urls;
    }
    int timesAsked(const QUrl &url) const
    {
        return int(std::count_if(asked.cbegin(), asked.cend(), [&](const auto &one) { return one.first == url; }));
    }

    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView *, const QUrl &url,
                                                         ui::WebViewNavigationType type) override
    {
        asked.append({url, type});
        return allow;
    }
    void webViewDidStartLoad(ui::WebView *) override { ++started; }
    void webViewDidFinishLoad(ui::WebView *) override { ++finished; }
    void webViewDidFailLoadWithError(ui::WebView *, const QString &error) override { failures << error; }
};

// Hears the load and every link the page asks to open (none opens).
struct WebViewLinks : WebViewOutcome
{
    WebViewLinks() { allow = false; }
};

} // namespace zt

Q_DECLARE_METATYPE(ui::WebViewNavigationType)
