#include "PageMarkup.h"

#include <QList>
#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace ui {

namespace {

// The elements whose name changes where the parser puts what follows.
enum class Kind {
    Other,
    Table,
    Row,
    Cell,
    HeaderCell,
    TablePart,
    Caption,
    DefinitionList,
    Definition,
    Paragraph,
    ListItem,
    Empty,
    Picture,
    Body,
    Head,
    Style,
    List,
    // Text the parser reads as it is (a title, a script ...).
    Raw
};

Kind kindOf(const QString &tag)
{
    static const struct
    {
        const char *name;
        Kind kind;
    } kinds[] = {{"table", Kind::Table},     {"tr", Kind::Row},          {"td", Kind::Cell},
                 {"th", Kind::HeaderCell},   {"thead", Kind::TablePart}, {"tbody", Kind::TablePart},
                 {"tfoot", Kind::TablePart}, {"caption", Kind::Caption}, {"dl", Kind::DefinitionList},
                 {"dd", Kind::Definition},   {"dt", Kind::Definition},   {"p", Kind::Paragraph},
                 {"li", Kind::ListItem},     {"img", Kind::Picture},     {"hr", Kind::Empty},
                 {"br", Kind::Empty},        {"meta", Kind::Empty},      {"body", Kind::Body},
                 {"head", Kind::Head},       {"style", Kind::Style},     {"ul", Kind::List},
                 {"ol", Kind::List},         {"title", Kind::Raw},       {"script", Kind::Raw},
                 {"textarea", Kind::Raw}};
    for (const auto &k : kinds)
        if (tag == QLatin1String(k.name))
            return k.kind;
    return Kind::Other;
}

// Whether an element may stand right inside one of `parent`'s kind, as the
// parser sees it; it goes up until it may.
bool allowedIn(Kind kind, Kind parent)
{
    switch (kind) {
    case Kind::Definition:
        return parent == Kind::DefinitionList;
    case Kind::Row:
        return parent == Kind::Table || parent == Kind::TablePart;
    case Kind::Cell:
    case Kind::HeaderCell:
        return parent == Kind::Row;
    case Kind::TablePart:
    case Kind::Caption:
        return parent == Kind::Table;
    case Kind::Body:
        return parent != Kind::Head;
    default:
        return true;
    }
}

struct Open
{
    QString tag;
    Kind kind;
    // A table's place among the page's tables.
    int table = -1;
    // Where its opening tag stands in the page (none: the parser made it).
    qsizetype tagFrom = -1;
    qsizetype tagTo = -1;
    // A list's items so far.
    int items = 0;
};

// Whether the element only wraps what it holds: opened again at the head of
// a piece, what follows parses as in the whole page.
bool onlyWraps(const Open &open)
{
    switch (open.kind) {
    case Kind::Other:
    case Kind::Body:
        break;
    default:
        return false;
    }
    const QString &t = open.tag;
    return !(t.size() == 2 && t.at(0) == u'h' && t.at(1) >= u'1' && t.at(1) <= u'6') && t != u"select"
           && t != u"option";
}

// Whether the parser puts what follows the element's opening tag in a new
// block, wherever it stands: a table's or a list's own tag does not (a
// picture right in one goes on in the block before, as after a closing tag).
bool beginsOwnBlock(const QString &tag, Kind kind)
{
    switch (kind) {
    case Kind::Cell:
    case Kind::HeaderCell:
    case Kind::Caption:
    case Kind::DefinitionList:
    case Kind::Definition:
    case Kind::Paragraph:
    case Kind::ListItem:
    case Kind::Body:
        return true;
    default:
        break;
    }
    static const char *const blocks[]
        = {"div", "pre", "blockquote", "hr", "center", "h1", "h2", "h3", "h4", "h5", "h6"};
    for (const char *name : blocks)
        if (tag == QLatin1String(name))
            return true;
    return false;
}

// Whether the element begins a block of its own: a piece may begin before it.
bool beginsBlock(const QString &tag, Kind kind)
{
    switch (kind) {
    case Kind::Table:
    case Kind::DefinitionList:
    case Kind::Paragraph:
    case Kind::List:
        return true;
    case Kind::Other:
    case Kind::Empty:
        return beginsOwnBlock(tag, kind);
    default:
        return false;
    }
}

// What the parser's table made of a page's tags holds: its grid is its rows
// by the most columns a row spans.
struct Grid
{
    int rows = 0;
    int columns = 0; // the row being read
    int widest = 0;
    qint64 cells() const { return qint64(rows) * std::max(1, widest); }
};

// Reads tags where and as Qt's HTML parser does.
class Reader
{
public:
    explicit Reader(const QString &text) : m_text(text), m_length(text.size()) { }

    struct Tag
    {
        enum Type { None, Opening, Closing } type = None;
        QString name;
        bool comment = false;
        // A name with an entity in it: the parser decodes it to a name this
        // side does not know.
        bool unreadable = false;
        // Written "<name ... />": the element holds nothing.
        bool closed = false;
        struct Attribute
        {
            QString key;
            QString value;
            // Entities the parser decodes into something this side does not know.
            bool unreadable = false;
        };
        QList<Attribute> attributes;

        // The last value given to `key`, as written.
        const Attribute *attribute(QLatin1String key) const
        {
            for (auto it = attributes.crbegin(); it != attributes.crend(); ++it)
                if (it->key == key)
                    return &*it;
            return nullptr;
        }
        bool hasUnreadableKey() const
        {
            return std::any_of(attributes.cbegin(), attributes.cend(),
                               [](const Attribute &a) { return a.key.contains(u'&'); });
        }
    };

    qsizetype position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_length; }
    void skipTo(qsizetype at) { m_pos = std::clamp(at, m_pos, m_length); }

    // Past the next '<' (or to the end), returning where it stood.
    qsizetype nextTagStart()
    {
        const qsizetype at = m_text.indexOf(QLatin1Char('<'), m_pos);
        m_pos = at < 0 ? m_length : at + 1;
        return at;
    }

    // The tag after a '<' just passed; the reader then stands past its end.
    Tag tag()
    {
        Tag tag;
        eatSpace();
        if (has(u'!')) {
            ++m_pos;
            // The parser takes "<!-" followed by anything for a comment.
            if (has(u'-') && m_pos + 1 < m_length) {
                tag.comment = true;
                m_pos += 2;
                const qsizetype end = m_text.indexOf(QLatin1String("-->"), m_pos);
                m_pos = end < 0 ? m_length : end + 3;
            } else {
                skipPast(u'>');
            }
            return tag;
        }
        if (has(u'/')) {
            ++m_pos;
            tag.type = Tag::Closing;
            tag.name = word(&tag.unreadable).toLower().trimmed();
            skipPast(u'>');
            return tag;
        }
        tag.type = Tag::Opening;
        tag.name = word(&tag.unreadable).toLower();
        if (m_pos < m_length && m_text.at(m_pos).isSpace())
            tag.attributes = attributes();
        while (m_pos < m_length && m_text.at(m_pos) != u'>') {
            if (m_text.at(m_pos) == u'/')
                tag.closed = true;
            ++m_pos;
        }
        m_pos = std::min(m_pos + 1, m_length);
        return tag;
    }

private:
    bool has(char16_t c) const { return m_pos < m_length && m_text.at(m_pos) == c; }

    void eatSpace()
    {
        while (m_pos < m_length && m_text.at(m_pos).isSpace() && m_text.at(m_pos) != QChar::ParagraphSeparator)
            ++m_pos;
    }

    void skipPast(char16_t c)
    {
        while (m_pos < m_length && m_text.at(m_pos++) != c) { }
    }

    // A word as the parser reads it: in double quotes (entities decoded), in
    // single quotes (as written), or up to a '>', "/>", '<', '=' or space.
    QString word(bool *hasEntity)
    {
        const qsizetype start = m_pos;
        QStringView read;
        bool decoded = true;
        if (has(u'"')) {
            ++m_pos;
            const qsizetype from = m_pos;
            const qsizetype end = m_text.indexOf(QLatin1Char('"'), from);
            m_pos = end < 0 ? m_length : end + 1;
            read = QStringView(m_text).mid(from, (end < 0 ? m_length : end) - from);
        } else if (has(u'\'')) {
            ++m_pos;
            const qsizetype from = m_pos;
            qsizetype end = m_length;
            while (m_pos < m_length) {
                const QChar c = m_text.at(m_pos++);
                if (c == u'\'' && m_text.at(m_pos - 2) != u'\\') {
                    end = m_pos - 1;
                    break;
                }
            }
            read = QStringView(m_text).mid(from, end - from);
            decoded = false;
        } else {
            while (m_pos < m_length) {
                const QChar c = m_text.at(m_pos++);
                if (c == u'>' || (c == u'/' && has(u'>')) || c == u'<' || c == u'=' || c.isSpace()) {
                    --m_pos;
                    break;
                }
            }
            read = QStringView(m_text).mid(start, m_pos - start);
        }
        if (hasEntity)
            *hasEntity = decoded && read.contains(u'&');
        return read.toString();
    }

    QList<Tag::Attribute> attributes()
    {
        QList<Tag::Attribute> read;
        while (m_pos < m_length) {
            eatSpace();
            if (has(u'>') || has(u'/'))
                break;
            Tag::Attribute attribute;
            attribute.key = word(nullptr).toLower();
            if (attribute.key.isEmpty())
                break;
            attribute.value = QStringLiteral("1");
            eatSpace();
            if (has(u'=')) {
                ++m_pos;
                eatSpace();
                attribute.value = word(&attribute.unreadable);
            }
            if (!attribute.value.isEmpty())
                read.append(attribute);
        }
        return read;
    }

    const QString &m_text;
    const qsizetype m_length;
    qsizetype m_pos = 0;
};

// How many columns a cell spans, as the parser reads it (at most 20,480).
int columnSpan(const Reader::Tag &tag)
{
    constexpr int kParsersMost = 20480;
    if (tag.hasUnreadableKey())
        return kParsersMost;
    const Reader::Tag::Attribute *span = tag.attribute(QLatin1String("colspan"));
    if (!span)
        return 1;
    if (span->unreadable)
        return kParsersMost;
    bool ok = false;
    const int value = span->value.toInt(&ok);
    return ok ? std::clamp(value, 1, kParsersMost) : 1;
}

// The elements the parser holds open, followed as it builds its tree.
class OpenElements
{
public:
    int depth() const { return int(m_open.size()); }
    // Whether text here would stand in a table or row outside any cell,
    // where the parser drops it.
    bool outsideCells() const
    {
        const Kind top = m_open.isEmpty() ? Kind::Other : m_open.constLast().kind;
        return top == Kind::Table || top == Kind::TablePart || top == Kind::Row;
    }

    // How deep the parser's tree would be with this element opened (its
    // parent chosen, a table and row added around a cell with none), and
    // where it would then stand.
    struct Placed
    {
        int parent; // elements kept open below it
        int added;  // elements the parser adds around it
        int depth;  // open elements once it is read
    };
    Placed place(const QString &tag, Kind kind, bool holdsNothing) const
    {
        int parent = depth();
        int added = 0;
        if (kind == Kind::Cell && !hasAbove(parent, Kind::Row))
            added = 2;
        else if (kind == Kind::Row && !hasAbove(parent, Kind::Table))
            added = 1;
        if (added == 0) {
            if ((kind == Kind::Paragraph || kind == Kind::ListItem) && parent > 0 && m_open.at(parent - 1).tag == tag)
                --parent;
            while (parent > 0 && !allowedIn(kind, m_open.at(parent - 1).kind))
                --parent;
        }
        const int open = parent + added + (holdsNothing ? 0 : 1);
        return {parent, added, open};
    }

    void open(const QString &tag, Kind kind, const Placed &placed, bool holdsNothing, int span, qsizetype tagFrom,
              qsizetype tagTo)
    {
        m_open.resize(placed.parent);
        // The parser makes a table around a row with none, and a table and
        // a row around a cell with none: its grid counts from there.
        if (placed.added >= 1)
            m_open.append({QStringLiteral("table"), Kind::Table, newTable()});
        if (placed.added == 2)
            m_open.append({QStringLiteral("tr"), Kind::Row});
        if (!holdsNothing)
            m_open.append({tag, kind, kind == Kind::Table ? newTable() : -1, tagFrom, tagTo});
        const int table = tableOf(kind, int(m_open.size()) - (holdsNothing ? 0 : 1));
        if (table < 0)
            return;
        Grid &grid = m_grids[table];
        m_cells -= grid.cells();
        if (kind == Kind::Row || placed.added == 2) {
            ++grid.rows;
            grid.columns = 0;
        }
        if (kind == Kind::Cell || kind == Kind::HeaderCell) {
            grid.columns += span;
            grid.widest = std::max(grid.widest, grid.columns);
        }
        m_cells += grid.cells();
    }

    // The table cells the page's tables hold so far, and would with this
    // element opened.
    qint64 cells() const { return m_cells; }
    qint64 cellsWith(Kind kind, const Placed &placed, int span) const
    {
        int table = -1;
        if (placed.added == 2)
            return m_cells + span;
        if (placed.added == 1)
            return m_cells + 1;
        if (kind != Kind::Row && kind != Kind::Cell && kind != Kind::HeaderCell)
            return m_cells;
        table = tableBelow(placed.parent);
        if (table < 0)
            return m_cells;
        Grid grid = m_grids.at(table);
        if (kind == Kind::Row) {
            ++grid.rows;
            grid.columns = 0;
        } else {
            grid.columns += span;
            grid.widest = std::max(grid.widest, grid.columns);
        }
        return m_cells - m_grids.at(table).cells() + grid.cells();
    }

    const QList<Open> &elements() const { return m_open; }
    // Whether what the first `parent` open elements hold is never shown (the
    // head, a title).
    bool hiddenIn(int parent) const
    {
        for (int i = 0; i < parent; ++i) {
            const Kind kind = m_open.at(i).kind;
            if (kind == Kind::Head || kind == Kind::Raw || kind == Kind::Style)
                return true;
        }
        return false;
    }
    Kind innermost() const { return m_open.isEmpty() ? Kind::Other : m_open.constLast().kind; }
    // The items of the list an item would go in (none: the page's own count).
    int *listItems()
    {
        for (int i = depth(); i > 0; --i)
            if (m_open.at(i - 1).kind == Kind::List)
                return &m_open[i - 1].items;
        return &m_looseItems;
    }

    // A closing tag ends the nearest open element of its name and all
    // inside it; one with no such element open changes nothing.
    void close(const QString &tag)
    {
        for (int i = depth(); i > 0; --i) {
            if (m_open.at(i - 1).tag == tag) {
                m_open.resize(i - 1);
                return;
            }
        }
    }

private:
    int newTable()
    {
        m_grids.append(Grid());
        return int(m_grids.size()) - 1;
    }

    // The table a row or cell standing at `at` (its parent's depth) counts in.
    int tableOf(Kind kind, int at) const
    {
        if (kind != Kind::Row && kind != Kind::Cell && kind != Kind::HeaderCell)
            return -1;
        return tableBelow(at);
    }
    int tableBelow(int parent) const
    {
        for (int i = parent; i > 0; --i)
            if (m_open.at(i - 1).kind == Kind::Table)
                return m_open.at(i - 1).table;
        return -1;
    }

    bool hasAbove(int parent, Kind kind) const
    {
        for (int i = parent; i > 0; --i)
            if (m_open.at(i - 1).kind == kind)
                return true;
        return false;
    }

    QList<Open> m_open;
    QList<Grid> m_grids;
    qint64 m_cells = 0;
    int m_looseItems = 0;
};

// What begins a block among a block's pictures: an element the parser
// always makes a block of, empty so that it holds nothing open, marked for
// markRuns() by a state of Qt's own for the block (a page that sets it only
// joins its block to the one before).
constexpr int kRunGoesOn = 0x5e1f;
// What marks it once parsed: a block format property of the app's own.
constexpr int kGoesOnProperty = QTextFormat::UserProperty + 0x5e1f;
const QString kRunBreak = QStringLiteral("<div style=\"-qt-user-state:%1\"></div>").arg(kRunGoesOn);

// A picture's alt text as text of the page.
QString altText(const Reader::Tag &tag)
{
    const Reader::Tag::Attribute *alt = tag.attribute(QLatin1String("alt"));
    if (!alt)
        return QString();
    QString text = alt->value;
    text.replace(u'<', QLatin1String("&lt;"));
    return text;
}

// Style rules' selectors a style sheet's text may hold at most (every '{',
// ',' and entity counted as one).
qsizetype selectorsIn(QStringView css)
{
    return css.count(u'{') + css.count(u',') + css.count(u'&');
}

// Where the closing tag of a raw text element (script, style) begins and
// where it ends, read from `from` as a browser reads it: at the first
// "</name" followed by a space, '/' or '>', whatever tags the text holds.
// None: the element runs to the page's end.
std::pair<qsizetype, qsizetype> rawTextEnd(const QString &html, qsizetype from, QLatin1String name)
{
    const QString closing = QStringLiteral("</") + name;
    for (qsizetype at = html.indexOf(closing, from, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(closing, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + closing.size();
        if (after < html.size() && !html.at(after).isSpace() && html.at(after) != u'/' && html.at(after) != u'>')
            continue;
        const qsizetype end = html.indexOf(u'>', after);
        return {at, end < 0 ? html.size() : end + 1};
    }
    return {html.size(), html.size()};
}

// Past the </template> that ends a template whose opening tag the reader
// just read, templates in it counted.
void skipTemplate(Reader &reader)
{
    int open = 1;
    while (open > 0 && reader.nextTagStart() >= 0) {
        const Reader::Tag tag = reader.tag();
        if (tag.name == u"template")
            open += tag.type == Reader::Tag::Opening ? 1 : -1;
    }
}

// Marks a page's bounded markup into pieces as it is written (positions are
// in the bounded markup).
class PieceMarker
{
public:
    explicit PieceMarker(const QString &page) : m_page(page) { }

    // The style sheets every later piece begins with.
    void addStyle(const QString &style)
    {
        if (m_styles.size() + style.size() <= PageMarkup::kMostStyleChars)
            m_styles += style;
    }

    // Before an opening tag at `at`, its ancestors `open` (those of `all`
    // kept open below it).
    void beforeTag(qsizetype start, qsizetype at, const QString &tag, Kind kind, const QList<Open> &all, int ancestors)
    {
        const qsizetype length = at - origin();
        if (length < PageMarkup::kPieceChars)
            return;
        const bool anyRow = kind == Kind::Row || kind == Kind::ListItem || kind == Kind::Definition;
        const bool clean = beginsBlock(tag, kind) && wraps(all, ancestors);
        // Past the longest a piece may be, before any tag: thousands of line
        // breaks or empty elements in one cell hold no other place.
        if (!clean && length < kLongestPiece && !(length >= kLongPiece && (beginsBlock(tag, kind) || anyRow)))
            return;
        // The white space before it goes with it: at a piece's end the
        // parser would keep it.
        qsizetype space = 0;
        while (start - space > m_textFrom && m_page.at(start - space - 1).isSpace())
            ++space;
        cut(at - space, 0, all, ancestors, false);
    }

    // Right after a line break at `at` (where it stands in the bounded
    // markup), the elements `all` open: where no place to begin a piece
    // came for long (a paragraph of thousands of lines), the paragraph's
    // next line begins the next piece and goes on as a line of it.
    void afterLineBreak(qsizetype at, const QList<Open> &all)
    {
        if (at - origin() < kLongPiece)
            return;
        const int depth = int(all.size());
        for (const Open &open : all) {
            if (!onlyWraps(open) && open.kind != Kind::Paragraph)
                return;
        }
        cut(at, 0, all, depth, true);
    }

    // Before a block begun among a block's pictures at `at`, the elements
    // `all` open: it begins the next piece once this one is long enough,
    // outside tables (a piece begun in a cell would begin a table of its
    // own). That block reads as going on from the one before, whatever the
    // head of the piece opens again (PageMarkup::mend).
    void beforeRunBreak(qsizetype at, const QList<Open> &all)
    {
        if (at - origin() < PageMarkup::kPieceChars)
            return;
        for (const Open &open : all) {
            switch (open.kind) {
            case Kind::Table:
            case Kind::TablePart:
            case Kind::Row:
            case Kind::Cell:
            case Kind::HeaderCell:
            case Kind::Caption:
                return;
            default:
                break;
            }
        }
        cut(at, 0, all, int(all.size()), false);
    }

    // A picture the piece holds: the parser takes as long for one as for
    // kPictureChars characters of text more than its tag.
    void addPicture() { m_weight += kPictureChars; }
    // An element the piece holds: the parser keeps a node of some 440 bytes
    // for each until the piece is read, so a piece of nothing but short
    // tags (a megabyte of <br>) held over a hundred megabytes at once.
    void addElement() { m_weight += kElementChars; }

    // In text from `from` to `to` (`at` where it stands in the bounded
    // markup), the elements `all` open.
    void inText(qsizetype from, qsizetype to, qsizetype at, const QList<Open> &all, Kind innermost)
    {
        m_textFrom = from;
        if (from >= to || innermost == Kind::Style || innermost == Kind::Raw)
            return;
        const int depth = int(all.size());
        const qsizetype shift = at - from;
        const bool inLines
            = wraps(all, depth) && std::any_of(all.cbegin(), all.cend(), [](const Open &o) { return o.tag == u"pre"; });
        // A run longer than a piece is cut as often as it needs: each cut
        // begins the next piece further on.
        while (to + shift - origin() >= PageMarkup::kPieceChars) {
            if (!cutRun(from, to, shift, all, depth, inLines))
                return;
        }
    }

    // One cut in the run from `from` to `to`, where a piece may end; false
    // when there is none yet.
    bool cutRun(qsizetype from, qsizetype to, qsizetype shift, const QList<Open> &all, int depth, bool inLines)
    {
        if (inLines) {
            // At a line's end, not before an empty line (the parser may drop
            // a line break right after <pre>).
            const qsizetype firstUseful = std::max(from, origin() + PageMarkup::kPieceChars - shift);
            for (qsizetype i = firstUseful; i < to; ++i) {
                if (m_page.at(i) == u'\n'
                    && (i + 1 >= to || (m_page.at(i + 1) != u'\n' && m_page.at(i + 1) != u'\r'))) {
                    cut(i + shift, 1, all, depth, true);
                    return true;
                }
            }
        }
        const qsizetype longFrom = std::max(from, origin() + kLongerPiece - shift);
        for (qsizetype i = longFrom; i < to; ++i) {
            if (m_page.at(i).isSpace()) {
                cut(i + shift, 0, all, depth, false);
                return true;
            }
        }
        // A run with no space at all: anywhere but in an entity or a pair;
        // a run that begins past the longest a piece may be, at its start.
        qsizetype i = std::max(from, origin() + kLongestPiece - shift);
        if (i >= to)
            return false;
        if (const qsizetype amp = entityAround(i, from); amp >= 0)
            i = amp;
        if (i > from && m_page.at(i - 1).isHighSurrogate())
            --i;
        cut(i + shift, 0, all, depth, false);
        return true;
    }

    // Where the entity `i` falls in begins (at most kLongestEntity back, not
    // before `from`), or -1 when it falls in none. Looks no further: a scan
    // to the page's start for each run made a page of short runs quadratic.
    qsizetype entityAround(qsizetype i, qsizetype from) const
    {
        const qsizetype lowest = std::max(from, i - kLongestEntity);
        qsizetype amp = i;
        while (amp >= lowest && m_page.at(amp) != u'&')
            --amp;
        if (amp < lowest)
            return -1;
        const qsizetype end = std::min(m_page.size(), amp + kLongestEntity + 1);
        for (qsizetype at = amp + 1; at < end; ++at) {
            if (m_page.at(at) == u';')
                return at >= i ? amp : -1;
        }
        return -1;
    }

    QList<PageMarkup::Piece> finish(qsizetype length)
    {
        m_pieces.append({m_from, length, m_head, m_goesOn});
        return std::move(m_pieces);
    }

private:
    static constexpr qsizetype kLongPiece = 4 * PageMarkup::kPieceChars;
    static constexpr qsizetype kLongerPiece = 6 * PageMarkup::kPieceChars;
    static constexpr qsizetype kLongestPiece = 8 * PageMarkup::kPieceChars;
    static constexpr qsizetype kLongestEntity = 12;
    static constexpr qsizetype kPictureChars = 64;
    static constexpr qsizetype kElementChars = 16;

    // Where the piece's length is counted from: its pictures count more.
    qsizetype origin() const { return m_from - m_weight; }

    static bool wraps(const QList<Open> &all, int depth)
    {
        for (int i = 0; i < depth; ++i)
            if (!onlyWraps(all.at(i)))
                return false;
        return true;
    }

    void cut(qsizetype at, qsizetype skip, const QList<Open> &all, int depth, bool goesOnLines)
    {
        m_pieces.append({m_from, at, m_head, m_goesOn});
        m_from = at + skip;
        m_weight = 0;
        m_goesOn = goesOnLines;
        m_head = QStringLiteral("<html><head>") + m_styles + QStringLiteral("</head>");
        for (int i = 0; i < depth; ++i) {
            const Open &open = all.at(i);
            // Not what holds text of its own: the piece begins a block anyway,
            // and an item opened again would show an empty one.
            const bool heading = open.kind == Kind::Other && !onlyWraps(open);
            if (open.tag == u"html" || open.kind == Kind::Head || open.kind == Kind::ListItem
                || open.kind == Kind::Definition || open.kind == Kind::Paragraph || heading)
                continue;
            // A row or cell as the parser's own: a span is never taken twice.
            if (open.tagFrom < 0 || open.kind == Kind::Row || open.kind == Kind::Cell || open.kind == Kind::HeaderCell
                || open.kind == Kind::TablePart)
                m_head += QLatin1Char('<') + open.tag + QLatin1Char('>');
            else
                m_head += QStringView(m_page).mid(open.tagFrom, open.tagTo - open.tagFrom);
        }
    }

    const QString &m_page;
    QString m_styles;
    QList<PageMarkup::Piece> m_pieces;
    qsizetype m_from = 0;
    // What the piece's pictures and elements cost the parser more than
    // their markup, in characters.
    qsizetype m_weight = 0;
    qsizetype m_textFrom = 0;
    QString m_head;
    bool m_goesOn = false;
};

bool isRefresh(const Reader::Tag &tag)
{
    const Reader::Tag::Attribute *equiv = tag.attribute(QLatin1String("http-equiv"));
    return equiv && equiv->value.trimmed().compare(QLatin1String("refresh"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString PageMarkup::piece(qsizetype index) const
{
    const Piece &p = pieces.at(index);
    QString markup = p.head;
    markup += QStringView(html).mid(p.from, p.to - p.from);
    return markup;
}

PageMarkup PageMarkup::bound(const QString &html)
{
    PageMarkup out;
    Reader reader(html);
    OpenElements open;
    PieceMarker pieces(html);
    qsizetype copied = 0;
    int pictures = 0;
    // Pictures the parser puts in the block it fills, in a row.
    int inBlock = 0;
    qsizetype selectors = 0;
    bool cellsSpent = false;
    bool refreshSeen = false;
    // Where a place in the page stands in the bounded markup.
    const auto outAt = [&](qsizetype at) { return out.html.size() + (at - copied); };
    const auto replace = [&](qsizetype from, qsizetype to, QStringView with, bool leftOut = true) {
        if (copied == 0 && out.html.isEmpty())
            out.html.reserve(html.size());
        out.html += QStringView(html).mid(copied, from - copied);
        out.html += with;
        copied = to;
        out.bounded = out.bounded || leftOut;
    };
    while (!reader.atEnd()) {
        const qsizetype textFrom = reader.position();
        const qsizetype start = reader.nextTagStart();
        pieces.inText(textFrom, start < 0 ? html.size() : start, outAt(textFrom), open.elements(), open.innermost());
        if (start < 0)
            break;
        const Reader::Tag tag = reader.tag();
        const qsizetype end = reader.position();
        if (tag.type == Reader::Tag::None) {
            // The text around a comment stays as written, its spaces too;
            // in a style sheet or a script the parser reads it as it is.
            if (tag.comment && open.innermost() != Kind::Style && open.innermost() != Kind::Raw)
                replace(start, end, u"", false);
            continue;
        }
        // A name the parser decodes from entities could be any element: the
        // tag is left out, its text kept.
        if (tag.unreadable) {
            replace(start, end, u"");
            continue;
        }
        if (tag.type == Reader::Tag::Closing) {
            if (cellsSpent && (tag.name == u"td" || tag.name == u"th" || tag.name == u"tr"))
                replace(start, end, u"");
            else
                open.close(tag.name);
            continue;
        }
        // A tag with no name is no element the parser keeps open.
        if (tag.name.isEmpty())
            continue;
        // A script's data and a template's content never show: Qt's parser
        // reads the markup they hold as the page's own, and a closing tag in
        // it (or one left unmatched where nesting was bounded) ends what
        // hides it. Left out whole, they cannot, wherever a piece begins.
        if (tag.name == u"script" || tag.name == u"template") {
            if (tag.name == u"script")
                reader.skipTo(rawTextEnd(html, end, QLatin1String("script")).second);
            else
                skipTemplate(reader);
            replace(start, reader.position(), u"", false);
            continue;
        }
        const Kind kind = kindOf(tag.name);
        if (tag.name == u"meta" && !refreshSeen && isRefresh(tag)) {
            refreshSeen = true;
            if (const Reader::Tag::Attribute *content = tag.attribute(QLatin1String("content")))
                out.refresh = content->value;
        }
        const bool holdsNothing = kind == Kind::Empty || kind == Kind::Picture || tag.closed;
        const int span = kind == Kind::Cell || kind == Kind::HeaderCell ? columnSpan(tag) : 1;
        const OpenElements::Placed placed = open.place(tag.name, kind, holdsNothing);
        if (placed.added == 0)
            pieces.beforeTag(start, outAt(start), tag.name, kind, open.elements(), placed.parent);
        pieces.addElement();
        // A list's items past its share become paragraphs after the item
        // before (lines of it where no paragraph fits).
        if (kind == Kind::ListItem && ++*open.listItems() > kMaxListItems) {
            const QString paragraph = QStringLiteral("p");
            const OpenElements::Placed asParagraph = open.place(paragraph, Kind::Paragraph, false);
            if (asParagraph.depth <= kMaxNesting) {
                replace(start, end, u"<p>");
                if (!open.hiddenIn(asParagraph.parent))
                    inBlock = 0;
                open.open(paragraph, Kind::Paragraph, asParagraph, false, 1, -1, -1);
            } else {
                replace(start, end, u"<br>");
            }
            continue;
        }
        if (kind == Kind::Picture && ++pictures > kMaxPictureTags) {
            replace(start, end, altText(tag));
            continue;
        }
        // A table or row is opened only with room for a cell in it: text
        // outside cells is lost.
        const int room = kind == Kind::Table || kind == Kind::TablePart ? 2 : kind == Kind::Row ? 1 : 0;
        if (placed.depth + (holdsNothing ? 0 : room) > kMaxNesting) {
            // What began a line of its own still does.
            const bool line = kind == Kind::ListItem || kind == Kind::Paragraph || kind == Kind::Row
                              || kind == Kind::Definition || tag.name == u"div";
            replace(start, end, line ? u"<br>" : u"");
            continue;
        }
        // Past the page's share of cells no table, row or cell is begun and
        // the cell open stays so: the text that follows goes on lines in it.
        const bool tablePart = room > 0 || kind == Kind::Cell || kind == Kind::HeaderCell;
        int cellSpan = span;
        if (tablePart && (cellsSpent || open.cellsWith(kind, placed, span) > kMaxTableCells)) {
            cellsSpent = true;
            if (!(room == 0 && open.outsideCells())) {
                replace(start, end, kind == Kind::Row ? u"<br>" : room > 0 ? u"" : u" ");
                continue;
            }
            // The cell kept so its text shows spans nothing: with its spans
            // the parser would build a grid of thousands for each one.
            replace(start, end, kind == Kind::HeaderCell ? u"<th>" : u"<td>");
            cellSpan = 1;
        }
        // The parser goes back over the block for each picture: past a
        // block's share in a row, the next begins a block of its own.
        if (kind == Kind::Picture) {
            if (inBlock >= kMostPicturesInABlock) {
                pieces.beforeRunBreak(outAt(start), open.elements());
                replace(start, start, kRunBreak, false);
                inBlock = 0;
            }
            ++inBlock;
            pieces.addPicture();
        } else if (beginsOwnBlock(tag.name, kind) && !open.hiddenIn(placed.parent)) {
            inBlock = 0;
        }
        open.open(tag.name, kind, placed, holdsNothing, cellSpan, start, end);
        if (tag.name == u"br")
            pieces.afterLineBreak(outAt(end), open.elements());
        // The parser reads a style sheet from the text up to the next tag.
        if (kind == Kind::Style && !holdsNothing) {
            qsizetype next = html.indexOf(u'<', end);
            next = next < 0 ? html.size() : next;
            const qsizetype count = selectorsIn(QStringView(html).mid(end, next - end));
            const bool kept = selectors + count <= kMaxStyleSelectors;
            if (kept)
                selectors += count;
            else
                replace(end, next, u"");
            pieces.addStyle(html.mid(start, (kept ? next : end) - start) + QStringLiteral("</style>"));
            // Tags in a style sheet are the sheet's text to a browser; to
            // the parser they are elements, whose closing tags could end
            // what hides the sheet. Left out, up to the sheet's end.
            const qsizetype closing = rawTextEnd(html, next, QLatin1String("style")).first;
            if (closing > next) {
                replace(next, closing, u"", false);
                reader.skipTo(closing);
            }
        }
    }
    if (!out.bounded && copied == 0) {
        out.html = html;
    } else {
        out.html += QStringView(html).mid(copied);
    }
    out.pieces = pieces.finish(out.html.size());
    return out;
}

void PageMarkup::markRuns(QTextDocument &piece)
{
    QTextCursor edit(&piece);
    edit.beginEditBlock();
    for (QTextBlock block = piece.begin(); block.isValid(); block = block.next()) {
        if (block.userState() != kRunGoesOn)
            continue;
        block.setUserState(-1);
        QTextBlockFormat marked;
        marked.setProperty(kGoesOnProperty, true);
        QTextCursor(block).mergeBlockFormat(marked);
    }
    edit.endEditBlock();
}

void PageMarkup::mend(QTextDocument &page, int from)
{
    QTextCursor edit(&page);
    edit.beginEditBlock();
    for (QTextBlock block = page.findBlock(from); block.isValid(); block = block.next()) {
        if (!block.blockFormat().hasProperty(kGoesOnProperty))
            continue;
        QTextCursor at(block);
        const QTextBlock before = block.previous();
        QTextCursor ended(before);
        const QTextTable *table = at.currentTable();
        if (!before.isValid() || ended.currentFrame() != at.currentFrame()
            || (table && table->cellAt(ended) != table->cellAt(at))) {
            QTextBlockFormat format = block.blockFormat();
            format.clearProperty(kGoesOnProperty);
            at.setBlockFormat(format);
            continue;
        }
        // The block's own format, with no margin above and no first-line
        // indent; a list item's goes on where its text stood, unnumbered.
        QTextBlockFormat goesOn = before.blockFormat();
        goesOn.clearProperty(QTextFormat::BlockTopMargin);
        goesOn.clearProperty(QTextFormat::TextIndent);
        if (before.textList()) {
            goesOn.clearProperty(QTextFormat::ObjectIndex);
            goesOn.setIndent(block.blockFormat().indent());
        }
        at.setBlockFormat(goesOn);
        QTextBlockFormat format = before.blockFormat();
        format.clearProperty(QTextFormat::BlockBottomMargin);
        ended.setBlockFormat(format);
    }
    edit.endEditBlock();
}

} // namespace ui
