#include "emoji/EmojiWrite.h"

#include <QHash>

#include <bitset>

namespace {

constexpr char16_t kKeycap = 0x20E3;

bool isRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// What one place of the text holds: how many UTF-16 units it spans and the
// row of its emoji, or -1.
struct Match
{
    qsizetype length = 1;
    int row = -1;
};

// A variant's rows arranged for one pass over a text: a bit per UTF-16 unit
// that can start an emoji turns every other character away at once.
class WriteIndex
{
public:
    explicit WriteIndex(EmojiTable::Variant variant) : m_rows(EmojiTable::rows(variant))
    {
        for (int row = int(m_rows.size()) - 1; row >= 0; --row)
            add(row); // backwards, so the first row of an emoji wins
    }

    const std::vector<EmojiTable::Row> &rows() const { return m_rows; }
    bool mayStart(char16_t unit) const { return m_starts.test(unit); }

    Match matchAt(const QChar *s, qsizetype i, qsizetype n) const
    {
        const char16_t unit = s[i].unicode();
        if (QChar::isHighSurrogate(unit))
            return matchSupplementary(s, i, n);
        if (i + 1 < n && s[i + 1].unicode() == kKeycap && m_keycaps.contains(unit))
            return {2, m_keycaps.value(unit)};
        return {1, m_single.value(unit, -1)};
    }

private:
    void add(int row)
    {
        const QList<uint> points = m_rows[size_t(row)].emoji.toUcs4();
        m_starts.set(m_rows[size_t(row)].emoji.at(0).unicode());
        if (points.size() == 1)
            m_single.insert(points[0], row);
        else if (points[1] == kKeycap)
            m_keycaps.insert(char16_t(points[0]), row);
        else
            m_flags.insert(pairKey(points[0], points[1]), row);
    }

    static quint64 pairKey(char32_t first, char32_t second) { return (quint64(first) << 32) | second; }

    static char32_t pointAt(const QChar *s, qsizetype i, qsizetype n)
    {
        if (i + 1 < n && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(s[i], s[i + 1]);
        return 0;
    }

    Match matchSupplementary(const QChar *s, qsizetype i, qsizetype n) const
    {
        const char32_t point = pointAt(s, i, n);
        if (!point)
            return {1, -1}; // a lone surrogate stays as it is
        if (!isRegionalIndicator(point))
            return {2, m_single.value(point, -1)};
        // Flag letters pair from the left, as they are drawn: a letter that
        // does not pair with its neighbour is no flag.
        const char32_t next = pointAt(s, i + 2, n);
        if (!isRegionalIndicator(next))
            return {2, -1};
        return {4, m_flags.value(pairKey(point, next), -1)};
    }

    const std::vector<EmojiTable::Row> &m_rows;
    std::bitset<0x10000> m_starts;
    QHash<char32_t, int> m_single;
    QHash<char16_t, int> m_keycaps;
    QHash<quint64, int> m_flags;
};

const WriteIndex &writeIndex(EmojiTable::Variant variant)
{
    if (variant == EmojiTable::Variant::Unicode) {
        static const WriteIndex unicode(variant);
        return unicode;
    }
    static const WriteIndex privateUse(variant);
    return privateUse;
}

} // namespace

QString EmojiWrite::stringFromEmoji(const QString &text)
{
    return stringFromEmoji(text, EmojiTable::variantForSystem());
}

QString EmojiWrite::stringFromEmojiIOS5(const QString &text)
{
    return stringFromEmoji(text, EmojiTable::Variant::Unicode);
}

QString EmojiWrite::stringFromEmojiIOS4(const QString &text)
{
    return stringFromEmoji(text, EmojiTable::Variant::PrivateUse);
}

QString EmojiWrite::stringFromEmoji(const QString &text, EmojiTable::Variant variant)
{
    const WriteIndex &index = writeIndex(variant);
    const QChar *s = text.constData();
    const qsizetype n = text.size();
    QString out;
    qsizetype copied = 0; // text before this is in out already
    for (qsizetype i = 0; i < n;) {
        if (!index.mayStart(s[i].unicode())) {
            ++i;
            continue;
        }
        const Match match = index.matchAt(s, i, n);
        if (match.row >= 0) {
            if (copied == 0)
                out.reserve(n + n / 4);
            out.append(s + copied, i - copied);
            out.append(index.rows()[size_t(match.row)].code);
            copied = i + match.length;
        }
        i += match.length;
    }
    if (copied == 0)
        return text; // nothing replaced: the same text, shared
    out.append(s + copied, n - copied);
    return out;
}
