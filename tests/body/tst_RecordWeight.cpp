/*
 * Follows a weight from the ruler or a picked day to the server and back to the screen beneath.
 * Tests push the screen over an Opener, move the ruler or the date picker, and read the label, the
 * offset and the requests received. A successful save sets backRefreshPage, and leaving the screen
 * then reports to the Opener whether anything was saved. Saving for the clock's own day also
 * fetches the user state again, so kToday ties the clock, the default date and the expected
 * requests together.
 */
#include "TestRegistry.h"
#include "tst_BodyScreenHelpers.h"

#include "body/RenwuRecordWeightViewController.h"

#include "platform/sys/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"

#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/Mobile_BodyParam");
const QString kStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");
const QDate kToday(2015, 7, 1);

} // namespace

// The record-a-weight screen as the user meets it: opening, the ruler, the
// date sheet, saving and leaving.
class RecordWeightTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // A valid day opens the screen for editing that day's weight; without one kg is ignored, and
    // the screen falls back to today and the latest weight. The delegate is set only when an
    // Opener is on top, because a test may open a second screen over the first.
    RenwuRecordWeightViewController *open(basescreen::Stage &stage, const QDate &day = {}, float kg = 0)
    {
        auto *screen = new RenwuRecordWeightViewController;
        screen->setTitle(day.isValid() ? RenwuRecordWeightViewController::kEditTitle
                                       : RenwuRecordWeightViewController::kTitle);
        if (day.isValid()) {
            screen->setDefaultDatetime(day);
            screen->setDefaultWeight(kg);
        }
        if (auto *opener = qobject_cast<bodyscreen::Opener *>(stage.nav->topViewController()))
            screen->setDelegateReload(opener);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

    // Picks a day on the date sheet and confirms it.
    static void pickDay(RenwuRecordWeightViewController *screen, const QDate &day)
    {
        // The false return keeps the keyboard away, but the same call opens the date sheet, so it
        // is the tap itself and not just a check. QVERIFY leaves by a plain return, which is why
        // this helper returns void.
        QVERIFY(!screen->textFieldShouldBeginEditing(screen->dateField()));
        QTRY_VERIFY(bodyscreen::topSheet());
        screen->datePicker()->setDate(day.startOfDay());
        QVERIFY(bodyscreen::topSheet()->pressActionAtIndex(0));
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        sys::Clock::setNow(QDateTime(kToday, QTime(9, 0)));
        // Comes after resetStage, which clears the logged-in state. The 58.6 given here is what a
        // screen opened without a day starts with.
        basescreen::logIn(basescreen::userStateContentWeighing(58.6));
        m_server = zt::FakeServices::serve();
        // A null weight stands for a day without a record, so picking a day changes no weight
        // unless a test sets its own answer.
        m_server->json("GET", kPath, basescreen::ok(QJsonObject{{"Weight", QJsonValue::Null}}));
        m_server->json("PUT", kPath, basescreen::ok(QJsonValue::Null));
        m_server->json("GET", kStatePath, basescreen::ok(basescreen::userStateContentWeighing(57.0)));
    }
    void cleanup()
    {
        bodyscreen::closeAlerts();
        m_server.reset();
        zt::FakeServices::reset();
        sys::Clock::reset();
    }

    // The ruler has 50 units to the kilogram, so 56.2 rests at 56.2 × 50 = 2810. Neither way of
    // opening sends a request: the weight comes from the caller or from the state kept at login.
    void opensWithTheRowsDayOrTheLatestWeight()
    {
        basescreen::Stage stage(new bodyscreen::Opener);
        auto *edit = open(stage, QDate(2015, 3, 8), 56.2f);
        QCOMPARE(edit->dateField()->text(), QStringLiteral("2015-03-08"));
        QCOMPARE(edit->weightLabel()->text(), QStringLiteral("56.2"));
        QCOMPARE(edit->sv()->contentOffset().x(), 2810.0);
        zt::shoot(&stage.window, "record_weight");

        auto *fresh = open(stage);
        QCOMPARE(fresh->dateField()->text(), QStringLiteral("2015-07-01"));
        QCOMPARE(fresh->weightLabel()->text(), QStringLiteral("58.6"));
        QCOMPARE(m_server->requestCount(), 0);
    }

    // Marks lie 5 units apart, 0.1 kg each. 2762 is 2 past a mark and goes back to 2760, or 55.2;
    // 2763 is 3 past and goes on to 2765, or 55.3. Below 30 kg only the label is held: offset 1000
    // would be 20 kg and reads 30.0, but the ruler stays where it is.
    void rulerReadsAndSnaps_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("resting");
        QTest::addColumn<double>("snapped");
        QTest::addColumn<QString>("settled");
        QTest::newRow("remainder 2 goes back") << 2762.0 << "55.2" << 2760.0 << "55.2";
        QTest::newRow("remainder 3 goes on") << 2763.0 << "55.3" << 2765.0 << "55.3";
        QTest::newRow("below 30 kg reads 30") << 1000.0 << "30.0" << 1000.0 << "30.0";
        QTest::newRow("far right") << 10000.0 << "200.0" << 10000.0 << "200.0";
    }
    void rulerReadsAndSnaps()
    {
        QFETCH(double, offset);
        QFETCH(QString, resting);
        QFETCH(double, snapped);
        QFETCH(QString, settled);
        basescreen::Stage stage(new bodyscreen::Opener);
        auto *screen = open(stage);
        screen->sv()->setContentOffset(QPointF(offset, 0));
        QCOMPARE(screen->weightLabel()->text(), resting);
        // Ends the drag by hand with no coasting to follow, which is what makes the ruler snap.
        // The label is read once before this and once after it settles.
        screen->sv()->delegate()->scrollViewDidEndDraggingWillDecelerate(screen->sv(), false);
        QTRY_COMPARE(screen->sv()->contentOffset().x(), snapped);
        QCOMPARE(screen->weightLabel()->text(), settled);
    }

    void pickingADayLoadsItsWeight()
    {
        // Replaces the fixed answer with one that depends on the day asked for: 30 June has 56.2,
        // any other day has null.
        m_server->route("GET", kPath, [](const zt::RecordedRequest &r) {
            const QJsonValue kg = r.queryValue("Datetime") == "2015-06-30" ? QJsonValue(56.2) : QJsonValue::Null;
            return zt::Reply::json(basescreen::ok(QJsonObject{{"Weight", kg}}));
        });
        basescreen::Stage stage(new bodyscreen::Opener);
        auto *screen = open(stage);

        // The field is never typed into: a tap opens the sheet instead.
        QVERIFY(!screen->textFieldShouldBeginEditing(screen->dateField()));
        QTRY_VERIFY(bodyscreen::topSheet());
        QCOMPARE(bodyscreen::topSheet()->title(), QStringLiteral("选择日期"));
        QCOMPARE(bodyscreen::topSheet()->actions().size(), 1);
        QCOMPARE(screen->datePicker()->date().date(), kToday);
        // Closed without confirming. The later count of exactly two requests, one for each
        // confirmed day, shows that this first sheet asked for nothing.
        bodyscreen::closeAlerts();

        pickDay(screen, QDate(2015, 6, 30));
        QTRY_COMPARE(screen->weightLabel()->text(), QStringLiteral("56.2"));
        QTRY_COMPARE(screen->sv()->contentOffset().x(), 2810.0);
        QCOMPARE(m_server->lastRequest().queryValue("Datetime"), QStringLiteral("2015-06-30"));

        // A day without a record changes nothing but the day.
        pickDay(screen, QDate(2015, 6, 29));
        QTRY_COMPARE(m_server->requestCount(kPath), 2);
        // The count rises when the request arrives, not when its answer has been handled. Running
        // the queued events gives the null answer a chance to change the label before it is
        // checked.
        QTest::qWait(0);
        QCOMPARE(screen->dateField()->text(), QStringLiteral("2015-06-29"));
        QCOMPARE(screen->weightLabel()->text(), QStringLiteral("56.2"));
    }

    void savingTodayRefreshesTheUserState()
    {
        basescreen::Stage stage(new bodyscreen::Opener);
        auto *screen = open(stage);
        screen->handleButtonClickEvent();
        QTRY_COMPARE(m_server->requestCount(kStatePath), 1);
        // Taken from this route's own list, because by now the last request is the one for the
        // user state.
        const zt::RecordedRequest put = m_server->requests(kPath).first();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.rawQuery, QByteArray("Datetime=2015-07-01"));
        QCOMPARE(put.formItems, (QList<QPair<QString, QString>>{{"Weight", "58.6"}}));
        QVERIFY(screen->backRefreshPage());
    }

    // The refresh hangs on the day saved, not on the save: 3 July is not the clock's day, so the
    // weight is stored and the state is left alone. The Opener is still due a reload, as
    // backRefreshPage shows.
    void savingAnotherDayDoesNotRefresh()
    {
        basescreen::Stage stage(new bodyscreen::Opener);
        auto *screen = open(stage, QDate(2015, 7, 3), 55.3f); // a future day is allowed
        screen->handleButtonClickEvent();
        QTRY_VERIFY(screen->backRefreshPage());
        QCOMPARE(m_server->lastRequest().rawQuery, QByteArray("Datetime=2015-07-03"));
        QCOMPARE(m_server->lastRequest().formValue("Weight"), QStringLiteral("55.3"));
        QCOMPARE(m_server->requestCount(kStatePath), 0);
    }

    // Without a stored weight the label reads 0.0, which is never sent.
    void aZeroWeightIsRefused()
    {
        // Undoes the login from init, so there is no latest weight to start from. The label then
        // reads 0.0 at offset 0; the floor of 30.0 seen on a moved ruler does not apply on
        // opening, and the save has to catch the value.
        basescreen::resetStage();
        basescreen::Stage stage(new bodyscreen::Opener);
        auto *screen = open(stage);
        QCOMPARE(screen->weightLabel()->text(), QStringLiteral("0.0"));
        QCOMPARE(screen->sv()->contentOffset().x(), 0.0);
        screen->handleButtonClickEvent();
        QTRY_COMPARE(bodyscreen::alertMessages(), QStringList{QStringLiteral("请选择30到200公斤之间的体重")});
        QCOMPARE(m_server->requestCount(kPath), 0);
        QVERIFY(!screen->backRefreshPage());
    }

    // backRefreshPage stays false, so leaving after a refused save does not ask for a reload, and
    // the chosen 58.6 is still there for another try.
    void aRefusedSaveChangesNothing()
    {
        m_server->json("PUT", kPath, basescreen::refused({{"ErrorMessage", "保存失败"}, {"ErrorType", 0}}));
        basescreen::Stage stage(new bodyscreen::Opener);
        auto *screen = open(stage);
        screen->handleButtonClickEvent();
        QTRY_COMPARE(bodyscreen::alertMessages(), QStringList{QStringLiteral("保存失败")});
        QVERIFY(!screen->backRefreshPage());
        QCOMPARE(screen->weightLabel()->text(), QStringLiteral("58.6"));
    }

    // Saving reports nothing by itself; the report is made on leaving. Two saves therefore give a
    // single true, and a visit without a save gives false.
    void leavingTellsTheOpenerOnce()
    {
        auto *opener = new bodyscreen::Opener;
        basescreen::Stage stage(opener);
        auto *screen = open(stage);
        screen->handleButtonClickEvent();
        QTRY_VERIFY(screen->backRefreshPage());
        screen->handleButtonClickEvent();
        // backRefreshPage is already true from the first save, so the second one can only be
        // awaited by counting the requests.
        QTRY_COMPARE(m_server->requestCount(kPath), 2);
        screen->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.nav->topViewController(), opener);
        QCOMPARE(opener->pageReloads, QList<bool>{true});

        open(stage);
        // The drag leaves without the left item's handler being called from here, yet the Opener
        // still has to hear of it.
        QVERIFY(stage.nav->performDragBack());
        QTRY_COMPARE(stage.nav->topViewController(), opener);
        QCOMPARE(opener->pageReloads, (QList<bool>{true, false}));
    }
};
ZELVARA_TEST(RecordWeightTest)

#include "tst_RecordWeight.moc"
