// The pickers of a day that has already come offer no day after today: the
// sign-up form's and the profile editor's birthday, the cycle settings'
// start of the last period.
#include "TestRegistry.h"
#include "tst_MeHelpers.h"

#include "account/MyInfoEditViewController.h"
#include "account/RegisterViewController.h"
#include "body/MCConfigViewController.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"

#include <QTest>
#include <QWheelEvent>

using accounttest::Stage;

namespace {

enum class Wheel { Year, Month, Day };

// What the wheel offers last, as she reads it.
QString lastRow(ui::DatePicker *picker, Wheel wheel)
{
    ui::PickerView *wheels = picker->pickerView();
    const int component = int(wheel);
    return wheels->delegate()->pickerViewTitleForRowForComponent(wheels, wheels->numberOfRowsInComponent(component) - 1,
                                                                 component);
}

// Turns the wheel as her finger does: a row a notch, down (later) for
// positive rows.
void turn(ui::DatePicker *picker, Wheel wheel, int rows)
{
    ui::PickerView *wheels = picker->pickerView();
    const QPoint at = wheels->rectForComponent(int(wheel)).center().toPoint();
    for (int i = 0; i < std::abs(rows); ++i) {
        QWheelEvent event(at, wheels->mapToGlobal(at), QPoint(), QPoint(0, rows > 0 ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(wheels, &event);
    }
}

} // namespace

class PastDayPickersTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        accounttest::resetStage();
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 8), QTime(10, 0)));
    }
    void cleanup()
    {
        ui::Application::sharedApplication()->reset();
        sys::Clock::reset();
    }

    void noYearMonthOrDayAfterToday_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("sign-up birthday") << 0;
        QTest::newRow("profile birthday") << 1;
        QTest::newRow("cycle start") << 2;
    }

    void noYearMonthOrDayAfterToday()
    {
        QFETCH(int, screen);
        ui::DatePicker *picker = nullptr;
        std::unique_ptr<Stage> stage;
        if (screen == 0) {
            auto *form = new RegisterViewController;
            stage = std::make_unique<Stage>(form);
            form->selectDate();
            picker = form->datePicker();
        } else if (screen == 1) {
            metest::logIn();
            auto *editor = new MyInfoEditViewController;
            stage = std::make_unique<Stage>(editor);
            editor->selectDate();
            picker = editor->datePicker();
        } else {
            auto *cycle = new MCConfigViewController;
            stage = std::make_unique<Stage>(cycle);
            cycle->handleMCLastDateButtonClickEvent();
            picker = cycle->datePicker();
        }
        QVERIFY(picker);
        // Her finger needs the sheet on screen, its wheels laid out.
        QTRY_VERIFY(picker->pickerView()->isVisible() && picker->pickerView()->width() > 0);
        const QDate today(2015, 3, 8);
        QVERIFY(picker->date().date() <= today);

        // At today the wheels end at this year, this month and today.
        picker->setDate(today.startOfDay());
        QCOMPARE(lastRow(picker, Wheel::Year), QStringLiteral("2015年"));
        QCOMPARE(lastRow(picker, Wheel::Month), QStringLiteral("3月"));
        QCOMPARE(lastRow(picker, Wheel::Day), QStringLiteral("8日"));
        // Turned on, the day and month wheels stay at their last rows.
        turn(picker, Wheel::Day, 5);
        turn(picker, Wheel::Month, 5);
        QCOMPARE(picker->pickerView()->selectedRowInComponent(int(Wheel::Day)), 7);
        QCOMPARE(picker->pickerView()->selectedRowInComponent(int(Wheel::Month)), 2);
        QCOMPARE(picker->date().date(), today);

        // An earlier month has all its days, an earlier year all its months
        // (a wheel may glide before it rests).
        turn(picker, Wheel::Month, -1);
        QTRY_COMPARE(picker->date().date(), QDate(2015, 2, 8));
        QCOMPARE(lastRow(picker, Wheel::Day), QStringLiteral("28日"));
        turn(picker, Wheel::Year, -1);
        QTRY_COMPARE(picker->date().date(), QDate(2014, 2, 8));
        QCOMPARE(lastRow(picker, Wheel::Month), QStringLiteral("12月"));
        turn(picker, Wheel::Month, 10);
        QTRY_COMPARE(picker->date().date(), QDate(2014, 12, 8));
        QCOMPARE(lastRow(picker, Wheel::Day), QStringLiteral("31日"));

        // Back in this year, a later month comes back to this one.
        turn(picker, Wheel::Year, 1);
        QTRY_COMPARE(picker->date().date(), today);
        QCOMPARE(lastRow(picker, Wheel::Month), QStringLiteral("3月"));
        QCOMPARE(picker->pickerView()->selectedRowInComponent(int(Wheel::Month)), 2);
    }
};

ZELVARA_TEST(PastDayPickersTest)
#include "tst_PastDayPickers.moc"
