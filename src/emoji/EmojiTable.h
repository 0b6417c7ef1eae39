// The code table shared by EmojiWrite and EmojiRead: each emoji the app knows
// with its bracketed text code, in two variants, one per family of systems.
#pragma once

#include <QString>

#include <vector>

class EmojiTable
{
public:
    // Systems from 5.0 on show standard Unicode emoji; older ones only the
    // carrier's private-use characters U+E001 to U+E537.
    enum class Variant { Unicode, PrivateUse };

    struct Row
    {
        QString emoji;
        QString code; // "(高兴)": "(" + one to four characters + ")"
    };

    // The variant of the running system: 5.0 or later (by the leading number
    // of its version) is Unicode, anything else, unreadable too, private use.
    static Variant variantForSystem();
    static Variant variantForVersion(double systemVersion);

    // The rows of a variant in table order (467 Unicode, 470 private use),
    // made once on first use and kept for the life of the process.
    static const std::vector<Row> &rows(Variant variant);

    // The longest code in UTF-16 units, brackets included.
    static constexpr int kMaxCodeLength = 6;

    EmojiTable() = delete;
};
