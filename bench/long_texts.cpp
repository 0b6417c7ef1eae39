// Another user's 1 MB text of nothing but @names, #topics# and links: times
// finding its runs (EmojiLabel::findLinks), setting it on an emoji label
// (runs found and coloured; target: under 50 ms), and a feed card and a post
// detail row taking the post (row height plus layout: only the head a row
// shows is measured and laid out; target: under 50 ms each).
//
//   build/bench/bench_long_texts [--smoke]
#include "BenchSupport.h"

#include "circles/QuanziShowTableViewCells.h"
#include "circles/QuanziTableViewCell.h"

#include "app/widgets/EmojiLabel.h"

#include <QApplication>

#include <cstdio>
#include <functional>

namespace {

constexpr qsizetype kTextBytes = 1 << 20;
constexpr double kBudgetMs = 50;

// "@name #topic# link " in turn until 1 MB as UTF-8.
QString sampleText()
{
    const QStringList runs{QStringLiteral("@小雨 "), QStringLiteral("#运动日记# "),
                           QStringLiteral("http://example.com/a?b=1 "), QStringLiteral("@a ")};
    QString text;
    qsizetype bytes = 0;
    for (qsizetype i = 0; bytes < kTextBytes; ++i) {
        const QString &run = runs.at(i % runs.size());
        text += run;
        bytes += run.toUtf8().size();
    }
    return text;
}

void printRow(const char *name, double ms, double budgetMs)
{
    std::printf("  %-34s median %8.3f ms; under %.0f ms: %s\n", name, ms, budgetMs, ms < budgetMs ? "met" : "NOT met");
}

} // namespace

int main(int argc, char **argv)
{
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);
    const bool smoke = bench::isSmoke(argc, argv);
    const int runs = smoke ? 1 : 9;

    const QString text = sampleText();
    qsizetype steps = 0;
    const QList<EmojiLink> links = EmojiLabel::findLinks(text, true, &steps);
    if (links.size() < text.size() / 20) {
        std::printf("long_texts: only %lld runs found\n", static_cast<long long>(links.size()));
        return 1;
    }
    std::printf("long_texts: %lld UTF-16 units (1 MB as UTF-8), %lld runs, %lld finder steps; %d runs\n",
                static_cast<long long>(text.size()), static_cast<long long>(links.size()),
                static_cast<long long>(steps), runs);

    volatile qsizetype sink = 0; // keeps the work from being optimised away
    printRow("finding the runs", bench::medianMs(runs, [&] { sink = sink + EmojiLabel::findLinks(text, true).size(); }),
             kBudgetMs);
    EmojiLabel label;
    printRow("setting the label's text", bench::medianMs(runs, [&] {
                 label.setEmojiText(text);
                 sink = sink + label.links().size();
             }),
             kBudgetMs);

    const Quanzi post = Quanzi::initWithAttributes({{"Content", text}});
    QuanziTableViewCell card;
    printRow("a feed card taking the post", bench::medianMs(runs, [&] {
                 sink = sink + qsizetype(QuanziTableViewCell::heightForCellWithPost(post));
                 card.setQuanzi(post);
                 sink = sink + card.emojiLabel()->isTruncated(); // lays the label out
             }),
             kBudgetMs);
    QuanziShowMainTableViewCell detail;
    printRow("the post detail's row taking it", bench::medianMs(runs, [&] {
                 sink = sink + qsizetype(QuanziShowMainTableViewCell::heightForCellWithPost(post));
                 detail.setQuanzi(post);
                 auto *shown = qobject_cast<EmojiLabel *>(
                     ui::View::viewWithTag(&detail, QuanziShowMainTableViewCell::kTextTag));
                 sink = sink + (shown && shown->isTruncated());
             }),
             kBudgetMs);
    bench::printPeakMemory("long_texts");
    return 0;
}
