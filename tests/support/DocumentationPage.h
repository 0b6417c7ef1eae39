// A reference manual's page of a given size, the same on every run, as the
// web tests and the web benchmark load it: the longest take a page's
// process most of its memory bound.
#pragma once

#include <QByteArray>

#include <cctype>

namespace zt {

// A reference manual's page: a table of contents, then sections of prose
// with inline code and links, a code listing, a table of options and a list.
inline QByteArray documentationPage(qsizetype size)
{
    // Static, so the lambdas below use the table without capturing it. Its order and length help
    // fix the page's text: one more word changes the modulo in every draw of a word, and so the
    // pages that come out.
    static const char *const words[] = {
        "the",      "request",  "returns", "a",       "buffer",   "when",   "handler", "is",      "called",
        "with",     "options",  "stream",  "value",   "of",       "each",   "object",  "timeout", "default",
        "server",   "client",   "event",   "emitted", "after",    "socket", "closed",  "data",    "encoding",
        "string",   "callback", "error",   "thrown",  "if",       "not",    "set",     "method",  "property",
        "instance", "created",  "module",  "exports", "function", "array",  "length",  "bytes",   "read",
    };
    constexpr int wordCount = int(sizeof words / sizeof *words);
    // The constant seed makes each call start the same sequence, so pages don't depend on earlier
    // calls or on the clock.
    quint32 state = 12345;
    // A linear congruential generator: the multiplication wraps at 32 bits, and the upper half is
    // used because the low bits repeat after few steps. The result runs from 0 to bound - 1, so
    // bound must be above 0. The first state is 3554416254, whose upper half is 54236; modulo 45
    // words that gives index 11, "stream".
    const auto next = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % quint32(bound));
    };
    // Makes 8 to 21 words. About one in twelve becomes a call in code tags; of the rest, one in 25
    // becomes a link to one of the ids s0 to s59.
    const auto sentence = [&] {
        QByteArray text;
        const int length = 8 + next(14);
        for (int w = 0; w < length; ++w) {
            if (w)
                text += ' ';
            if (next(12) == 0)
                text += QByteArray("<code>") + words[next(wordCount)] + "." + words[next(wordCount)] + "()</code>";
            else if (next(25) == 0)
                text += QByteArray("<a href=\"#s") + QByteArray::number(next(60)) + "\">" + words[next(wordCount)]
                        + "</a>";
            else
                text += words[next(wordCount)];
        }
        // The length is at least 8, so there is a first byte. When the sentence opens with a tag
        // that byte is '<', which toupper leaves alone.
        text[0] = char(std::toupper(text[0]));
        return text + ". ";
    };
    QByteArray page = QByteArray("<!doctype html><html><head><meta charset=\"utf-8\">"
                                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">")
                      + "<title>API reference</title><style>body{font-family:sans-serif;line-height:1.5;margin:0 "
                        "12px;color:#333}nav{font-size:14px;border-bottom:1px solid #ddd}h2{border-bottom:1px solid "
                        "#eee;padding-bottom:4px}pre{background:#f6f8fa;padding:8px;overflow-x:auto}code{font-family:"
                        "monospace;background:#f3f3f3}table{border-collapse:collapse;font-size:14px}td,th{border:1px "
                        "solid #ddd;padding:4px 6px;text-align:left}</style></head><body><h1>API reference</h1><nav>";
    // The contents list has 60 entries whatever the size, and takes its words in table order
    // without drawing, so it doesn't move the random sequence.
    for (int s = 0; s < 60; ++s)
        page += "<a href=\"#s" + QByteArray::number(s) + "\">" + QByteArray::number(s + 1) + ". " + words[s % wordCount]
                + "</a> ";
    page += "</nav>";
    // The size is checked before a section, not inside it: the page runs past it by up to a
    // section plus the closing tags. With a size below that of the head and contents, no section
    // is written.
    for (int s = 0; page.size() < size; ++s) {
        page += "<h2 id=\"s" + QByteArray::number(s) + "\">" + QByteArray::number(s + 1) + ". " + words[next(wordCount)]
                + "." + words[next(wordCount)] + "(options)</h2>";
        for (int p = 0; p < 3; ++p) {
            page += "<p>";
            for (int n = 0; n < 4; ++n)
                page += sentence();
            page += "</p>";
        }
        page += "<h3>Example</h3><pre><code>";
        for (int line = 0; line < 12; ++line)
            page += QByteArray("  const ") + words[next(wordCount)] + " = " + words[next(wordCount)] + "."
                    + words[next(wordCount)] + "({ " + words[next(wordCount)] + ": " + QByteArray::number(next(1000))
                    + " });\n";
        page += "</code></pre><h3>Options</h3><table><tr><th>Name</th><th>Type</th><th>Default</th>"
                "<th>Description</th></tr>";
        for (int row = 0; row < 8; ++row)
            page += QByteArray("<tr><td><code>") + words[next(wordCount)] + "</code></td><td>"
                    + (next(2) ? "number" : "string") + "</td><td>" + QByteArray::number(next(100)) + "</td><td>"
                    + sentence() + "</td></tr>";
        page += "</table><ul>";
        for (int item = 0; item < 5; ++item)
            page += "<li>" + sentence() + "</li>";
        page += "</ul>";
    }
    return page + "</body></html>";
}

} // namespace zt
