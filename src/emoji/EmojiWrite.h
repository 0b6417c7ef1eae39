// Turns the emoji of a text into their bracketed text codes ("😄" -> "(高兴)"),
// so a text can be sent to the server as plain characters.
#pragma once

#include "emoji/EmojiTable.h"

#include <QString>

class EmojiWrite
{
public:
    // With the table of the running system, chosen again on every call.
    static QString stringFromEmoji(const QString &text);
    // With the table of systems from 5.0 on (Unicode emoji).
    static QString stringFromEmojiIOS5(const QString &text);
    // With the table of older systems (private-use emoji).
    static QString stringFromEmojiIOS4(const QString &text);

    static QString stringFromEmoji(const QString &text, EmojiTable::Variant variant);

    EmojiWrite() = delete;
};
