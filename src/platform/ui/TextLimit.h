// A length limit on a text field or text view, counted in characters as
// seen (an emoji with its skin tone, a flag: one each). A should-change
// delegate answers through it: typing stops at the limit, a paste (or any
// edit) that would pass it goes in cut to the room left instead of being
// dropped without a word, and deleting always works, also from a text
// already longer than the limit.
//
//     return ui::TextLimit::shouldChange(field, range, replacement, kNameLimit);
#pragma once

#include "Keyboard.h"

#include <QString>

namespace ui {

class TextField;
class TextView;

class TextLimit
{
public:
    TextLimit() = delete;

    // Characters as seen in `text`.
    static int length(const QString &text);

    // What of `replacement` goes in place of `range` of `text`: all of it
    // when the result holds at most `limit` characters (or when it only
    // deletes), else its longest head that keeps the result within the
    // limit, cut between characters (empty when nothing fits).
    static QString fitting(const QString &text, const Range &range, const QString &replacement, int limit);

    // A should-change delegate's answer: true when the edit fits whole.
    // Otherwise false, after the part that fits has gone in as an edit of its
    // own (through the delegate again, so the view's other rules and its
    // change notices hold for it).
    static bool shouldChange(TextField *field, const Range &range, const QString &replacement, int limit);
    static bool shouldChange(TextView *view, const Range &range, const QString &replacement, int limit);
};

} // namespace ui
