// Pages' steps on the screen's thread take turns: one step a pass of the
// event loop, whoever asked, in the order asked.
#include "TestRegistry.h"
#include "WebViewOutcome.h"
#include "WebViewPages.h"
#include "WebViewShown.h"

#include "platform/ui/PageLayoutStepper.h"
#include "platform/ui/ScreenTurn.h"
#include "platform/ui/WebView.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Passes of the event loop until `done`: what `pass` says after each.
bool passUntil(const std::function<bool()> &done, const std::function<void()> &pass)
{
    // Wakes a waiting pass now and then, for the deadline's sake.
    QTimer wake;
    wake.start(100);
    const QDeadlineTimer deadline(zt::waitMs());
    while (!done() && !deadline.hasExpired()) {
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
        pass();
    }
    return done();
}

// Characters of the document laid out so far.
int laidOut(const QTextDocument *document)
{
    int characters = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (block.layout() && block.layout()->lineCount() > 0)
            characters += block.length();
    return characters;
}

} // namespace

class ScreenTurnsTest : public QObject
{
    Q_OBJECT

private slots:
    // One step a pass, in the order asked; a step asking again goes after
    // the others; one cancelled does not run; one may delete its own turn.
    void stepsRunOneAPassInTheOrderAsked()
    {
        QStringList ran;
        std::unique_ptr<ui::ScreenTurn> a, b, c, d;
        int aSteps = 0;
        a = std::make_unique<ui::ScreenTurn>("a", [&] {
            ran << QStringLiteral("a");
            if (++aSteps < 3)
                a->ask();
        });
        b = std::make_unique<ui::ScreenTurn>("b", [&] { ran << QStringLiteral("b"); });
        c = std::make_unique<ui::ScreenTurn>("c", [&] { ran << QStringLiteral("c"); });
        d = std::make_unique<ui::ScreenTurn>("d", [&] {
            ran << QStringLiteral("d");
            d.reset();
        });
        a->ask();
        b->ask();
        b->ask(); // once however often asked
        c->ask();
        d->ask();
        c->cancel();
        QCOMPARE(ui::ScreenTurn::waiting(), 3);
        int passes = 0;
        int mostInAPass = 0;
        qsizetype before = 0;
        QVERIFY(passUntil([&] { return ui::ScreenTurn::waiting() == 0; },
                          [&] {
                              ++passes;
                              mostInAPass = std::max<int>(mostInAPass, int(ran.size() - before));
                              before = ran.size();
                          }));
        QCOMPARE(ran, QStringList({"a", "b", "d", "a", "a"}));
        QCOMPARE(mostInAPass, 1);
        QVERIFY(!d);
        QCOMPARE(QString::fromLatin1(ui::ScreenTurn::lastRun()), QStringLiteral("a"));
    }

    // Three pages laid out at once lay out no more than one step in all in
    // a pass (each view's own timer fired in the same pass as the others':
    // three steps in one turn).
    void pagesUnderWayTakeTurns()
    {
        const QString page = zt::longPage(6 * ui::PageLayoutStepper::kStepCharacters);
        std::vector<std::unique_ptr<ui::WebView>> views;
        std::vector<std::unique_ptr<zt::WebViewOutcome>> outcomes;
        for (int i = 0; i < 3; ++i) {
            views.push_back(std::make_unique<ui::WebView>(QRectF(0, 0, 375, 667)));
            outcomes.push_back(std::make_unique<zt::WebViewOutcome>());
            views.back()->setDelegate(outcomes.back().get());
            views.back()->show();
        }
        std::vector<const QTextDocument *> shown;
        std::vector<int> last;
        for (auto &view : views) {
            QTRY_VERIFY(laidOut(zt::documentOf(*view)) > 0); // its empty page
            shown.push_back(zt::documentOf(*view));
            last.push_back(laidOut(shown.back()));
        }
        for (auto &view : views)
            view->loadHTMLStringBaseURL(page);
        // Pass by pass from the loads on: what each view's document laid out
        // (a page shown anew lays out its first step in the pass it came).
        const auto allLaidOut = [&] {
            for (size_t i = 0; i < views.size(); ++i) {
                auto *stepper = views[i]->findChild<ui::PageLayoutStepper *>();
                if (!outcomes[i]->done() || !stepper || !stepper->isComplete())
                    return false;
            }
            return true;
        };
        int worst = 0;
        int passesOfTwoPages = 0;
        QVERIFY(passUntil(allLaidOut, [&] {
            int pass = 0;
            int pages = 0;
            for (size_t i = 0; i < views.size(); ++i) {
                const QTextDocument *document = zt::documentOf(*views[i]);
                if (document != shown[i]) {
                    shown[i] = document;
                    last[i] = 0;
                }
                const int now = laidOut(document);
                pass += now - last[i];
                pages += now > last[i];
                last[i] = now;
            }
            worst = std::max(worst, pass);
            passesOfTwoPages += pages > 1;
        }));
        QCOMPARE(passesOfTwoPages, 0);
        // A step lays out its weight and Qt carries on to the end of a block.
        QVERIFY2(worst <= 2 * ui::PageLayoutStepper::kStepCharacters,
                 qPrintable(QStringLiteral("%1 characters laid out in one pass").arg(worst)));
        for (auto &view : views)
            view->setDelegate(nullptr);
    }
};

ZELVARA_TEST(ScreenTurnsTest)
#include "tst_ScreenTurns.moc"
