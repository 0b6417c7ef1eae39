// A web view's text in the tests. The engine gives a page's text later,
// from the page's own process, so each read here waits for that answer
// (the events handled meanwhile). Read it in a QTRY_* wait: a page loads in
// another process, and the first page of a process waits for the engine to
// start, so a fresh read after each turn is what comes true.
#pragma once

#include "Waits.h"

#include "platform/ui/WebView.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace zt {

// The least a test waits for a web view (QTRY_*_WITH_TIMEOUT): the engine's
// start, a page in another process.
constexpr int kWebWaitMs = 30000;

// The page's text as the engine gives it now: empty while the view shows
// its error, before its first page, or once the view is gone.
inline QString webText(const ui::WebView *view)
{
    if (!view)
        return {};
    struct Answer
    {
        bool came = false;
        QString text;
    };
    // Shared with the callback: an answer that comes after the view has
    // gone lands here, never in a frame that has returned.
    const auto answer = std::make_shared<Answer>();
    const QPointer<const ui::WebView> alive(view);
    view->readText([answer](const QString &text) {
        answer->came = true;
        answer->text = text;
    });
    waitFor([&] { return answer->came || !alive; });
    return answer->text;
}

// Whether the page's text holds `part`, read afresh:
// QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(view, "..."), zt::kWebWaitMs).
inline bool webTextContains(const ui::WebView *view, const QString &part)
{
    return webText(view).contains(part);
}

} // namespace zt
