#include "app/widgets/EmojiLabel.h"

#include "app/util/Function.h"

#include <QMouseEvent>
#include <QRegularExpression>

#include <algorithm>

namespace {

struct Pattern
{
    EmojiLinkType type;
    QRegularExpression expression;
    bool isLink; // found only when links are detected
};

// In order of precedence: an address or a number is not read as an @name.
const QList<Pattern> &patterns()
{
    static const QList<Pattern> list{
        {EmojiLinkType::Url,
         // Either case, spelt out: the scan is twice as fast as with the
         // case-insensitive option.
         QRegularExpression(
             QStringLiteral("(?:[hH][tT][tT][pP][sS]?://|[wW][wW][wW]\\.)[A-Za-z0-9\\-._~:/?&=%+;,!*'()]+")),
         true},
        // An address starts where its name does, not inside it, and its name
        // is not taken back: a long run of letters is tried once, not once
        // from every letter.
        {EmojiLinkType::Email,
         QRegularExpression(
             QStringLiteral("(?<![A-Za-z0-9._%+\\-])[A-Za-z0-9._%+\\-]++@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}")),
         true},
        {EmojiLinkType::PhoneNumber,
         QRegularExpression(QStringLiteral("(?<![0-9])(?:1[0-9]{10}|0[0-9]{2,3}-?[0-9]{7,8})(?![0-9])")), true},
        {EmojiLinkType::PoundSign, QRegularExpression(QStringLiteral("#[^#\\n]+#")), false},
        {EmojiLinkType::At, QRegularExpression(QStringLiteral("@[^\\s@#:：,，。.!！?？;；]+")), false},
    };
    return list;
}

// A run found, before its text is taken.
struct Run
{
    EmojiLinkType type;
    int location;
    int length;
};

// Adds one kind's matches to the runs kept so far (in text order, without
// overlaps), dropping a match that overlaps a kept run: the kept runs are of
// kinds that take precedence. Both lists are in text order, so one walk over
// them does it, and the result is in text order again.
QList<Run> mergeMatches(const QList<Run> &kept, QRegularExpressionMatchIterator matches, EmojiLinkType type,
                        qsizetype &steps)
{
    if (!matches.hasNext())
        return kept;
    QList<Run> merged;
    merged.reserve(kept.size());
    qsizetype next = 0; // the first kept run not yet passed
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        const int start = int(m.capturedStart());
        const int length = int(m.capturedLength());
        for (; next < kept.size() && kept.at(next).location + kept.at(next).length <= start; ++next, ++steps)
            merged.append(kept.at(next));
        ++steps;
        if (next < kept.size() && kept.at(next).location < start + length)
            continue;
        merged.append({type, start, length});
    }
    for (; next < kept.size(); ++next, ++steps)
        merged.append(kept.at(next));
    return merged;
}

} // namespace

EmojiLabel::EmojiLabel(QWidget *parent) : ui::Label(parent)
{
    init();
}

EmojiLabel::EmojiLabel(const QRectF &frame, QWidget *parent) : ui::Label(frame, parent)
{
    init();
}

EmojiLabel::~EmojiLabel() = default;

void EmojiLabel::init()
{
    setUserInteractionEnabled(true);
}

QColor EmojiLabel::linkColor()
{
    return Function::getColorForLink();
}

QList<EmojiLink> EmojiLabel::findLinks(const QString &text, bool detectsLinks, qsizetype *steps)
{
    qsizetype work = 0;
    QList<Run> runs;
    for (const Pattern &pattern : patterns()) {
        if (pattern.isLink && !detectsLinks)
            continue;
        runs = mergeMatches(runs, pattern.expression.globalMatch(text), pattern.type, work);
    }
    QList<EmojiLink> links;
    links.reserve(runs.size());
    for (const Run &run : std::as_const(runs))
        links.append({run.type, run.location, run.length, text.mid(run.location, run.length)});
    if (steps)
        *steps = work;
    return links;
}

void EmojiLabel::setText(const QString &text)
{
    setEmojiText(text);
}

void EmojiLabel::setEmojiText(const QString &text)
{
    m_links = findLinks(text, m_detectsLinks);
    m_pressedLink = -1;
    QList<ui::TextAttribute> attributes;
    for (const EmojiLink &link : m_links)
        attributes.append(ui::TextAttribute::colored(link.location, link.length, linkColor()));
    setAttributedText(text, attributes);
}

const EmojiLink *EmojiLabel::linkAtPoint(const QPointF &point)
{
    const int index = characterIndexAtPoint(point);
    if (index < 0)
        return nullptr;
    // The runs are in text order: the last one starting at or before the index.
    const auto after = std::upper_bound(m_links.cbegin(), m_links.cend(), index,
                                        [](int at, const EmojiLink &link) { return at < link.location; });
    if (after == m_links.cbegin())
        return nullptr;
    const EmojiLink &link = *std::prev(after);
    return index < link.location + link.length ? &link : nullptr;
}

void EmojiLabel::mousePressEvent(QMouseEvent *event)
{
    const EmojiLink *link = event->button() == Qt::LeftButton ? linkAtPoint(event->position()) : nullptr;
    if (!link) {
        // Not on a run: the row under the label takes the tap.
        m_pressedLink = -1;
        event->ignore();
        return;
    }
    m_pressedLink = int(link - m_links.constData());
    event->accept();
}

void EmojiLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressedLink < 0) {
        event->ignore();
        return;
    }
    const int pressed = m_pressedLink;
    m_pressedLink = -1;
    event->accept();
    const EmojiLink *link = linkAtPoint(event->position());
    if (!link || int(link - m_links.constData()) != pressed)
        return;
    const EmojiLink chosen = *link;
    if (EmojiLabelDelegate *d = delegate())
        d->emojiLabelDidSelectLinkWithType(this, chosen.text, chosen.type);
}
