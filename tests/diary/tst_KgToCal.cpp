/*
 * Checks the screen that turns a typed weight in kilograms into the kilocalories to burn, at 7700
 * for each kilogram. The figures are tested straight on the static text function, with no screen
 * built; the other tests push a fresh screen onto a navigation stage and call its handlers as a
 * tap would. The stage is reset before a test and alerts are dismissed after it, so no test leans
 * on another.
 */
#include "TestRegistry.h"
#include "tst_DiaryScreenHelpers.h"

#include "diary/KgToCalViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

#include <QTest>

using namespace diarytest;

// The kg tool: the figures for typed weights, the result card, the empty
// input and the five-character limit for typing and pasting alike.
class KgToCalTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { basescreen::resetStage(); }
    // Qt Test runs this after a failed check too, so an alert left open cannot be read by the next
    // test's alertMessage().
    void cleanup() { dismissAlerts(); }

    // At 7700 a kilogram, 12.34 gives 95018, while the rounded 12.3 would give 94710; that row
    // tells the two apart.
    void resultForTypedWeight_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("whole") << "2"
                               << "减掉2.0公斤体重\n约需要消耗15400大卡的热量。";
        QTest::newRow("half") << "0.5"
                              << "减掉0.5公斤体重\n约需要消耗3850大卡的热量。";
        // Shown to one decimal, computed with all of them.
        QTest::newRow("two decimals") << "12.34"
                                      << "减掉12.3公斤体重\n约需要消耗95018大卡的热量。";
        // A lone point passes as input but holds no number, so it counts as zero and still yields
        // the full sentence.
        QTest::newRow("not a number") << "."
                                      << "减掉0.0公斤体重\n约需要消耗0大卡的热量。";
    }
    void resultForTypedWeight()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QCOMPARE(KgToCalViewController::resultText(typed), result);
    }

    void cardShowsOneResultAndEmptyInputIsRefused()
    {
        basescreen::Stage stage(new RootViewController);
        auto *screen = new KgToCalViewController;
        screen->setTitle(QStringLiteral("公斤转卡路里"));
        stage.nav->pushViewControllerAnimated(screen, false);
        QVERIFY(screen->resultView()->isHidden());
        screen->handleSaveButtonClickEvent();
        QCOMPARE(alertMessage(), QString("请输入想减掉的体重（单位:公斤）"));
        dismissAlerts();
        QVERIFY(screen->resultView()->isHidden());

        screen->weightField()->setText(QStringLiteral("2"));
        screen->handleSaveButtonClickEvent();
        // The card is still open from the first weight here; a second calculation has to replace
        // its text, 3 × 7700 = 23100, not add to it.
        screen->weightField()->setText(QStringLiteral("3"));
        screen->handleSaveButtonClickEvent();
        QVERIFY(!screen->resultView()->isHidden());
        QCOMPARE(screen->resultLabel()->text(), QString("减掉3.0公斤体重\n约需要消耗23100大卡的热量。"));
        // The label and the note, nothing of the first result.
        QCOMPARE(screen->resultView()->findChildren<ui::Label *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
        const qreal labelHeight = screen->resultLabel()->frame().height();
        QCOMPARE(screen->resultView()->frame().height(), labelHeight + 65);
        zt::shoot(&stage.window, "kg_tool");
    }

    // The running height counts each hairline (half a point at scale 2).
    void rowsStackWithTheirHairlines()
    {
        basescreen::Stage stage(new RootViewController);
        auto *screen = new KgToCalViewController;
        stage.nav->pushViewControllerAnimated(screen, false);
        auto *row = qobject_cast<ui::View *>(screen->weightField()->parentWidget());
        QVERIFY(row);
        QCOMPARE(row->frame().y(), 10.5);
        ui::Button *compute = nullptr;
        for (ui::Button *button : screen->view()->findChildren<ui::Button *>())
            if (button->currentTitle() == QString("计算"))
                compute = button;
        // The button is found by its title, so a changed title stops the test here instead of
        // dereferencing null below.
        QVERIFY(compute);
        QCOMPARE(compute->frame().y(), 65.0);
        QCOMPARE(screen->resultView()->frame().y(), 134.0);
        auto *scroll = screen->view()->findChild<ui::ScrollView *>();
        QVERIFY(scroll);
        QCOMPARE(scroll->contentSize().height(), 294.0);
    }

    void inputStopsAtFiveCharactersAlsoForAPaste()
    {
        basescreen::Stage stage(new RootViewController);
        auto *screen = new KgToCalViewController;
        stage.nav->pushViewControllerAnimated(screen, false);
        ui::TextField *field = screen->weightField();
        QVERIFY(field->becomeFirstResponder());
        // A paste longer than the limit goes in cut to it.
        QVERIFY(!field->insertText(QStringLiteral("123456")));
        // False from insertText() means the text did not go in whole, not that nothing did: six
        // characters are offered and five are kept.
        QCOMPARE(field->text(), QString("12345"));
        field->setText(QString());
        QVERIFY(field->insertText(QStringLiteral("12.3")));
        // Four characters are in and one place is left, so only the 4 of the 45 fits; the point
        // counts towards the five.
        QVERIFY(!field->insertText(QStringLiteral("45")));
        QCOMPARE(field->text(), QString("12.34"));
        QVERIFY(!field->insertText(QStringLiteral("5")));
        QCOMPARE(field->text(), QString("12.34"));
        // Replacing a selection may keep the length; deleting always works.
        field->setSelectedRange({0, 2});
        QVERIFY(field->insertText(QStringLiteral("99")));
        QCOMPARE(field->text(), QString("99.34"));
        QVERIFY(screen->textFieldShouldChangeCharactersInRangeReplacementString(field, {4, 1}, QString()));
    }
};

ZELVARA_TEST(KgToCalTest)

#include "tst_KgToCal.moc"
