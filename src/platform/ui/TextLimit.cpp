/*
 * Caps an edit at a number of characters as a reader counts them, using Qt's grapheme boundaries.
 * Both shouldChange() forms lead to answer(), which asks fitting() for the usable head of the
 * replacement. When that head is shorter, it goes in from here and the pending edit is refused.
 */
#include "TextLimit.h"

#include "TextField.h"
#include "TextView.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui {

namespace {

// Where each character as seen ends in `text`.
QList<qsizetype> characterEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends << at;
    return ends;
}

template <class Input> bool answer(Input *input, const Range &range, const QString &replacement, int limit)
{
    Q_ASSERT(input);
    const QString fits = TextLimit::fitting(input->text(), range, replacement, limit);
    // A cut head is shorter than the replacement, so equal sizes mean it fits whole; a deletion
    // compares 0 with 0 and passes.
    if (fits.size() == replacement.size())
        return true;
    if (!fits.isEmpty())
        input->replaceRangeWithText(range, fits);
    return false;
}

} // namespace

int TextLimit::length(const QString &text)
{
    return int(characterEnds(text).size());
}

QString TextLimit::fitting(const QString &text, const Range &range, const QString &replacement, int limit)
{
    if (replacement.isEmpty())
        return replacement;
    // A range reaching outside the text is pulled in; one wholly past the end becomes an insertion
    // there.
    const qsizetype from = std::clamp<qsizetype>(range.location, 0, text.size());
    const qsizetype to = std::clamp<qsizetype>(range.end(), from, text.size());
    const QString before = text.left(from);
    const QString after = text.mid(to);
    const auto fitsWith = [&](const QString &part) { return length(before + part + after) <= limit; };
    if (fitsWith(replacement))
        return replacement;
    // Start from the head the room left suggests and shorten it while
    // characters join across the edit's ends (a combining mark, a flag's half).
    const QList<qsizetype> ends = characterEnds(replacement);
    // With limit 5, "abcd" and a paste of "xyz" at its end, room is 1 and "x" goes in. A text at
    // or past the limit gives 0 or less, which skips the loop.
    const int room = limit - length(before + after);
    for (qsizetype count = std::min<qsizetype>(room, ends.size()); count > 0; --count) {
        const QString head = replacement.left(ends.at(count - 1));
        if (fitsWith(head))
            return head;
    }
    return QString();
}

bool TextLimit::shouldChange(TextField *field, const Range &range, const QString &replacement, int limit)
{
    return answer(field, range, replacement, limit);
}

bool TextLimit::shouldChange(TextView *view, const Range &range, const QString &replacement, int limit)
{
    return answer(view, range, replacement, limit);
}

} // namespace ui
