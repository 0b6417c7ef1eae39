// Turns bracketed text codes back into emoji ("(高兴)" -> "😄"), for showing a
// text written by EmojiWrite.
#pragma once

#include "emoji/EmojiTable.h"

#include <QString>

class EmojiRead
{
public:
    // With the table of the running system.
    static QString stringToEmoji(const QString &text);
    // With the table of systems from 5.0 on (Unicode emoji).
    static QString stringToEmojiIOS5(const QString &text);
    // With the table of older systems (private-use emoji).
    static QString stringToEmojiIOS4(const QString &text);

    // Only codes that the pattern "\(.{0,6}?\)" finds in the text count: a
    // code inside a second pair of brackets or broken by a line break stays
    // as it is, unless the same code stands alone elsewhere in the text, in
    // which case every occurrence of it is replaced.
    static QString stringToEmoji(const QString &text, EmojiTable::Variant variant);

    EmojiRead() = delete;
};
