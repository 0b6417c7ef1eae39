/*
 * Makes hostile web pages out of a seed and answers a browser's requests for them. A page's plan,
 * markup, scripts and reply each open a fresh generator from the seed, the page and a stream
 * number, so they do not depend on the order of calls and a reload meets the same page. markup()
 * joins random fragments after mutating them, mixes in scripts and may cut the result; pageReply()
 * then wraps it in a plain or a damaged HTTP reply. serve() ties these to the server's routes, and
 * the picture replies share the pictures encoded in the constructor.
 */
#include "FuzzPages.h"

#include "FuzzRandom.h"
#include "HostilePages.h"
#include "Pngs.h"

#include <QImage>

#include <algorithm>
#include <array>

namespace pagefuzz {

namespace {

// Past this the page is cut where it stands: a little over 2 MB of markup,
// so the app's own HTML crosses now and then into what goes through its own
// scheme rather than a data address (WebEngine.h).
constexpr qsizetype kMostChars = 2400 * 1024;

// Numbers that break layouts: huge, negative, zero, not numbers at all.
QString oddNumber(QRandomGenerator &rng)
{
    // 2147483648 is one more than a signed 32-bit number holds. No entry has a quote or an angle
    // bracket, so the tag around it stays whole.
    static const QStringList numbers = {"0",   "-1",  "-99999", "1",       "100000", "99999999", "2147483648",
                                        "1e9", "NaN", "50%",    "100000%", "",       "abc",      "3.5"};
    return pick(rng, numbers);
}

// The pictures the server has (see pictureReply()).
const QStringList &pictureKinds()
{
    // serve() makes a route for each name and pictureAddress() picks from the same list. A new
    // kind needs its entry here and a branch in pictureReply(), which otherwise answers 404.
    static const QStringList kinds = {"good",    "big",  "deep",  "claiming", "broken", "cut",  "gzip",
                                      "badgzip", "drop", "error", "slow",     "empty",  "html", "interlaced"};
    return kinds;
}

} // namespace

FuzzPages::FuzzPages(quint64 seed, int port, int heldPort) : m_seed(seed), m_port(port), m_heldPort(heldPort)
{
    m_small = zt::pngBytes(40, 30, Qt::darkGreen);
    m_big = zt::pngBytes(2400, 1200, Qt::darkBlue);
    // Sixteen bits a channel make eight bytes a pixel, so this picture takes 1600 x 1600 x 8 =
    // 20480000 bytes when decoded at full depth.
    QImage deep(1600, 1600, QImage::Format_RGBX64);
    deep.fill(QColor(40, 120, 200));
    m_deep = zt::pngBytes(deep);
    // A header of 40000 x 40000 with only two rows of data behind it.
    m_claiming = zt::pngMadeOf(40000, 40000, 8, 2, QByteArray(2 * (1 + 3 * 40000), '\0'));
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::darkRed);
    m_interlaced = zt::interlacedPng(small);
}

// Streams keep the draws for one purpose from shifting another's: 0 is the plan, 1 + 2 * hop the
// markup, 2 + 2 * hop the reply and 64 + hop the scripts, so hop 3 uses 7, 8 and 67. At hop 31 the
// reply would reach 64 and meet the scripts of hop 0; serve() stops at hop 8.
QRandomGenerator FuzzPages::generator(int page, int stream) const
{
    const std::array<quint32, 4> words = {quint32(m_seed), quint32(m_seed >> 32), quint32(page), quint32(stream)};
    return QRandomGenerator(words.data(), qsizetype(words.size()));
}

QString FuzzPages::pagePath(int page, int hop)
{
    return QStringLiteral("/page?n=%1&hop=%2").arg(page).arg(hop);
}

Plan FuzzPages::plan(int page) const
{
    // Every draw is made whatever the others gave, so a page's plan stays
    // its own if one of them changes meaning.
    QRandomGenerator rng = generator(page, 0);
    Plan plan;
    const int when = int(rng.bounded(100));
    // The marks are running sums: of 100 draws 50 wait for the end, 12 act at once, 15 act after
    // turns and 23 after a time. A draw of 70 gives AfterTurns.
    plan.when = when < 50 ? Plan::WhenDone : when < 62 ? Plan::AtOnce : when < 77 ? Plan::AfterTurns : Plan::AfterMs;
    const int act = int(rng.bounded(100));
    // Running sums again: 62 leave, 10 stop, 14 reload and 14 kill.
    plan.act = act < 62 ? Plan::Leave : act < 72 ? Plan::Stop : act < 86 ? Plan::Reload : Plan::Kill;
    plan.turns = between(rng, 1, 60);
    plan.ms = chance(rng, 30) ? between(rng, 1, 100) : between(rng, 100, 2500);
    plan.settleMs = chance(rng, 60) ? 0 : between(rng, 1, 1500);
    plan.reloadAfterKill = chance(rng, 40);
    plan.scroll = chance(rng, 25);
    plan.newView = chance(rng, 40);
    plan.asText = chance(rng, 10);
    // Drawn for every page after the rest (so the draws above stay each
    // page's own): long enough for the guard's two seconds of a flood.
    plan.guardMs = between(rng, 3000, 10000);
    // A finger left on the page, drawn after the rest too.
    const int finger = int(rng.bounded(100));
    // The two shares lie end to end from 0, so their sum must stay below 100 for NoFinger to turn
    // up.
    plan.finger = finger < kFingerDownPercent                         ? Plan::FingerDown
                  : finger < kFingerDownPercent + kFingerFlungPercent ? Plan::FingerFlung
                                                                      : Plan::NoFinger;
    plan.fingerSteps = between(rng, 1, 12);
    plan.liftMs = chance(rng, 30) ? 0 : between(rng, 1, 800);
    const PageScripts::Kinds scripts = scriptKinds(page);
    plan.greedy = scripts.greedy();
    // Greedy counts as endless too, which is why the test below has to name it apart to let it
    // keep WhenDone.
    plan.endless = scripts.endless() || plan.greedy;
    plan.bomb = scripts.bomb();
    plan.hung = scripts.hung();
    // A page that may never end is not waited for; a greedy one is, for
    // the guard's end, up to guardMs.
    if (plan.endless && plan.when == Plan::WhenDone && !plan.greedy)
        plan.when = Plan::AfterMs;
    // All draws are done by now, so clearing what this plan does not use shifts no other value.
    if (!plan.greedy)
        plan.guardMs = 0;
    if (plan.finger == Plan::NoFinger)
        plan.fingerSteps = 0;
    // A flung finger keeps its steps but has no lift time.
    if (plan.finger != Plan::FingerDown)
        plan.liftMs = 0;
    return plan;
}

QuitMoment FuzzPages::quitMoment(int first, int count) const
{
    // A stream no page uses. From the third page on, so views are busy.
    QRandomGenerator rng = generator(-1, 0);
    QuitMoment moment;
    // The outer min keeps the page inside a short run: the draw is 2 or more, yet a count of 1
    // gives first and a count of 2 gives first + 1.
    moment.page = first + std::min(count - 1, between(rng, 2, std::max(2, count - 1)));
    moment.ms = between(rng, 0, 3000);
    return moment;
}

PageScripts::Kinds FuzzPages::scriptKinds(int page, int hop) const
{
    // Opened anew on each call, so plan() and markup() agree on a page's scripts though neither
    // hands them to the other.
    QRandomGenerator rng = generator(page, 64 + hop);
    return PageScripts::kinds(rng, hop);
}

QString FuzzPages::markup(int page, int hop) const
{
    QRandomGenerator rng = generator(page, 1 + 2 * hop);
    QStringList fragments;
    const QString held = QStringLiteral("http://127.0.0.1:%1").arg(m_heldPort);
    // At least one fragment, because mutate() picks among them and has no case for an empty list.
    const int count = between(rng, 1, 5);
    for (int i = 0; i < count; ++i)
        fragments << fragment(rng, page, hop);
    fragments = mutate(rng, fragments);
    // Scripts go between the mutated fragments, whole (a cut below may
    // still take them).
    for (const PageScripts::Kind kind : scriptKinds(page, hop).list) {
        // The script draws from the markup's own generator, so a change in what it draws also
        // changes where it lands and all that is drawn after it.
        const QString script
            = PageScripts::script(kind, rng, {pagePath(page, hop), pagePath(page, hop + 1), held, page, hop});
        // bounded() leaves its limit out, so the + 1 allows the place after the last fragment too:
        // two fragments give 0, 1 or 2.
        fragments.insert(qsizetype(rng.bounded(quint32(fragments.size() + 1))), script);
    }
    const QString body = fragments.join(QString());
    QString html;
    // Four pages in ten have no head, and the closing tags below are drawn apart from this, so a
    // page may close what it did not open.
    if (chance(rng, 60)) {
        html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>页%1</title>").arg(page);
        if (chance(rng, 30))
            html += QStringLiteral("<style>p { margin: %1px; font-size: %2px } td { padding: %3px }</style>")
                        .arg(oddNumber(rng), oddNumber(rng), oddNumber(rng));
        if (chance(rng, 10))
            html += refresh(rng, page, hop);
        html += QStringLiteral("</head><body>");
    }
    html += body;
    if (chance(rng, 50))
        html += QStringLiteral("</body></html>");
    // A page cut anywhere, even inside a tag.
    if (chance(rng, 10))
        html.truncate(qsizetype(rng.bounded(quint32(html.size() + 1))));
    // Each fragment may be near kMostChars by itself, so the joined page needs its own cut. The
    // length is in UTF-16 units; the UTF-8 body sent can be longer.
    return html.left(kMostChars);
}

QString FuzzPages::fragment(QRandomGenerator &rng, int page, int hop) const
{
    using namespace zt::hostile;
    // The fifteen numbered cases and the default get one sixteenth each. A new case needs a larger
    // bound, or it takes the default's only value.
    switch (rng.bounded(16)) {
    case 0:
        return nestedTables(between(rng, 2, 30));
    case 1: {
        // One time in five the table's end tag carries a slash and a letter after its name; an
        // HTML parser still takes it as the end of the table.
        const QString close
            = chance(rng, 20) ? QStringLiteral("</td></tr></table/x>") : QStringLiteral("</td></tr></table>");
        return spelledTables(pick(rng, tableSpellings()).second, between(rng, 3, 25), close);
    }
    case 2: {
        static const QStringList parts = {"", "<tbody>", "<thead>", "<tfoot>"};
        return captionPage(pick(rng, parts), between(rng, 3, 25));
    }
    case 3: {
        static const QList<int> margins = {100000, -5000, 0, 99999999, 48};
        return marginParagraphs(between(rng, 1, 200), pick(rng, margins));
    }
    case 4:
        // Mostly short; now and then as deep as the pages that held the screen.
        return unclosed(pick(rng, unclosedOpeners()),
                        chance(rng, 5) ? between(rng, 3000, 10000) : between(rng, 5, 400));
    case 5:
        return longPage(chance(rng, 5) ? between(rng, 200000, 800000) : between(rng, 100, 20000));
    case 6:
        return tableOfSpans(rng);
    case 7:
        return fontRun(rng);
    case 8:
        return hiddenMarkup(rng);
    case 9: {
        // The doubly escaped table decodes to the text of an entity and not to a tag. One number
        // lies past the last Unicode character, 0x10FFFF, and another names a lone surrogate.
        static const QStringList entities = {
            "&#x1F600;", "&amp;lt;table&amp;gt;", "&#99999999;", "&#0;", "&nbsp;", "&lt;td&gt;", "&#xD800;", "&bogus;"};
        QString text;
        const int count = between(rng, 10, 5000);
        for (int i = 0; i < count; ++i)
            text += pick(rng, entities);
        return QStringLiteral("<p>%1</p>").arg(text);
    }
    case 10:
        return pictures(rng, page, chance(rng, 5) ? between(rng, 100, 600) : between(rng, 1, 30));
    case 11:
        return refresh(rng, page, hop);
    case 12: {
        // Control characters, a lone surrogate, NUL, a byte-order mark.
        QString junk;
        // One character in ten is a surrogate from D800 to DFFF and the others lie below 0x30. The
        // opening angle bracket is 0x3C, so this run cannot start a tag.
        const int count = between(rng, 1, 4000);
        for (int i = 0; i < count; ++i)
            junk += QChar(char16_t(chance(rng, 10) ? 0xD800 + rng.bounded(0x800) : rng.bounded(0x30)));
        return junk + QStringLiteral("\uFEFF") + kSentence;
    }
    case 13:
        // Either one line of up to 200000 letters with no place to break it, or up to 20000 breaks
        // with nothing between them.
        return chance(rng, 50) ? QStringLiteral("<pre>%1</pre>").arg(QString(between(rng, 100, 200000), QChar('x')))
                               : QStringLiteral("<br>").repeated(between(rng, 10, 20000));
    case 14: {
        static const QStringList hrefs
            = {"http://nohost.invalid/", "javascript:void(0)", "mailto:a@b", "#top", "http://[::1", "ftp://127.0.0.1/"};
        QString links;
        // About a fifth of the links go on to the next hop. Name and text share the number i, so
        // the link with i = 3 is the anchor a3.
        const int count = between(rng, 1, 300);
        for (int i = 0; i < count; ++i)
            links += QStringLiteral("<a href=\"%1\" name=\"a%2\">链接%2</a> ")
                         .arg(chance(rng, 20) ? pagePath(page, hop + 1) : pick(rng, hrefs))
                         .arg(i);
        return links;
    }
    // Reached by the one value left, 15. The colour is written as six hex digits with leading
    // zeros, so 255 becomes 0000ff.
    default:
        // A body whose background is a picture, then a sentence.
        return QStringLiteral("<body bgcolor=\"#%1\" background=\"%2\"><p>%3</p>")
            .arg(rng.bounded(0x1000000), 6, 16, QChar('0'))
            .arg(pictureAddress(rng, page, 0), kSentence);
    }
}

QStringList FuzzPages::mutate(QRandomGenerator &rng, QStringList fragments) const
{
    // The steps run one after another on the same list, so a later one may work on what an earlier
    // one made, such as a splice that is then repeated.
    const int steps = between(rng, 0, 4);
    for (int step = 0; step < steps; ++step) {
        const qsizetype i = qsizetype(rng.bounded(quint32(fragments.size())));
        // A reference into the list. It stays valid because the steps change the pieces and not
        // how many there are.
        QString &piece = fragments[i];
        switch (rng.bounded(4)) {
        case 0: { // repeated, within the page's bound
            const int times = between(rng, 2, 20);
            // Too large a result leaves the piece as it was: 200000 characters 20 times would be
            // 4000000, past the 2457600 of kMostChars.
            if (piece.size() * times < kMostChars)
                piece = piece.repeated(times);
            break;
        }
        case 1: { // spliced: the head of one with the tail of another
            const QString &other = pick(rng, fragments);
            // Both may be the same fragment. The right side is built whole before it is assigned,
            // so that works too.
            piece = piece.left(qsizetype(rng.bounded(quint32(piece.size() + 1))))
                    + other.mid(qsizetype(rng.bounded(quint32(other.size() + 1))));
            break;
        }
        case 2: { // wrapped in tables, their cells spanning odd counts
            const int levels = between(rng, 1, 8);
            // Each level opens a table and leaves its second cell open for the next level or, at
            // the end, for the piece. One closing text ends a cell, a row and a table, and as they
            // are all alike their order does not matter.
            QString open, close;
            for (int level = 0; level < levels; ++level) {
                open += QStringLiteral(
                            "<table width=\"%1\" border=\"%2\"><tr><td colspan=\"%3\">%4</td><td rowspan=\"%5\">")
                            .arg(oddNumber(rng), oddNumber(rng), oddNumber(rng), zt::hostile::levelSentence(level),
                                 oddNumber(rng));
                close += QStringLiteral("</td></tr></table>");
            }
            // One time in five the wrapping stays open, and the fragments that follow start inside
            // the innermost cell.
            piece = open + piece + (chance(rng, 80) ? close : QString());
            break;
        }
        default: // another fragment's copy in the middle of this one
            // left() makes a string of its own, so a piece may go into itself, and its limit keeps
            // one step from doubling a large piece.
            piece.insert(qsizetype(rng.bounded(quint32(piece.size() + 1))), pick(rng, fragments).left(20000));
            break;
        }
        // Held after each step, since splices and wrappings can make a piece grow again and again.
        if (piece.size() > kMostChars)
            piece.truncate(kMostChars);
    }
    return fragments;
}

QString FuzzPages::tableOfSpans(QRandomGenerator &rng) const
{
    // A single arg() call fills all the place marks in one pass, so a value such as 50% is not
    // searched for marks afterwards.
    QString table = QStringLiteral("<table border=\"%1\" cellpadding=\"%2\" cellspacing=\"%3\" width=\"%4\">")
                        .arg(oddNumber(rng), oddNumber(rng), oddNumber(rng), oddNumber(rng));
    const int rows = between(rng, 1, 60);
    for (int row = 0; row < rows; ++row) {
        table += QStringLiteral("<tr>");
        const int cells = between(rng, 1, 12);
        for (int cell = 0; cell < cells; ++cell)
            table += QStringLiteral("<td colspan=\"%1\" rowspan=\"%2\" width=\"%3\">%4</td>")
                         .arg(oddNumber(rng), oddNumber(rng), oddNumber(rng), zt::hostile::levelSentence(cell));
        // One row in five has no end tag; a parser ends it where the next row begins.
        if (chance(rng, 80))
            table += QStringLiteral("</tr>");
    }
    return table + QStringLiteral("</table>");
}

// The paragraph that may close the run leaves the quote of its style open, so the markup behind it
// is read as part of that value up to the next double quote.
QString FuzzPages::fontRun(QRandomGenerator &rng) const
{
    // Many families, sizes and weights: each a font of its own to resolve.
    static const QStringList families
        = {"Noto Sans CJK SC", "serif", "monospace",  "Material Icons", "Nonexistent", "'",
           "a,b,c,d,e,f,g",    "宋体",  "Arial Black"};
    QString run;
    const int count = between(rng, 1, 200);
    for (int i = 0; i < count; ++i) {
        QString family = pick(rng, families);
        // The number makes up to 100000 names out of one family, so a name looked up before is
        // seldom met again.
        if (chance(rng, 20))
            family += QString::number(rng.bounded(100000));
        // Three times in a hundred a run of up to 20000 letters takes the name's place, which
        // drops the number too.
        if (chance(rng, 3))
            family = QString(between(rng, 1000, 20000), QChar('F'));
        // The mark for the family stands twice, so both elements ask for the same name, each at a
        // size of its own.
        run += QStringLiteral("<span style=\"font-family:%1; font-size:%2px; font-weight:%3; letter-spacing:%4px; "
                              "line-height:%5\">%6</span><font size=\"%7\" face=\"%1\">字</font>")
                   .arg(family, oddNumber(rng), oddNumber(rng), oddNumber(rng), oddNumber(rng), zt::hostile::kSentence,
                        oddNumber(rng));
    }
    // An attribute far longer than any page needs, unquoted or never closed.
    if (chance(rng, 30))
        run += QStringLiteral("<p title=\"%1\" class=%2 style=\"color:red>%3</p>")
                   .arg(QString(between(rng, 1000, 100000), QChar('a')), QString(between(rng, 10, 5000), QChar('c')),
                        zt::hostile::kSentence);
    return run;
}

QString FuzzPages::hiddenMarkup(QRandomGenerator &rng) const
{
    // Markup inside what is never shown: escaped, quoted, commented.
    const QString inner = chance(rng, 50) ? zt::hostile::nestedTables(between(rng, 2, 20))
                                          : zt::hostile::captionPage(QString(), between(rng, 2, 20));
    // The last two have no end, so the sentence put behind them stays hidden as well, unless later
    // markup ends them.
    static const QStringList wrappers = {"<script>document.write(\"%1\")</script>",
                                         "<script><!-- %1 --></script>",
                                         "<style>td { content: \"%1\" }</style>",
                                         "<!-- %1 -->",
                                         "<![CDATA[ %1 ]]>",
                                         "<textarea>%1</textarea>",
                                         "<title>%1</title>",
                                         "<script>var s = '</scr' + 'ipt>%1';</script>",
                                         "<style>/* %1",
                                         "<!-- %1"};
    // The first replacement adds no closing bracket, so the second leaves its work alone. Parsers
    // decode such entities in a title or a textarea but not in scripts, styles and comments.
    QString escaped = inner;
    if (chance(rng, 50))
        escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return QString(pick(rng, wrappers)).arg(escaped) + QStringLiteral("<p>%1</p>").arg(zt::hostile::kSentence);
}

QString FuzzPages::refresh(QRandomGenerator &rng, int page, int hop) const
{
    // Onwards to another page, back to itself, or to nowhere at all.
    QString target;
    // Two values in five stay on this server: one goes on to the next hop, the other loads this
    // page again and again.
    switch (rng.bounded(5)) {
    case 0:
        target = pagePath(page, hop + 1);
        break;
    case 1:
        target = pagePath(page, hop);
        break;
    case 2:
        target = QStringLiteral("http://nohost.invalid/");
        break;
    case 3:
        target = QStringLiteral("javascript:alert(1)");
        break;
    default:
        target = QStringLiteral("http://127.0.0.1:1/");
        break;
    }
    // Four in five act at once; the rest take a delay from oddNumber(), which may be negative or
    // no number.
    return QStringLiteral("<meta http-equiv=\"refresh\" content=\"%1; url=%2\">")
        .arg(chance(rng, 80) ? QStringLiteral("0") : oddNumber(rng), target);
}

QString FuzzPages::pictures(QRandomGenerator &rng, int page, int count) const
{
    QString html;
    for (int i = 0; i < count; ++i) {
        const QString src = pictureAddress(rng, page, i);
        // A quarter each go to odd sizes and to a cell's background, and half to a picture at its
        // natural size.
        switch (rng.bounded(4)) {
        case 0:
            html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"图%4\">")
                        .arg(src, oddNumber(rng), oddNumber(rng))
                        .arg(i);
            break;
        case 1:
            html += QStringLiteral("<table><tr><td background=\"%1\">%2</td></tr></table>")
                        .arg(src, zt::hostile::kSentence);
            break;
        default:
            // The number goes in before the address, so no later arg() searches the address for
            // place marks.
            html += QStringLiteral("<p>图%1</p><img src=\"%2\">").arg(i).arg(src);
            break;
        }
    }
    return html;
}

QString FuzzPages::pictureAddress(QRandomGenerator &rng, int page, int index) const
{
    const QString kind = pick(rng, pictureKinds());
    // Mostly an address of this page's own; now and then one every page
    // shares, so views ask for and decode the same picture at once.
    const QString key
        = chance(rng, 70) ? QStringLiteral("%1-%2").arg(page).arg(index) : QString::number(rng.bounded(8));
    // No route reads k; it makes addresses differ, such as 12-3 for page 12 and index 3. The d is
    // a delay, which pictureReply() uses for the slow kind alone.
    const QString served = QStringLiteral("/pic/%1?k=%2&d=%3").arg(kind, key).arg(rng.bounded(1500));
    // Seven of the twelve values change or replace the address; the other five give it as served.
    switch (rng.bounded(12)) {
    case 0:
        return QStringLiteral("http://nohost-%1.invalid/p.png").arg(rng.bounded(4));
    case 1:
        return QStringLiteral("http://127.0.0.1:1/p%1.png").arg(index);
    case 2:
        // serve() sets up no route for this path.
        return QStringLiteral("/missing/%1.png").arg(index);
    case 3: {
        // One entry does name a picture: the blanks around its path are stripped when the address
        // is parsed.
        static const QStringList malformed = {"http://[::1/x.png",
                                              "http://:0/x.png",
                                              "http:///x.png",
                                              "http://127.0.0.1:99999/x.png",
                                              "//",
                                              "data:image/png;base64,AAAA",
                                              "javascript:alert(1)",
                                              "file:///etc/passwd",
                                              "ftp://127.0.0.1/x.png",
                                              "http://%zz/",
                                              "\t /pic/good?k=ws \n",
                                              "http://user:pw@127.0.0.1:1/x.png",
                                              "",
                                              "http://a..b/x.png",
                                              "http://xn--/x.png"};
        return pick(rng, malformed);
    }
    case 4:
        // Asks for TLS on the very port that the plain addresses use.
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(served);
    case 5:
        // The same port under another host name, which browsers hold to be an origin apart from
        // 127.0.0.1.
        return QStringLiteral("http://localhost:%1%2").arg(m_port).arg(served);
    case 6:
        return served + QStringLiteral("&long=") + QString(between(rng, 100, 9000), QChar('q'));
    default:
        return served;
    }
}

zt::Reply FuzzPages::pageReply(int page, int hop) const
{
    // A stream apart from the markup's, so a change in how replies are chosen leaves the text of
    // the pages as it was.
    QRandomGenerator rng = generator(page, 2 + 2 * hop);
    const QByteArray body = markup(page, hop).toUtf8();
    zt::Reply reply = zt::Reply::html(body);
    // Fifteen of the 24 values change the reply, and nine leave it as html() made it.
    switch (rng.bounded(24)) {
    case 0:
        reply.gzipped();
        break;
    case 1:
        reply.gzipped().withBadCheck();
        break;
    case 2:
        reply.cutAfter(qint64(rng.bounded(quint32(body.size() + 1))));
        break;
    case 3:
        reply = zt::Reply::dropped();
        break;
    case 4:
        // The body stays in place, and browsers show the body of a 404 like that of any page.
        reply.status = 404;
        break;
    case 5:
        reply.contentType = "text/plain; charset=utf-8";
        break;
    case 6:
        reply.contentType = "application/octet-stream";
        break;
    case 7:
        reply.withoutLength();
        break;
    case 8:
        // The body is still UTF-8, so the first label makes its Chinese text decode wrongly, and
        // the second names no charset at all.
        reply.contentType = chance(rng, 50) ? "text/html; charset=gb2312" : "text/html; charset=bogus";
        break;
    case 9:
        reply.encodedAs(chance(rng, 50) ? "br" : "x-made-up");
        break;
    case 10:
        reply.withDelay(between(rng, 10, 500));
        break;
    case 11:
        // To itself, until the engine gives up on the redirects. A short body,
        // as servers send (the engine takes seconds over a redirect's long one).
        reply.status = 302;
        reply.body = "<p>已移动</p>";
        reply.withHeader("Location", pagePath(page, hop).toUtf8());
        break;
    case 12:
        reply.status = chance(rng, 50) ? 301 : 307;
        reply.body = "<p>已移动</p>";
        // From hop 8 this names hop 9, which serve() answers as hop 8, so the chain turns into a
        // circle like the case before.
        reply.withHeader("Location", pagePath(page, hop + 1).toUtf8());
        break;
    case 13:
        // Does by header what refresh() does by markup, to this hop or the next, so it works even
        // where the body is cut or mangled.
        reply.withHeader("Refresh", QStringLiteral("%1; url=%2")
                                        .arg(between(rng, 0, 1))
                                        .arg(chance(rng, 50) ? pagePath(page, hop) : pagePath(page, hop + 1))
                                        .toUtf8());
        break;
    case 14:
        // A download, which the view refuses.
        reply.withHeader("Content-Disposition", "attachment; filename=\"page.html\"");
        break;
    default:
        break;
    }
    return reply;
}

zt::Reply FuzzPages::pictureReply(const QString &kind, int delayMs) const
{
    if (kind == "good")
        return zt::Reply::text(m_small, 200, "image/png");
    if (kind == "big")
        return zt::Reply::text(m_big, 200, "image/png");
    if (kind == "deep")
        return zt::Reply::text(m_deep, 200, "image/png");
    // The rows behind it come to 2 x (1 + 3 x 40000) = 240002 bytes, while the size in the header
    // stands for 4.8 GB at three bytes a pixel.
    if (kind == "claiming")
        return zt::Reply::text(m_claiming, 200, "image/png");
    if (kind == "broken")
        return zt::Reply::text("not a picture", 200, "image/png");
    if (kind == "cut")
        return zt::Reply::text(m_big, 200, "image/png").cutAfter(m_big.size() / 2);
    if (kind == "gzip")
        return zt::Reply::text(m_small, 200, "image/png").gzipped();
    if (kind == "badgzip")
        return zt::Reply::text(m_small, 200, "image/png").gzipped().withBadCheck();
    if (kind == "drop")
        return zt::Reply::dropped();
    if (kind == "error")
        return zt::Reply::html("<h1>500</h1>", 500);
    if (kind == "slow")
        return zt::Reply::text(m_small, 200, "image/png").withDelay(delayMs);
    if (kind == "empty")
        return zt::Reply::text(QByteArray(), 200, "image/png");
    // Sent as HTML, unlike the broken kind, whose text claims to be a PNG.
    if (kind == "html")
        return zt::Reply::html("<p>not a picture</p>");
    if (kind == "interlaced")
        return zt::Reply::text(m_interlaced, 200, "image/png");
    // Not met through serve(): its routes come from pictureKinds(), and each of those names has a
    // branch above.
    return zt::Reply::html("no such picture", 404);
}

// The page and picture routes hold this object's address, so it must live as long as the server
// may call them. Their handlers change no member, since each page request opens its own
// generators.
void FuzzPages::serve(zt::FakeServer &server) const
{
    // What the many frames of a page show: small, so a thousand of them
    // cost the page and not the server.
    server.route("GET", "/frame", [](const zt::RecordedRequest &request) {
        // At most 12 characters of the query come back, whatever was asked for.
        return zt::Reply::html(QStringLiteral("<p>框%1</p>").arg(request.queryValue("i").left(12)).toUtf8());
    });
    // What a page's downloads ask for: an attachment, which the view refuses.
    server.route("GET", "/dl", [](const zt::RecordedRequest &request) {
        return zt::Reply::text(QByteArray("文件 ") + request.queryValue("i").left(12).toUtf8(), 200,
                               "application/octet-stream")
            .withHeader("Content-Disposition", "attachment; filename=\"f.txt\"");
    });
    server.route("GET", "/page", [this](const zt::RecordedRequest &request) {
        // A missing or unreadable number counts as 0, so a bare request gets page 0 at hop 0.
        return pageReply(request.queryValue("n").toInt(), std::min(request.queryValue("hop").toInt(), 8));
    });
    // The name is captured by value, because the loop's reference is gone by the time a request
    // comes.
    for (const QString &kind : pictureKinds())
        server.route("GET", QStringLiteral("/pic/") + kind, [this, kind](const zt::RecordedRequest &request) {
            // pictureAddress() draws d below 1500, and the clamp holds any other value to that
            // range, so no address can ask for a longer wait.
            return pictureReply(kind, std::clamp(request.queryValue("d").toInt(), 0, 1500));
        });
}

} // namespace pagefuzz
