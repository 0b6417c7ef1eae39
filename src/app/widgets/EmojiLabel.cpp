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
         QRegularExpression(QStringLiteral("(?:https?://|www\\.)[A-Za-z0-9\\-._~:/?&=%+;,!*'()]+"),
                            QRegularExpression::CaseInsensitiveOption),
         true},
        {EmojiLinkType::Email,
         QRegularExpression(QStringLiteral("[A-Za-z0-9._%+\\-]+@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}")), true},
        {EmojiLinkType::PhoneNumber,
         QRegularExpression(QStringLiteral("(?<![0-9])(?:1[0-9]{10}|0[0-9]{2,3}-?[0-9]{7,8})(?![0-9])")), true},
        {EmojiLinkType::PoundSign, QRegularExpression(QStringLiteral("#[^#\\n]+#")), false},
        {EmojiLinkType::At, QRegularExpression(QStringLiteral("@[^\\s@#:：,，。.!！?？;；]+")), false},
    };
    return list;
}

bool overlaps(const QList<EmojiLink> &links, int start, int length)
{
    return std::any_of(links.begin(), links.end(), [&](const EmojiLink &l) {
        return start < l.location + l.length && l.location < start + length;
    });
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

QList<EmojiLink> EmojiLabel::findLinks(const QString &text, bool detectsLinks)
{
    QList<EmojiLink> links;
    for (const Pattern &pattern : patterns()) {
        if (pattern.isLink && !detectsLinks)
            continue;
        auto it = pattern.expression.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int start = int(m.capturedStart());
            const int length = int(m.capturedLength());
            if (!overlaps(links, start, length))
                links.append({pattern.type, start, length, m.captured()});
        }
    }
    std::sort(links.begin(), links.end(),
              [](const EmojiLink &a, const EmojiLink &b) { return a.location < b.location; });
    return links;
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
    for (const EmojiLink &link : m_links)
        if (index >= link.location && index < link.location + link.length)
            return &link;
    return nullptr;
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
