// The pages web view tests are made of, and a fake server with the views
// that load its pages, for a test class to hold.
#pragma once

#include "FakeServer.h"
#include "WebViewOutcome.h"
#include "Waits.h"

#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QTest>

#include <memory>

namespace zt {

inline QString levelText(int level)
{
    return QStringLiteral("第%1层").arg(level);
}

// Tables nested `levels` deep, each level a cell of text beside the next.
inline QString nestedTables(int levels)
{
    QString page;
    for (int level = 1; level <= levels; ++level)
        page += QStringLiteral("<table border=\"1\"><tr><td>%1%2</td><td>").arg(levelText(level), kWebSentence);
    for (int level = 0; level < levels; ++level)
        page += QStringLiteral("</td></tr></table>");
    return page;
}

// A page of numbered paragraphs, about `chars` long.
inline QString longPage(qsizetype chars)
{
    QString page;
    for (int n = 1; page.size() < chars; ++n)
        page += QStringLiteral("<p>第%1段：%2%2%2</p>\n").arg(n).arg(kWebSentence);
    return page;
}

struct WebViewPages
{
    std::unique_ptr<FakeServer> server;

    // A fresh server and picture cache, for a test's init(); whether it listens.
    bool start()
    {
        ui::WebView::clearPictureCache();
        server = std::make_unique<FakeServer>();
        return server->isListening();
    }

    // For a test's cleanup(): held pages let go, the server gone, and every
    // page's work ended before the next test; whether it ended.
    bool stop()
    {
        ui::WebPageLoader::setHoldAfterFirstScreen(false);
        server.reset();
        return waitFor([] { return ui::WebPageLoader::pagesUnderWay() == 0; });
    }

    // A shown view telling `outcome` of its loads.
    static std::unique_ptr<ui::WebView> view(WebViewOutcome &outcome)
    {
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        web->setDelegate(&outcome);
        web->show();
        return web;
    }

    // A view loading `page` by address (served at `path`) or as text.
    std::unique_ptr<ui::WebView> load(const QString &page, bool byAddress, WebViewOutcome &outcome,
                                      const QString &path)
    {
        server->html("GET", path, page.toUtf8());
        auto web = view(outcome);
        if (byAddress)
            web->loadRequest(server->url(path));
        else
            web->loadHTMLStringBaseURL(page);
        return web;
    }

    // What a fresh phone-sized view shows of `url` once loaded.
    static QString opened(const QUrl &url, WebViewOutcome &outcome)
    {
        ui::WebView web(QRectF(0, 0, 375, 667));
        web.setDelegate(&outcome);
        web.show();
        web.loadRequest(url);
        [&] { QTRY_VERIFY(outcome.done()); }();
        web.setDelegate(nullptr);
        return web.plainText();
    }
};

} // namespace zt
