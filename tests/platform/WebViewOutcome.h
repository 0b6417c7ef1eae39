// What a web view's delegate heard of its load, and the sentence test pages
// are made of.
#pragma once

#include "platform/ui/WebView.h"

#include <QStringList>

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

} // namespace zt
