// Writes the initial-letter table of the pinyin sort: one lowercase letter
// for each character from U+4E00 to U+9FA5, in code order, taken from ICU's
// Han to Latin transliteration (the first letter of the reading).
//
// Build and run once, from the repository root:
//   g++ -std=c++17 -O2 tools/pinyin/make_pinyin_initials.cpp \
//       $(pkg-config --cflags --libs icu-i18n icu-uc) -o /tmp/make_pinyin_initials
//   /tmp/make_pinyin_initials resources/data/pinyin_initials.txt
//
// A character ICU gives no reading for (a handful of rare ones) gets the
// letter of the nearest preceding character that has one: the block is in
// radical order, so neighbours are the best guess left, and the table never
// holds anything but a letter.
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> han(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !han) {
        std::fprintf(stderr, "ICU has no Han-Latin transliterator: %s\n", u_errorName(status));
        return 1;
    }

    const UChar32 first = 0x4E00, last = 0x9FA5;
    std::string table;
    table.reserve(last - first + 1);
    int missing = 0;
    char previous = 'a';
    for (UChar32 c = first; c <= last; ++c) {
        icu::UnicodeString text(c);
        han->transliterate(text);
        char letter = 0;
        for (int i = 0; i < text.length(); ++i) {
            const UChar u = text.charAt(i);
            if (u >= 'a' && u <= 'z') {
                letter = char(u);
                break;
            }
            if (u != ' ')
                break;
        }
        if (!letter) {
            ++missing;
            letter = previous;
        }
        table.push_back(letter);
        previous = letter;
    }

    FILE *out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fwrite(table.data(), 1, table.size(), out);
    std::fclose(out);
    std::fprintf(stderr, "%zu letters written, %d without a reading\n", table.size(), missing);
    return 0;
}
