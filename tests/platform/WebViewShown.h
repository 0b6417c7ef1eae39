// What a web view shows: its document, and the pictures in it.
#pragma once

#include "platform/ui/WebView.h"

#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace zt {

inline QTextDocument *documentOf(const ui::WebView &web)
{
    return web.findChild<QTextBrowser *>()->document();
}

// The format of the picture at `url` in the document shown; one with no name
// when no picture has it.
inline QTextImageFormat pictureFormat(const ui::WebView &web, const QUrl &url)
{
    const QTextDocument *document = documentOf(web);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && document->baseUrl().resolved(format.toImageFormat().name()) == url)
                return format.toImageFormat();
        }
    return QTextImageFormat();
}

// The picture the document holds for `url`; null when it holds none.
inline QImage shownPicture(const ui::WebView &web, const QUrl &url)
{
    return documentOf(web)->resource(QTextDocument::ImageResource, url).value<QImage>();
}

} // namespace zt
