// Markup a hostile page is made of: the shapes that kept Qt's rich-text
// parser and layout busy, or made it nest tables past any bound, as small
// generators the web tests, the web benchmark and the page fuzz
// (tools/pagefuzz) build their pages from.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace zt::hostile {

inline const QString kSentence = QStringLiteral("每天喝八杯水，早睡早起，坚持运动。");

inline QString levelSentence(int level)
{
    return QStringLiteral("第%1层，%2").arg(level).arg(kSentence);
}

// Tables nested `levels` deep, each level a cell of text beside the next.
inline QString nestedTables(int levels)
{
    QString page;
    for (int level = 1; level <= levels; ++level)
        page += QStringLiteral("<table border=\"1\"><tr><td>%1</td><td>").arg(levelSentence(level));
    for (int level = 0; level < levels; ++level)
        page += QStringLiteral("</td></tr></table>");
    return page;
}

// Every way of opening a table Qt's parser reads as "<table>" though the
// markup does not spell it so: white space after '<', an entity or quotes in
// the name, a tag whose attributes end it at a later '>'.
inline QList<QPair<QString, QString>> tableSpellings()
{
    return {{QStringLiteral("< table>"), QStringLiteral("< table>")},
            {QStringLiteral("<\\ntable>"), QStringLiteral("<\ntable>")},
            {QStringLiteral("<\\ttable>"), QStringLiteral("<\ttable>")},
            {QStringLiteral("<U+00A0table>"), QStringLiteral("<\u00a0table>")},
            {QStringLiteral("<U+3000table>"), QStringLiteral("<\u3000table>")},
            {QStringLiteral("<&#116;able>"), QStringLiteral("<&#116;able>")},
            {QStringLiteral("<\"table\">"), QStringLiteral("<\"table\">")},
            {QStringLiteral("<b =\">\"<table>"), QStringLiteral("<b =\">\"<table>")}};
}

// `levels` tables opened as `open`, closed by `close` (a closing tag the
// parser may not take, such as "</table/x>").
inline QString spelledTables(const QString &open, int levels = 25,
                             const QString &close = QStringLiteral("</td></tr></table>"))
{
    QString page;
    for (int level = 1; level <= levels; ++level)
        page += open + QStringLiteral("<tr><td>%1</td><td>").arg(levelSentence(level));
    return page + close.repeated(levels);
}

// A caption and a cell `levels` times after a table's first row (`part`:
// "", "<tbody>", "<thead>" or "<tfoot>" after it): the parser wraps each such
// cell in a table of its own, one inside the other.
inline QString captionPage(const QString &part = QString(), int levels = 25)
{
    QString page = QStringLiteral("<table><tr><td>0</td></tr>") + part;
    for (int level = 1; level <= levels; ++level)
        page += QStringLiteral("<caption>%1<td>").arg(levelSentence(level));
    return page;
}

// `count` paragraphs each with margins of `px` pixels.
inline QString marginParagraphs(int count, int px = 100000)
{
    QString page;
    for (int n = 1; n <= count; ++n)
        page += QStringLiteral("<p style=\"margin:%1px\">%2</p>").arg(px).arg(levelSentence(n));
    return page;
}

// Elements opened one inside the other and never closed: `open` (such as
// "<font color=\"red\">字", "<sub>字", "<ul><li>项") `count` times.
inline QString unclosed(const QString &open, int count)
{
    return open.repeated(count);
}

// The openers unclosed() was found costly with.
inline QStringList unclosedOpeners()
{
    return {QStringLiteral("<font color=\"red\">字"),
            QStringLiteral("<sub>字"),
            QStringLiteral("<ul><li>项"),
            QStringLiteral("<blockquote>引"),
            QStringLiteral("<div style=\"margin-left:40px\">块"),
            QStringLiteral("<ol start=\"-99999\" type=\"i\"><li>项"),
            QStringLiteral("<b><i><u>字")};
}

// A page of numbered paragraphs, about `chars` long.
inline QString longPage(qsizetype chars)
{
    QString page;
    for (int n = 1; page.size() < chars; ++n)
        page += QStringLiteral("<p>第%1段：%2%2%2</p>\n").arg(n).arg(kSentence);
    return page;
}

} // namespace zt::hostile
