#include "emoji/EmojiRead.h"

#include <unicode/regex.h>

#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace {

// A variant's codes by text, looked up without copying the text read.
class ReadIndex
{
public:
    explicit ReadIndex(EmojiTable::Variant variant) : m_rows(EmojiTable::rows(variant))
    {
        for (int row = 0; row < int(m_rows.size()); ++row)
            m_rowsByCode.emplace(view(m_rows[size_t(row)].code.constData(), m_rows[size_t(row)].code.size()), row);
    }

    const std::vector<EmojiTable::Row> &rows() const { return m_rows; }

    int rowOf(const QChar *start, qsizetype length) const
    {
        const auto found = m_rowsByCode.find(view(start, length));
        return found == m_rowsByCode.end() ? -1 : found->second;
    }

private:
    // Keys borrow the characters (of the table's codes, of the text read):
    // no copy per lookup, and the standard hash of a few units is cheap.
    static std::u16string_view view(const QChar *start, qsizetype length)
    {
        return {reinterpret_cast<const char16_t *>(start), size_t(length)};
    }

    const std::vector<EmojiTable::Row> &m_rows;
    std::unordered_map<std::u16string_view, int> m_rowsByCode;
};

const ReadIndex &readIndex(EmojiTable::Variant variant)
{
    if (variant == EmojiTable::Variant::Unicode) {
        static const ReadIndex unicode(variant);
        return unicode;
    }
    static const ReadIndex privateUse(variant);
    return privateUse;
}

// "(", as few as possible of zero to six characters other than a line
// break, ")". Compiled once; each call takes its own matcher.
const icu::RegexPattern *codePattern()
{
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        std::unique_ptr<icu::RegexPattern> compiled(
            icu::RegexPattern::compile(icu::UnicodeString(u"\\(.{0,6}?\\)"), 0, parseError, status));
        Q_ASSERT(U_SUCCESS(status));
        return U_SUCCESS(status) ? std::move(compiled) : nullptr;
    }();
    return pattern.get();
}

// Marks the rows whose code the pattern finds in the text; false when none.
bool markFoundCodes(const QString &text, const ReadIndex &index, std::vector<bool> &found)
{
    const icu::RegexPattern *pattern = codePattern();
    if (!pattern)
        return false;
    // A read-only alias: ICU reads the QString's own UTF-16 units.
    const icu::UnicodeString input(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    bool any = false;
    while (U_SUCCESS(status) && matcher->find(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        const int row = U_SUCCESS(status) ? index.rowOf(text.constData() + start, end - start) : -1;
        if (row >= 0) {
            found[size_t(row)] = true;
            any = true;
        }
    }
    return any;
}

// The end of the code that may start at an "(": one past its ")", or -1.
qsizetype codeEnd(const QChar *s, qsizetype open, qsizetype n)
{
    const qsizetype limit = std::min(n, open + EmojiTable::kMaxCodeLength);
    for (qsizetype i = open + 1; i < limit; ++i) {
        if (s[i] == QLatin1Char(')'))
            return i + 1;
        if (s[i] == QLatin1Char('('))
            return -1; // no code holds a bracket inside
    }
    return -1;
}

// Every occurrence of a found code is replaced, also one the pattern did not
// reach itself (inside a second pair of brackets, say).
QString replaceFoundCodes(const QString &text, const ReadIndex &index, const std::vector<bool> &found)
{
    const QChar *s = text.constData();
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    qsizetype copied = 0;
    for (qsizetype open = text.indexOf(QLatin1Char('(')); open >= 0;
         open = text.indexOf(QLatin1Char('('), std::max(open + 1, copied))) {
        const qsizetype end = codeEnd(s, open, n);
        const int row = end < 0 ? -1 : index.rowOf(s + open, end - open);
        if (row < 0 || !found[size_t(row)])
            continue;
        out.append(s + copied, open - copied);
        out.append(index.rows()[size_t(row)].emoji);
        copied = end;
    }
    out.append(s + copied, n - copied);
    return out;
}

} // namespace

QString EmojiRead::stringToEmoji(const QString &text)
{
    return stringToEmoji(text, EmojiTable::variantForSystem());
}

QString EmojiRead::stringToEmojiIOS5(const QString &text)
{
    return stringToEmoji(text, EmojiTable::Variant::Unicode);
}

QString EmojiRead::stringToEmojiIOS4(const QString &text)
{
    return stringToEmoji(text, EmojiTable::Variant::PrivateUse);
}

QString EmojiRead::stringToEmoji(const QString &text, EmojiTable::Variant variant)
{
    // Without an "(" there is no code; beyond ICU's 32-bit lengths, no reading.
    if (!text.contains(QLatin1Char('(')) || text.size() > std::numeric_limits<int32_t>::max())
        return text;
    const ReadIndex &index = readIndex(variant);
    std::vector<bool> found(index.rows().size());
    if (!markFoundCodes(text, index, found))
        return text;
    return replaceFoundCodes(text, index, found);
}
