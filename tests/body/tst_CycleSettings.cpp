/*
 * Checks the cycle settings from two sides: the arithmetic between a ruler's offset and a day
 * count, and the screen that saves those counts with a last date. The first class feeds BodyRuler
 * from data tables and needs no window. The second presents the screen over an Opener, calls its
 * handlers directly, then reads the fields, the stored keys and the Opener's recorded reports.
 * SaveData and the clock are reached through static calls, so init clears the keys and fixes the
 * day before a test builds its stage.
 */
#include "TestRegistry.h"
#include "tst_BodyScreenHelpers.h"

#include "body/BodyRuler.h"
#include "body/MCConfigViewController.h"
#include "app/store/CycleSettings.h"
#include "app/store/SaveData.h"

#include "platform/sys/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TextField.h"

#include <QTest>

// The day rulers' arithmetic, shared by the cycle and period sheets.
class DayRulerTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows pin a scale of 20 units a day for the cycle and 50 for the period. The text drops
    // the fraction while the snap goes to the nearest mark: 555 / 20 = 27.75 reads 27天 but settles
    // on 560, day 28. The minimum holds for the text alone, so 210 reads 15天 and still snaps to
    // 200, the mark of day 10.
    void readsAndSnaps_data()
    {
        QTest::addColumn<bool>("cycle");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("resting");
        QTest::addColumn<double>("snapped");
        QTest::newRow("cycle 555 goes on to 28") << true << 555.0 << "27天" << 560.0;
        QTest::newRow("cycle below its minimum") << true << 210.0 << "15天" << 200.0;
        QTest::newRow("cycle far right") << true << 1200.0 << "60天" << 1200.0;
        QTest::newRow("period 74 goes back") << false << 74.0 << "1天" << 50.0;
        // 76 / 50 = 1.52 is past the half, so the snap goes up to 100 although the text still
        // reads 1天; 74, at 1.48, falls back to 50.
        QTest::newRow("period 76 goes on") << false << 76.0 << "1天" << 100.0;
        QTest::newRow("period at 0 reads 1") << false << 0.0 << "1天" << 0.0;
    }
    void readsAndSnaps()
    {
        QFETCH(bool, cycle);
        QFETCH(double, offset);
        QFETCH(QString, resting);
        QFETCH(double, snapped);
        const BodyRuler::Scale &scale = cycle ? BodyRuler::kCycle : BodyRuler::kPeriod;
        QCOMPARE(BodyRuler::textAtOffset(scale, offset), resting);
        QCOMPARE(BodyRuler::snappedOffset(scale, offset), snapped);
    }

    // The way back from text to offset: 31 × 20 = 620 and 7 × 50 = 350. Cycle text without digits
    // falls back to day 28 (560) and empty period text to day 5 (250), the numbers the screen also
    // shows when nothing is stored.
    void startsAtTheFieldsNumber_data()
    {
        QTest::addColumn<bool>("cycle");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("offset");
        QTest::newRow("31 days") << true << "31天" << 620.0;
        QTest::newRow("empty cycle") << true << "" << 560.0;
        QTest::newRow("no number") << true << "天" << 560.0;
        QTest::newRow("empty period") << false << "" << 250.0;
        QTest::newRow("7 days") << false << "7天" << 350.0;
    }
    void startsAtTheFieldsNumber()
    {
        QFETCH(bool, cycle);
        QFETCH(QString, text);
        QFETCH(double, offset);
        QCOMPARE(BodyRuler::startOffsetForText(cycle ? BodyRuler::kCycle : BodyRuler::kPeriod, text), offset);
    }
};
ZELVARA_TEST(DayRulerTest)

// The cycle settings as the user meets them, presented from the home.
class CycleSettingsTest : public QObject
{
    Q_OBJECT
private:
    struct Shown
    {
        bodyscreen::Opener *home;
        MCConfigViewController *screen;
    };
    // Wraps the screen in its own navigation controller and presents it over the stage's top
    // controller, which has to be an Opener because home is used straight after the cast. The
    // screen shows stored values when it opens, so a test that needs one writes it before calling
    // this.
    Shown present(basescreen::Stage &stage)
    {
        auto *home = qobject_cast<bodyscreen::Opener *>(stage.nav->topViewController());
        auto *screen = new MCConfigViewController;
        screen->setTitle(MCConfigViewController::kTitle);
        screen->setDelegateReload(home);
        home->presentViewController(new ui::NavigationController(screen), false);
        return {home, screen};
    }
    // Last date, cycle, days, in that order. QString compares null and empty as equal, so an
    // expected list may use either for a key that holds nothing.
    static QStringList stored()
    {
        return {SaveData::stringValue(SaveData::kMcLastData), SaveData::stringValue(SaveData::kMcCycle),
                SaveData::stringValue(SaveData::kMcDays)};
    }

private slots:
    // Qt Test runs this before each data row as well. The date limit follows the clock, so fixing
    // 10 March 2015 keeps the expected days true whenever the tests run.
    void init()
    {
        basescreen::resetStage();
        for (const QString &key : CycleSettings::keys())
            SaveData::removeValueFromSettingWithName(key);
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 10), QTime(9, 0)));
    }
    // Alerts and sheets are found through static lists, not through a stage, so one left open
    // could turn up in the next test's alertMessages or topSheet.
    void cleanup()
    {
        bodyscreen::closeAlerts();
        sys::Clock::reset();
    }

    // The day counts have defaults but the date has none, so the save is refused as a whole: not
    // even the 28天 and 5天 already on screen are stored, and the home gets no report.
    void firstOpeningNeedsADateBeforeSaving()
    {
        basescreen::Stage stage(new bodyscreen::Opener);
        const Shown shown = present(stage);
        QVERIFY(shown.screen->mcLastDate()->text().isEmpty());
        QCOMPARE(shown.screen->mcLastDate()->placeholder(), QStringLiteral("最后一次来月经的日期"));
        QCOMPARE(shown.screen->mcCycleDays()->text(), QStringLiteral("28天"));
        QCOMPARE(shown.screen->mcDays()->text(), QStringLiteral("5天"));
        zt::shoot(&stage.window, "cycle_settings");
        shown.screen->handleSaveButtonClickEvent();
        QTRY_COMPARE(bodyscreen::alertMessages(), QStringList{QStringLiteral("请选择最后一次来月经的日期")});
        QCOMPARE(stored(), QStringList(3, QString()));
        QVERIFY(shown.home->pageReloads.isEmpty());
    }

    // The first row is one day past the fixed clock, so 11 March has to come out as 10 March; the
    // other two pass through unchanged.
    void aPickedDayIsNeverLaterThanToday_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tomorrow") << QDate(2015, 3, 11) << "2015-03-10";
        QTest::newRow("today") << QDate(2015, 3, 10) << "2015-03-10";
        QTest::newRow("past") << QDate(2015, 3, 1) << "2015-03-01";
    }
    void aPickedDayIsNeverLaterThanToday()
    {
        QFETCH(QDate, picked);
        QFETCH(QString, shown);
        basescreen::Stage stage(new bodyscreen::Opener);
        MCConfigViewController *screen = present(stage).screen;
        screen->handleMCLastDateButtonClickEvent();
        QTRY_VERIFY(bodyscreen::topSheet());
        QCOMPARE(bodyscreen::topSheet()->title(), QStringLiteral("选择日期"));
        // The wheels offer no later year or day than today.
        QCOMPARE(screen->datePicker()->maximumDate().date(), QDate(2015, 3, 10));
        screen->datePicker()->setDate(picked.startOfDay());
        QVERIFY(screen->datePicker()->date().date() <= QDate(2015, 3, 10));
        // Action 0 confirms the sheet. It moves the picker's day into the field as yyyy-MM-dd,
        // while the store stays empty until the screen itself is saved.
        QVERIFY(bodyscreen::topSheet()->pressActionAtIndex(0));
        QCOMPARE(screen->mcLastDate()->text(), shown);
        QCOMPARE(stored(), QStringList(3, QString())); // nothing stored before "保存"
    }

    void savingStoresTheThreeKeysAndTellsTheHome()
    {
        // Has to be in place before the save, which records this id as the owner of the three
        // values.
        SaveData::setValueToSettingWithName(SaveData::kUserId, 10086);
        basescreen::Stage stage(new bodyscreen::Opener);
        const Shown shown = present(stage);
        shown.screen->mcLastDate()->setText("2015-03-01");
        // Only the date was filled in, so the other two values stored are the defaults, kept with
        // their unit just as the fields show them.
        shown.screen->handleSaveButtonClickEvent();
        QCOMPARE(stored(), (QStringList{"2015-03-01", "28天", "5天"}));
        // With whose they are: a logout keeps them for her alone.
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kMcOwner).toInt(), 10086);
        QCOMPARE(shown.home->pageReloads, QList<bool>{true});
        QTRY_VERIFY(!shown.home->presentedViewController());
    }

    // Confirming a ruler sheet changes a field, not the store. Both fields are altered and
    // confirmed here, then the screen is cancelled, so the only value left is the 31天 written at
    // the start.
    void theRulersWriteTheirFieldsAndCancelStoresNothing()
    {
        SaveData::setValueToSettingWithName(SaveData::kMcCycle, "31天");
        basescreen::Stage stage(new bodyscreen::Opener);
        Shown shown = present(stage);
        shown.screen->handleMCCycleDaysButtonClickEvent();
        QTRY_VERIFY(bodyscreen::topSheet());
        QCOMPARE(bodyscreen::topSheet()->title(), QStringLiteral("选择周期天数"));
        ui::ScrollView *ruler = shown.screen->rulerScrollView();
        QCOMPARE(ruler->tag(), 2000);
        QCOMPARE(ruler->contentOffset().x(), 620.0);
        QCOMPARE(shown.screen->mcCycleDays()->text(), QStringLiteral("31天")); // untouched until moved
        ruler->setContentOffset(QPointF(555, 0));
        // Setting the offset from code is not a drag, so its end is reported by hand. False means
        // no coasting follows, so the ruler has to snap now: 555 goes to 560 and the field to 28天.
        ruler->delegate()->scrollViewDidEndDraggingWillDecelerate(ruler, false);
        QTRY_COMPARE(ruler->contentOffset().x(), 560.0);
        QCOMPARE(shown.screen->mcCycleDays()->text(), QStringLiteral("28天"));
        QVERIFY(bodyscreen::topSheet()->pressActionAtIndex(0));

        shown.screen->handleMCDaysButtonClickEvent();
        QTRY_VERIFY(bodyscreen::topSheet());
        // The ruler is fetched again because each sheet brings its own: the tag was 2000 for the
        // cycle and is 3000 for the period.
        QCOMPARE(shown.screen->rulerScrollView()->tag(), 3000);
        // 350 / 50 is exactly day 7, so the field follows the offset without any end of a drag.
        shown.screen->rulerScrollView()->setContentOffset(QPointF(350, 0));
        QCOMPARE(shown.screen->mcDays()->text(), QStringLiteral("7天"));
        QVERIFY(bodyscreen::topSheet()->pressActionAtIndex(0));

        shown.screen->handleCancel();
        QTRY_VERIFY(!shown.home->presentedViewController());
        QCOMPARE(stored(), (QStringList{"", "31天", ""}));
        QVERIFY(shown.home->pageReloads.isEmpty());

        // A fresh screen reads the store again and shows 31天, not the 28天 that was confirmed and
        // then cancelled.
        shown = present(stage);
        QCOMPARE(shown.screen->mcCycleDays()->text(), QStringLiteral("31天"));
    }

    void olderSystemsUseAnActionSheet()
    {
        // Repeats the reset from init with "7.1", before the stage is built. The same tap on the
        // date then opens an ActionSheet instead of an AlertController, and its button 0 confirms.
        basescreen::resetStage(QStringLiteral("7.1"));
        basescreen::Stage stage(new bodyscreen::Opener);
        MCConfigViewController *screen = present(stage).screen;
        screen->handleMCLastDateButtonClickEvent();
        QTRY_COMPARE(ui::ActionSheet::visibleActionSheets().size(), 1);
        ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().first();
        QCOMPARE(sheet->tag(), 1000);
        screen->datePicker()->setDate(QDate(2015, 2, 20).startOfDay());
        sheet->pressButtonAtIndex(0);
        QCOMPARE(screen->mcLastDate()->text(), QStringLiteral("2015-02-20"));
    }
};
ZELVARA_TEST(CycleSettingsTest)

#include "tst_CycleSettings.moc"
