// What a web view's delegate heard of its load, the sentence test pages are
// made of, and how deep a shown document's tables nest.
#pragma once

#include "platform/ui/WebView.h"

#include <QStringList>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace zt {

struct WebViewOutcome : ui::WebViewDelegate
{
    int finished = 0;
    QStringList failures;
    bool done() const { return finished > 0 || !failures.isEmpty(); }
    void webViewDidFinishLoad(ui::WebView *) override { ++finished; }
    void webViewDidFailLoadWithError(ui::WebView *, const QString &error) override { failures << error; }
};

inline const QString kWebSentence = QStringLiteral("每天喝八杯水，早睡早起，坚持运动。");

inline int tableDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = std::max(deepest, tableDepth(child) + (qobject_cast<QTextTable *>(child) ? 1 : 0));
    return deepest;
}

// Hears the load and every link the page asks to open (none opens).
struct WebViewLinks : WebViewOutcome
{
    QList<QUrl> asked;
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView *, const QUrl &url,
                                                         ui::WebViewNavigationType) override
    {
        asked << url;
        return false;
    }
};

} // namespace zt
