// What laying a page out is weighed by: text as TextWeight weighs it (an
// emoji as much as a line of letters, for Qt measures each from the colour
// emoji font anew every time), tables by their text's weight, and each step
// of the layout given no more than its weight of blocks, the last one it
// begins whole; pages laid out at once step in turn, one a pass of the loop.
#include "PageBoundPages.h"
#include "TestRegistry.h"

#include "platform/ui/PageLayoutStepper.h"
#include "platform/ui/TextWeight.h"

#include <QAbstractEventDispatcher>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using ui::TextWeight;

// The blocks laid out by the steps taken so far, as far as the stepper says
// they are (the bottom it reports): their weight, and the heaviest block.
struct Given
{
    qint64 weight = 0;
    qint64 heaviest = 0;
};

Given givenUpTo(const QTextDocument &document, qreal bottom)
{
    Given given;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qint64 weight = TextWeight::of(block.text()) + 1;
        given.heaviest = std::max(given.heaviest, weight);
        if (document.documentLayout()->blockBoundingRect(block).top() >= bottom)
            break;
        given.weight += weight;
    }
    return given;
}

QString repeatedCode(char32_t c, int times)
{
    return QString::fromUcs4(&c, 1).repeated(times);
}

} // namespace

class PageLayoutStepsTest : public QObject
{
    Q_OBJECT

private slots:
    void textWeighsWhatLayingItOutCosts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("weight");
        const qint64 emoji = TextWeight::kPictograph;
        QTest::newRow("letters") << QStringLiteral("Hello, world") << qint64(12);
        QTest::newRow("Chinese") << QStringLiteral("每天喝八杯水") << qint64(6);
        QTest::newRow("an emoji of plane 1") << repeatedCode(U'\U0001F600', 1) << emoji;
        QTest::newRow("pizza, flag letters, newest symbols")
            << repeatedCode(U'\U0001F355', 1) + repeatedCode(U'\U0001F1E8', 1) + repeatedCode(U'\U0001FAE0', 1)
            << 3 * emoji;
        QTest::newRow("sun and check mark of the BMP") << QStringLiteral("\u2600\u2705") << 2 * emoji;
        QTest::newRow("star and wavy dash") << QStringLiteral("\u2B50\u3030") << 2 * emoji;
        QTest::newRow("arrows and box drawing stay letters") << QStringLiteral("\u2192\u2500") << qint64(2);
        QTest::newRow("a letter of plane 2") << repeatedCode(U'\U00020000', 1) << qint64(1);
        QString lone;
        lone.append(QChar(0xD83D)).append(u'a').append(QChar(0xDE00));
        QTest::newRow("lone surrogates, each a character") << lone << qint64(3);
        QTest::newRow("emoji in a sentence")
            << QStringLiteral("ok ") + repeatedCode(U'\U0001F44D', 2) + QStringLiteral("!") << 4 + 2 * emoji;
    }
    void textWeighsWhatLayingItOutCosts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, weight);
        QCOMPARE(TextWeight::of(text), weight);
        // What fits in a weight: never half a pair, never more than the room.
        for (qint64 room = 0; room <= weight + 1; ++room) {
            const qsizetype fits = TextWeight::within(text, room);
            QVERIFY(TextWeight::of(QStringView(text).left(fits)) <= room);
            QVERIFY2(fits == 0 || fits == text.size() || !text.at(fits).isLowSurrogate()
                         || !text.at(fits - 1).isHighSurrogate(),
                     "a surrogate pair cut");
            // The next character would not have fitted.
            const qsizetype next = fits + (fits + 1 < text.size() && text.at(fits).isHighSurrogate()
                                                   && text.at(fits + 1).isLowSurrogate()
                                               ? 2
                                               : 1);
            QVERIFY(fits == text.size() || TextWeight::of(QStringView(text).left(next)) > room);
        }
        QCOMPARE(TextWeight::within(text, weight), text.size());
    }

    // A table weighs its text by TextWeight too: one of emoji as much as one
    // of a line of letters for each.
    void tablesWeighTheirTextsWeight()
    {
        const QString cell = QStringLiteral("<td>%1</td>");
        const auto table = [&cell](const QString &text) {
            return QStringLiteral("<table><tr>%1%1</tr></table>").arg(cell.arg(text));
        };
        const auto weightOf = [](const QString &html) {
            const auto document = boundedPage(html);
            const QTextTable *table = nullptr;
            for (QTextFrame *frame : document->rootFrame()->childFrames())
                table = table ? table : qobject_cast<QTextTable *>(frame);
            return table ? ui::PageBound::weightOf(*table) : qint64(-1);
        };
        const qint64 letters = weightOf(table(QStringLiteral("a").repeated(20)));
        const qint64 emoji = weightOf(table(repeatedCode(U'\U0001F600', 20)));
        QVERIFY(letters > 0);
        QCOMPARE(emoji - letters, 2 * 20 * (TextWeight::kPictograph - 1));
    }

    // Each step is given blocks up to its weight, the block that passes it
    // whole: however heavy the page's text, a step lays out what costs a
    // step (a page of emoji once took a step of 2,000 of them, 200 ms).
    void aStepIsGivenItsWeight_data()
    {
        QTest::addColumn<QString>("page");
        const QString paragraphs = QStringLiteral("<p>%1</p>");
        QTest::newRow("letters") << paragraphs.arg(QStringLiteral("a few words more ")).repeated(2000);
        QTest::newRow("Chinese") << paragraphs.arg(QStringLiteral("每天喝八杯水，早睡早起。")).repeated(2000);
        QTest::newRow("one line of 20,000 emoji") << paragraphs.arg(repeatedCode(U'\U0001F355', 20000));
        QTest::newRow("short lines of emoji") << paragraphs.arg(repeatedCode(U'\U0001F600', 12)).repeated(2000);
        QTest::newRow("sun signs and words")
            << paragraphs.arg(QStringLiteral("\u2600 sunny \u2601 cloudy ").repeated(20)).repeated(200);
        QTest::newRow("emoji in light text")
            << QStringLiteral("<p style=\"font-weight:200\">%1</p>").arg(repeatedCode(U'\U0001F600', 20000));
    }
    void aStepIsGivenItsWeight()
    {
        QFETCH(QString, page);
        const auto document = boundedPage(page);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document->setDefaultTextOption(option);
        document->setPageSize(QSizeF(kWidth + 2 * document->documentMargin(), -1));
        ui::PageLayoutStepper stepper;
        stepper.start(document.get());
        for (int steps = 1; steps <= 3 && !stepper.isComplete(); ++steps) {
            const Given given = givenUpTo(*document, stepper.laidOutHeight());
            // Each step ends with the block that passes its weight.
            QVERIFY2(given.weight <= steps * (ui::PageLayoutStepper::kStepCharacters + given.heaviest),
                     qPrintable(QStringLiteral("%1 steps given %2").arg(steps).arg(given.weight)));
            QVERIFY(given.heaviest <= ui::PageBound::kLongestBlock + 1);
            stepper.step();
        }
        QVERIFY(!stepper.isComplete());
    }

    // Pages laid out at once take their steps in turn: between two turns of
    // a timer of the loop (as the screen's heartbeat sees them) one of them
    // steps, however many wait (each view's own timer once stepped all three
    // in the same turn), and each goes on to its end.
    void pagesTakeTheirStepsInTurn()
    {
        std::vector<std::unique_ptr<QTextDocument>> documents;
        std::vector<std::unique_ptr<ui::PageLayoutStepper>> steppers;
        std::vector<int> steps(3, 0);
        int sinceBeat = 0;
        int mostInATurn = 0;
        for (int i = 0; i < 3; ++i) {
            documents.push_back(boundedPage(QStringLiteral("<p>第%1页，几个字。</p>").arg(i).repeated(3000)));
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            documents.back()->setDefaultTextOption(option);
            documents.back()->setPageSize(QSizeF(kWidth, -1));
            steppers.push_back(std::make_unique<ui::PageLayoutStepper>());
            ui::PageLayoutStepper *stepper = steppers.back().get();
            // A step tells it has grown; so does Qt's report of the size, a
            // turn later: only a step moves what is laid out.
            auto reached = std::make_shared<qreal>(-1);
            connect(stepper, &ui::PageLayoutStepper::grew, this, [stepper, reached, i, &steps, &sinceBeat] {
                const qreal now = stepper->isComplete() ? -2 : stepper->laidOutHeight();
                if (now != *reached) {
                    *reached = now;
                    ++steps[size_t(i)];
                    ++sinceBeat;
                }
            });
            stepper->start(documents.back().get());
        }
        sinceBeat = 0;
        QTimer beat;
        beat.setInterval(0);
        connect(&beat, &QTimer::timeout, this, [&] {
            mostInATurn = std::max(mostInATurn, sinceBeat);
            sinceBeat = 0;
        });
        beat.start();
        const auto allComplete = [&] {
            return std::all_of(steppers.cbegin(), steppers.cend(), [](const auto &s) { return s->isComplete(); });
        };
        for (int pass = 0; pass < 10000 && !allComplete(); ++pass)
            QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        QVERIFY(allComplete());
        QCOMPARE(mostInATurn, 1);
        for (int count : steps)
            QVERIFY(count > 2);
    }
};

ZELVARA_TEST(PageLayoutStepsTest)
#include "tst_PageLayoutSteps.moc"
