// Reading and touching a web view's page in tests. The page lives in the
// engine's own process, and the tests link nothing of the engine: what a
// test reads of a page is its text (readText, waited for here), and what
// only the page's script knows (how far it scrolled, the taps it got, its
// selection) the page writes into its own text as "name=value", read with
// pageValue. Touches go to the page's widget as the kit's finger, as a
// person's would.
//
//     QTRY_VERIFY(zt::pageText(web).contains("第二页"));
//     QTRY_COMPARE(zt::pageValue(web, "滚到"), QString("300"));
//     zt::tapPage(web, QPoint(160, 50));
#pragma once

#include "Pixels.h"
#include "Waits.h"
#include "WebText.h"

#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"

#include <QImage>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QVariant>

namespace zt {

// The page's text now, as readText gives it (empty while the view shows its
// error).
inline QString pageText(const ui::WebView *web)
{
    return webText(web);
}

// What the page wrote into its text after "name=", up to the next white
// space (empty when it wrote no such thing).
inline QString pageValue(const ui::WebView *web, const QString &name)
{
    const QRegularExpression pattern(QRegularExpression::escape(name) + QStringLiteral("=(\\S*)"));
    const QRegularExpressionMatch match = pattern.match(pageText(web));
    return match.hasMatch() ? match.captured(1) : QString();
}

// The engine's own widget in the view (a QWebEngineView), for what the
// engine itself says of the page through its properties: "url" (the
// address it shows), "title", "hasSelection".
inline QWidget *engineView(const ui::WebView *web)
{
    // The page shown: one the view has left may still be going away.
    for (QWidget *child : web->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->inherits("QWebEngineView") && !child->isHidden())
            return child;
    return nullptr;
}

inline QVariant engineSays(const ui::WebView *web, const char *property)
{
    QWidget *view = engineView(web);
    return view ? view->property(property) : QVariant();
}

// Whether the view shows a page that has drawn something (text on its
// background): the engine drops touches a page gets before its first
// drawing.
inline bool pageDrawn(ui::WebView *web)
{
    const QImage image = web->grab().toImage();
    return !image.isNull() && pixelsApartFrom(image, image.rect(), image.pixelColor(0, 0), 150) > 20;
}

// Whether the view's page has its widget (it comes with the first page),
// is shown in a window the finger can reach, and has drawn: ready for the
// finger.
inline bool pageTakesFingers(ui::WebView *web)
{
    QWidget *page = web->pageWidget();
    return page && page->isVisible() && page->window()->windowHandle() && pageDrawn(web);
}

// A still tap at `at` (the view's points) on the page's widget, through
// the kit's finger.
inline void tapPage(ui::WebView *web, QPoint at)
{
    QWidget *page = web->pageWidget();
    QVERIFY(page);
    const QPoint local = page->mapFrom(web, at);
    QTest::mousePress(page, Qt::LeftButton, {}, local);
    QTest::mouseRelease(page, Qt::LeftButton, {}, local, 20);
}

// The process's state letter in /proc ('Z' for a zombie), or 0 when it is
// gone.
inline char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    return end > 0 && end + 2 < line.size() ? line.at(end + 2) : 0;
}

inline bool processEnded(qint64 pid)
{
    const char state = processState(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

// The "重新加载" button of the view's error, while it shows.
inline ui::Button *reloadButton(const ui::WebView *web)
{
    if (!web->isShowingError())
        return nullptr;
    for (ui::Button *button : web->findChildren<ui::Button *>())
        if (button->isVisibleTo(web) && button->currentTitle() == ui::WebView::reloadTitle())
            return button;
    return nullptr;
}

} // namespace zt
