// Pages shaped like the documentation pages phones are given, of a chosen
// length of markup: an API page (a long sidebar, signatures, code blocks,
// nested lists), a long manual chapter and a source listing. Each begins
// with kFirstWords and ends with kLastWords.
#pragma once

#include <QString>

namespace zt {

// Put in each page as one run without tags inside, so the opened page's text can be searched for
// it unbroken.
inline const QString kFirstWords = QStringLiteral("文档开头 First words");
inline const QString kLastWords = QStringLiteral("文档末尾 Last words");

enum class DocumentationPage { Api, Chapter, Source };

// Builds a fixed head, then numbered blocks until the wanted length is nearly reached, then the
// closing tags and kLastWords. The same arguments give the same page. Length is counted in QString
// characters, so Chinese text takes more bytes once it is sent as UTF-8.
inline QString documentationPage(DocumentationPage kind, qsizetype markupChars)
{
    QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>doc</title>"
                                  "<style>.kw { color: #8959a8 } pre { background: #f5f5f5 }</style></head><body>");
    // Keeps 200 characters back for the end of the page. For 20 KB that is 20480 - 200 = 20280; a
    // loop stops at the first block reaching it, so the page can end somewhat past the asked
    // length. Below 200 no block is added at all.
    const qsizetype room = markupChars - 200;
    if (kind == DocumentationPage::Api) {
        page += QStringLiteral("<nav class=\"sidebar\"><h2>%1</h2><ul class=\"block\">").arg(kFirstWords);
        // One sidebar link for about 900 characters of markup: 20280 / 900 + 1 gives 23 links. The
        // loop also stops once the page reaches an eighth of the room, which leaves the rest to
        // the method blocks.
        const int methods = int(room / 900) + 1;
        for (int i = 0; i < methods && page.size() < room / 8; ++i)
            page += QStringLiteral("<li><a href=\"#method.m%1\">method_%1</a></li>").arg(i);
        page += QStringLiteral("</ul></nav><main><div class=\"width-limiter\"><section id=\"main-content\">");
        // Numbered from 0 like the sidebar, so "#method.m0" leads to the section with that id. A
        // single arg call fills every %1 in the block.
        for (int i = 0; page.size() < room; ++i)
            page += QStringLiteral(
                        "<details class=\"toggle method-toggle\" open><summary><section id=\"method.m%1\" "
                        "class=\"method\"><h4 class=\"code-header\">pub fn <a href=\"#method.m%1\">method_%1</a>"
                        "(&amp;self, value: u32) -&gt; Option&lt;u32&gt;</h4></section></summary>"
                        "<div class=\"docblock\"><p>Returns the value <code>%1</code> when it fits, as "
                        "<a href=\"#\">the guide</a> tells.</p><ul><li>Checks the bound<ul><li>first the low "
                        "one</li><li>then the high one</li></ul></li><li>Returns <code>None</code> past it</li>"
                        "</ul><div class=\"example-wrap\"><pre class=\"rust\"><code><span class=\"kw\">let</span> "
                        "x = method_%1(<span class=\"number\">7</span>);\nassert_eq!(x, Some(7));\n</code></pre>"
                        "</div></div></details>\n")
                        .arg(i);
        page += QStringLiteral("</section></div></main>");
    } else if (kind == DocumentationPage::Chapter) {
        page += QStringLiteral("<main><h1>%1</h1>").arg(kFirstWords);
        for (int i = 1; page.size() < room; ++i)
            page += QStringLiteral("<h2 id=\"s%1\">%1. Section</h2><p>Chapter <!-- -->%1<!-- --> covers how "
                                   "values move, with <em>ownership</em> and <code>borrowing</code>; 每天喝八杯水。"
                                   "</p><p>Listing %1 shows it:</p><pre><code>fn main() {\n    let v = vec![%1, 2, "
                                   "3];\n    println!(\"{:?}\", v);\n}\n</code></pre><blockquote><p>Note %1: a "
                                   "quoted remark.</p></blockquote><ol><li>first step</li><li>second step</li></ol>\n")
                        .arg(i);
        page += QStringLiteral("</main>");
    } else {
        page
            += QStringLiteral("<main><p>%1</p><div class=\"example-wrap\"><pre class=\"rust\"><code>").arg(kFirstWords);
        // All the lines go into the one <pre> opened above, so the listing is a single long run of
        // code, unlike the many short ones of the other kinds.
        for (int i = 1; page.size() < room; ++i)
            page += QStringLiteral("<a href=\"#%1\" id=\"%1\">%1</a> <span class=\"kw\">pub fn</span> "
                                   "f%1(x: <span class=\"kw\">u32</span>) -&gt; u32 { x + "
                                   "<span class=\"number\">%1</span> } <span class=\"comment\">// line</span>\n")
                        .arg(i);
        page += QStringLiteral("</code></pre></div>");
    }
    // Stands last, so a page that was cut short lacks these words; the check for a page shown
    // whole depends on that.
    page += QStringLiteral("<p>%1</p></body></html>").arg(kLastWords);
    return page;
}

} // namespace zt
