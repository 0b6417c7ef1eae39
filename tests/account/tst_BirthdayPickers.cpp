// Birthday pickers offer no day after today: the sign-up form's and the
// profile editor's.
#include "TestRegistry.h"
#include "tst_MeHelpers.h"

#include "account/MyInfoEditViewController.h"
#include "account/RegisterViewController.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DatePicker.h"

#include <QTest>

using accounttest::Stage;

// Both rows run one check against a clock pinned to 8 March 2015 at 10:00: each form opens its
// picker through selectDate(), and the picker must cap its date there.
class BirthdayPickersTest : public QObject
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
        // The pinned clock is shared state; left in place it would reach tests run later.
        sys::Clock::reset();
    }

    void noYearOrDayAfterToday_data()
    {
        QTest::addColumn<bool>("signUp");
        QTest::newRow("sign-up form") << true;
        QTest::newRow("profile editor") << false;
    }

    void noYearOrDayAfterToday()
    {
        QFETCH(bool, signUp);
        ui::DatePicker *picker = nullptr;
        std::unique_ptr<Stage> stage;
        if (signUp) {
            auto *screen = new RegisterViewController;
            stage = std::make_unique<Stage>(screen);
            screen->selectDate();
            picker = screen->datePicker();
        } else {
            // The profile editor gets a signed-in user before it is built; the sign-up form is
            // built without one.
            metest::logIn();
            auto *screen = new MyInfoEditViewController;
            stage = std::make_unique<Stage>(screen);
            screen->selectDate();
            picker = screen->datePicker();
        }
        QVERIFY(picker);
        const QDate today(2015, 3, 8);
        // Only the day is compared, so the cap may carry any time of day.
        QCOMPARE(picker->maximumDate().date(), today);
        // Turned past today, the wheels come back to today.
        picker->setDate(QDate(2031, 12, 1).startOfDay());
        QCOMPARE(picker->date().date(), today);
        // A past day must stay as set, which shows the picker does not simply turn every date into
        // today.
        picker->setDate(QDate(1990, 3, 5).startOfDay());
        QCOMPARE(picker->date().date(), QDate(1990, 3, 5));
    }
};

ZELVARA_TEST(BirthdayPickersTest)
#include "tst_BirthdayPickers.moc"
