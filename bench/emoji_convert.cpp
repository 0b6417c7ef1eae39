// Converts a text of 1 MB (UTF-8) with an emoji every few words both ways:
// emoji to codes (EmojiWrite) and codes back to emoji (EmojiRead), with the
// table of systems from 5.0 on, and times each against a plain copy of the
// same text, the least any conversion must do. Prints the median of many
// runs; `--smoke` runs each once and checks the round trip only.
#include "BenchSupport.h"
#include "emoji/EmojiRead.h"
#include "emoji/EmojiTable.h"
#include "emoji/EmojiWrite.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr qsizetype kTextBytes = 1 << 20;

// Chinese and Latin words, brackets that are no code, and emoji taken in turn
// from the whole table (flags and keycaps included), until 1 MB.
QString sampleText()
{
    const auto &rows = EmojiTable::rows(EmojiTable::Variant::Unicode);
    const QStringList words{"今天",       "走了", "一万步", "(早餐)", "吃了", "沙拉", "weight", "-0.4kg",
                            "(see note)", "晚上", "跑步",   "30",     "分钟", "感觉", "很好",   "!"};
    QString text;
    qsizetype bytes = 0;
    for (size_t i = 0; bytes < kTextBytes; ++i) {
        const QString &word = i % 6 == 5 ? rows[(i / 6) % rows.size()].emoji : words[qsizetype(i % words.size())];
        text += word;
        text += QLatin1Char(' ');
        bytes += word.toUtf8().size() + 1;
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool smoke = bench::isSmoke(argc, argv);
    const int runs = smoke ? 1 : 21;

    const QString text = sampleText();
    const QString written = EmojiWrite::stringFromEmojiIOS5(text);
    if (EmojiRead::stringToEmojiIOS5(written) != text) {
        std::printf("emoji_convert: the round trip changed the text\n");
        return 1;
    }

    volatile qsizetype sink = 0; // keeps the work from being optimised away
    const double copy = bench::medianMs(runs, [&] { sink = sink + QString(text.constData(), text.size()).size(); });
    const double write = bench::medianMs(runs, [&] { sink = sink + EmojiWrite::stringFromEmojiIOS5(text).size(); });
    const double read = bench::medianMs(runs, [&] { sink = sink + EmojiRead::stringToEmojiIOS5(written).size(); });

    std::printf("emoji_convert: %lld UTF-16 units (1 MB as UTF-8), %lld after writing; %d runs\n",
                static_cast<long long>(text.size()), static_cast<long long>(written.size()), runs);
    std::printf("  plain copy (reference) median %.3f ms\n", copy);
    std::printf("  emoji to codes         median %.3f ms (%.1fx the copy)\n", write, write / copy);
    std::printf("  codes to emoji         median %.3f ms (%.1fx the copy)\n", read, read / copy);
    bench::printPeakMemory("emoji_convert");
    return 0;
}
