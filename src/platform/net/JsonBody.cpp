#include "platform/net/JsonBody.h"

#include "platform/sys/Parallel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

namespace {

// How deep objects are searched for the long array: envelopes are shallow.
constexpr int kMaxObjectDepth = 8;
// About how much of the array one piece holds: enough pieces to keep every
// core busy, few enough that each is worth a thread.
constexpr qsizetype kPieceBytes = 64 * 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A key that reads the same whatever else the object holds: printable
// ASCII, no escapes (two spellings of one key would make the object's last
// one count).
bool isPlainKey(std::string_view key)
{
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '\\'; });
}

// Where the longest array sits: its bytes and the keys that lead to it.
struct LongArray
{
    qsizetype from = -1;
    qsizetype to = -1;
    std::vector<std::string_view> path;

    qsizetype size() const { return to - from; }
};

// Finds where values begin and end without reading them; the parsers check
// every piece it cuts, so it only needs to be right about well-formed text.
// An offset of -1 means the text cannot be cut.
class Scanner
{
public:
    explicit Scanner(const QByteArray &text) : m_p(text.constData()), m_n(text.size()) { }

    qsizetype size() const { return m_n; }
    char at(qsizetype i) const { return i >= 0 && i < m_n ? m_p[i] : '\0'; }
    qsizetype skipSpace(qsizetype i) const
    {
        while (i < m_n && isSpace(m_p[i]))
            ++i;
        return i;
    }

    // i at an opening quote: the offset after its closing quote.
    qsizetype skipString(qsizetype i) const
    {
        const char *start = m_p + i + 1;
        const char *end = m_p + m_n;
        for (const char *q = start; q < end; ++q) {
            q = static_cast<const char *>(std::memchr(q, '"', size_t(end - q)));
            if (!q)
                return -1;
            // An odd run of backslashes before a quote escapes it.
            const char *b = q;
            while (b > start && b[-1] == '\\')
                --b;
            if ((q - b) % 2 == 0)
                return (q - m_p) + 1;
        }
        return -1;
    }

    // i at a value's first byte: the offset after it.
    qsizetype skipValue(qsizetype i) const
    {
        const char c = at(i);
        if (c == '"')
            return skipString(i);
        if (c == '[' || c == '{') {
            int depth = 0;
            while (i < m_n) {
                const char d = m_p[i];
                if (d == '"') {
                    i = skipString(i);
                    if (i < 0)
                        return -1;
                    continue;
                }
                if (d == '[' || d == '{') {
                    ++depth;
                } else if (d == ']' || d == '}') {
                    if (--depth == 0)
                        return i + 1;
                }
                ++i;
            }
            return -1;
        }
        // A number, true, false or null.
        const qsizetype start = i;
        while (i < m_n && !isSpace(m_p[i]) && m_p[i] != ',' && m_p[i] != ']' && m_p[i] != '}' && m_p[i] != ':')
            ++i;
        return i > start ? i : -1;
    }

    // i at '{': the offset after the object. `longest` becomes the longest
    // array reached through its members and nested objects, when the keys
    // on the way to it name it beyond doubt.
    qsizetype scanObject(qsizetype i, int depth, LongArray &longest) const
    {
        std::vector<std::string_view> keys;
        bool plainKeys = true;
        LongArray best;
        i = skipSpace(i + 1);
        if (at(i) == '}')
            return i + 1;
        for (;;) {
            if (at(i) != '"')
                return -1;
            const qsizetype keyEnd = skipString(i);
            if (keyEnd < 0)
                return -1;
            const std::string_view key(m_p + i + 1, size_t(keyEnd - i - 2));
            keys.push_back(key);
            plainKeys = plainKeys && key.find('\\') == std::string_view::npos;
            i = skipSpace(keyEnd);
            if (at(i) != ':')
                return -1;
            const qsizetype valueAt = skipSpace(i + 1);
            LongArray inner;
            if (at(valueAt) == '{' && depth < kMaxObjectDepth)
                i = scanObject(valueAt, depth + 1, inner);
            else
                i = skipValue(valueAt);
            if (i < 0)
                return -1;
            if (at(valueAt) == '[')
                inner = LongArray{valueAt, i, {}};
            if (inner.from >= 0 && inner.size() > best.size()) {
                best = std::move(inner);
                best.path.insert(best.path.begin(), key);
            }
            i = skipSpace(i);
            if (at(i) == ',') {
                i = skipSpace(i + 1);
                continue;
            }
            if (at(i) != '}')
                return -1;
            break;
        }
        if (best.from >= 0 && plainKeys && isPlainKey(best.path.front())
            && std::count(keys.begin(), keys.end(), best.path.front()) == 1)
            longest = std::move(best);
        return i + 1;
    }

    // The array's elements in runs of about kPieceBytes, each run's bytes
    // from its first element's start to its last one's end; empty when the
    // array cannot be cut.
    std::vector<std::pair<qsizetype, qsizetype>> pieces(const LongArray &array) const
    {
        std::vector<std::pair<qsizetype, qsizetype>> runs;
        qsizetype i = skipSpace(array.from + 1);
        qsizetype runStart = i;
        for (;;) {
            const qsizetype end = skipValue(i);
            if (end < 0)
                return {};
            i = skipSpace(end);
            if (at(i) == ']') {
                runs.emplace_back(runStart, end);
                return i + 1 == array.to ? runs : decltype(runs)();
            }
            if (at(i) != ',')
                return {};
            i = skipSpace(i + 1);
            if (end - runStart >= kPieceBytes) {
                runs.emplace_back(runStart, end);
                runStart = i;
            }
        }
    }

private:
    const char *m_p;
    qsizetype m_n;
};

bool parseWhole(const QByteArray &text, QJsonValue &out)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError) {
        out = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        return true;
    }
    // A scalar at the top: QJsonDocument reads only objects and arrays.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + text + "]", &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return false;
    out = wrapped.array().first();
    return true;
}

// Puts `array` where the empty array at `path` stands; false when the
// object does not hold one there.
bool place(QJsonObject &object, const std::vector<QString> &path, size_t k, const QJsonArray &array)
{
    const QJsonValue held = object.value(path[k]);
    if (k + 1 == path.size()) {
        if (!held.isArray() || !held.toArray().isEmpty())
            return false;
        object.insert(path[k], array);
        return true;
    }
    if (!held.isObject())
        return false;
    QJsonObject inner = held.toObject();
    if (!place(inner, path, k + 1, array))
        return false;
    object.insert(path[k], inner);
    return true;
}

} // namespace

bool JsonBody::parseInPieces(const QByteArray &text, QJsonValue &out)
{
    const Scanner scanner(text);
    LongArray longest;
    if (scanner.at(0) == '[')
        longest = LongArray{0, scanner.skipValue(0), {}};
    else if (scanner.at(0) != '{' || scanner.scanObject(0, 0, longest) != scanner.size())
        return false;
    // Only a list that is most of the text is worth cutting.
    if (longest.from < 0 || (longest.path.empty() && longest.to != scanner.size())
        || longest.size() * 2 < scanner.size())
        return false;
    const auto runs = scanner.pieces(longest);
    if (runs.size() < 2)
        return false;

    QJsonObject envelope;
    if (!longest.path.empty()) {
        QJsonParseError error;
        const QJsonDocument skeleton = QJsonDocument::fromJson(
            text.left(longest.from) + "[]" + text.mid(longest.to), &error);
        if (error.error != QJsonParseError::NoError || !skeleton.isObject())
            return false;
        envelope = skeleton.object();
    }

    // The reader refuses values nested too deep, counting from the top; a
    // piece stands as deep as the list does in the whole text (one level per
    // key on the way to it), so it is refused exactly where the whole is.
    const auto envelopeDepth = qsizetype(longest.path.size());
    std::vector<QJsonArray> parts(runs.size());
    std::atomic<bool> failed{false};
    sys::parallelFor(qsizetype(runs.size()), 1, [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && !failed; ++k) {
            const auto &run = runs[size_t(k)];
            QByteArray piece;
            piece.reserve(run.second - run.first + 2 * (envelopeDepth + 1));
            piece.append(envelopeDepth + 1, '[')
                .append(text.constData() + run.first, run.second - run.first)
                .append(envelopeDepth + 1, ']');
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(piece, &error);
            if (error.error != QJsonParseError::NoError || !doc.isArray()) {
                failed = true;
                continue;
            }
            QJsonArray part = doc.array();
            for (qsizetype level = 0; level < envelopeDepth; ++level)
                part = part.first().toArray();
            parts[size_t(k)] = part;
        }
    });
    if (failed)
        return false;

    QJsonArray joined;
    for (const QJsonArray &part : parts)
        for (const QJsonValue &value : part)
            joined.append(value);
    if (longest.path.empty()) {
        out = joined;
        return true;
    }
    std::vector<QString> path;
    for (const std::string_view key : longest.path)
        path.push_back(QString::fromLatin1(key.data(), qsizetype(key.size())));
    if (!place(envelope, path, 0, joined))
        return false;
    out = envelope;
    return true;
}

bool JsonBody::parse(const QByteArray &body, QJsonValue &out, qsizetype longFrom)
{
    const QByteArray trimmed = body.trimmed();
    if (trimmed.isEmpty()) {
        // An empty 2xx body carries no value; that is not a failure.
        out = QJsonValue();
        return true;
    }
    if (trimmed.size() >= longFrom && parseInPieces(trimmed, out))
        return true;
    return parseWhole(trimmed, out);
}

} // namespace net
