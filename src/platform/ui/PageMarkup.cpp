#include "PageMarkup.h"

#include <QStringView>

namespace ui {

namespace {

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

// Just past the '>' closing the tag whose attributes start at `from`; a '>'
// inside a quoted value does not close it. The page's end when none does.
qsizetype tagEnd(const QString &html, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Only a quote opening a value starts one (after '=' and spaces).
            qsizetype back = i - 1;
            while (back >= from && isSpace(html.at(back)))
                --back;
            if (back >= from && html.at(back) == QLatin1Char('='))
                quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return html.size();
}

// The value of attribute `name` in a tag's attribute text, entities as written.
QStringView attribute(QStringView tag, QLatin1String name)
{
    qsizetype i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && (isSpace(tag.at(i)) || tag.at(i) == QLatin1Char('/')))
            ++i;
        const qsizetype start = i;
        while (i < tag.size() && !isSpace(tag.at(i)) && tag.at(i) != QLatin1Char('=') && tag.at(i) != QLatin1Char('>'))
            ++i;
        const QStringView key = tag.mid(start, i - start);
        while (i < tag.size() && isSpace(tag.at(i)))
            ++i;
        QStringView value;
        if (i < tag.size() && tag.at(i) == QLatin1Char('=')) {
            ++i;
            while (i < tag.size() && isSpace(tag.at(i)))
                ++i;
            if (i < tag.size() && (tag.at(i) == QLatin1Char('"') || tag.at(i) == QLatin1Char('\''))) {
                const QChar quote = tag.at(i);
                const qsizetype end = tag.indexOf(quote, i + 1);
                const qsizetype stop = end < 0 ? tag.size() : end;
                value = tag.mid(i + 1, stop - i - 1);
                i = stop + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < tag.size() && !isSpace(tag.at(i)) && tag.at(i) != QLatin1Char('>'))
                    ++i;
                value = tag.mid(valueStart, i - valueStart);
            }
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
        if (i == start)
            ++i;
    }
    return {};
}

// Whether a picture's address names a scheme other than http or https
// (data:, file: ...): the view never loads those, so the page need not
// carry them.
bool isUnloadable(QStringView src)
{
    src = src.trimmed();
    const qsizetype colon = src.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    const QStringView scheme = src.left(colon);
    for (const QChar c : scheme)
        if (!isNameChar(c) && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false; // a relative path with a colon further on
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
           && scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
}

enum class Tag { Other, Table, Row, Cell, TablePart, Picture };

Tag kindOf(QStringView name)
{
    const auto is = [name](const char *tag) { return name.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0; };
    if (is("table"))
        return Tag::Table;
    if (is("tr"))
        return Tag::Row;
    if (is("td") || is("th"))
        return Tag::Cell;
    if (is("thead") || is("tbody") || is("tfoot") || is("col") || is("colgroup") || is("caption"))
        return Tag::TablePart;
    if (is("img"))
        return Tag::Picture;
    return Tag::Other;
}

QString escapedAlt(QStringView alt)
{
    QString text = alt.toString();
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

} // namespace

PageMarkup PageMarkup::bound(const QString &html)
{
    PageMarkup out;
    out.html.reserve(html.size());
    int depth = 0;
    // The depth of the outermost table being flattened; 0 while none is.
    int flatFrom = 0;
    qint64 spent = 0;
    qsizetype copied = 0;
    qsizetype i = 0;
    // Whether the last thing put in was a line break with nothing shown after
    // it: the rows and ends of tables flattened one inside another would
    // otherwise leave a blank line each.
    bool afterBreak = false;
    const auto replace = [&](qsizetype from, qsizetype to, QStringView with) {
        const QStringView gap = QStringView(html).mid(copied, from - copied);
        const bool blankGap = gap.trimmed().isEmpty();
        const bool lineBreak = with == u"<br>";
        out.html += gap;
        if (!(lineBreak && afterBreak && blankGap))
            out.html += with;
        afterBreak = lineBreak || (afterBreak && blankGap && with.trimmed().isEmpty());
        copied = to;
    };
    while (i < html.size()) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), i);
        if (open < 0)
            break;
        if (QStringView(html).mid(open, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), open + 4);
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        qsizetype p = open + 1;
        const bool closing = p < html.size() && html.at(p) == QLatin1Char('/');
        if (closing)
            ++p;
        const qsizetype nameStart = p;
        while (p < html.size() && isNameChar(html.at(p)))
            ++p;
        if (p == nameStart) {
            i = open + 1;
            continue;
        }
        const Tag kind = kindOf(QStringView(html).mid(nameStart, p - nameStart));
        const qsizetype end = tagEnd(html, p);
        i = end;
        const bool flat = flatFrom > 0;
        switch (kind) {
        case Tag::Other:
            break;
        case Tag::Table:
            if (closing) {
                if (depth == 0)
                    break;
                if (flat)
                    replace(open, end, u"<br>");
                if (depth == flatFrom)
                    flatFrom = 0;
                --depth;
            } else {
                ++depth;
                if (!flat && (depth > kMaxTableDepth || spent >= kTableCellBudget)) {
                    flatFrom = depth;
                    out.bounded = true;
                }
                if (flatFrom > 0)
                    replace(open, end, u"");
            }
            break;
        case Tag::Row:
            if (flat)
                replace(open, end, closing ? u"" : u"<br>");
            break;
        case Tag::Cell:
            if (flat)
                replace(open, end, u" ");
            else if (!closing && depth > 0)
                spent += qint64(1) << (2 * (depth - 1));
            break;
        case Tag::TablePart:
            if (flat)
                replace(open, end, u"");
            break;
        case Tag::Picture: {
            if (closing) {
                replace(open, end, u"");
                break;
            }
            const QStringView tag = QStringView(html).mid(p, end - p);
            if (out.pictures < kMaxPictures && !isUnloadable(attribute(tag, QLatin1String("src")))) {
                ++out.pictures;
                break;
            }
            out.bounded = true;
            replace(open, end, escapedAlt(attribute(tag, QLatin1String("alt"))));
            break;
        }
        }
    }
    if (copied == 0)
        return {html, out.bounded, out.pictures};
    out.html += QStringView(html).mid(copied);
    return out;
}

} // namespace ui
