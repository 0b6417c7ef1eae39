/*
 * Drives the girth form from field text to the PUT request and on to the screen beneath it. Each
 * test pushes the form over an Opener, fills its fields, saves, and compares what the fake server
 * received with what the Opener recorded. A form opened without a Weidu makes a new record for the
 * clock's day; one opened with a Weidu corrects that record and hands the result back through a
 * callback. The server, the login and the clock are set up in init, so a test that wants another
 * answer replaces the route before it saves.
 */
#include "TestRegistry.h"
#include "tst_BodyScreenHelpers.h"

#include "body/RecordWeiduViewController.h"

#include "platform/sys/Clock.h"

#include <QTest>

#include <algorithm>

namespace {

const QString kPath = QStringLiteral("/api/Mobile_BodyParam");
using Pairs = QList<QPair<QString, QString>>;

// A stored record as the server would give it. Whole numbers such as 85 sit beside 68.5 to show
// how the fields format both, and Datetime carries a time so that cutting it down to the date can
// be checked.
Weidu march8()
{
    return Weidu::initWithAttributes(QJsonObject{{"Xiongwei", 85},
                                                 {"Yaowei", 68.5},
                                                 {"Tunwei", 92},
                                                 {"Datuiwei", 52},
                                                 {"Xiaotuiwei", 34},
                                                 {"Shoubiwei", 26},
                                                 {"Datetime", "2015-03-08T00:00:00"}});
}

// Texts go in the order of the Girth values: Xiongwei, Yaowei, Tunwei, Datuiwei, Xiaotuiwei,
// Shoubiwei. QList::value gives an empty string past the end, so a short list leaves the remaining
// fields empty.
void fill(RecordWeiduViewController *form, const QStringList &texts)
{
    for (int i = 0; i < Weidu::kGirthCount; ++i)
        form->field(Weidu::Girth(i))->setText(texts.value(i));
}

} // namespace

// The girth form: what it accepts, what it sends and whom it tells.
class GirthFormTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // With a Weidu the form opens as a correction titled with the record's day; without one it is
    // a new record under the standard title. The record is set before the push, so the fields are
    // already filled when a test reads them.
    RecordWeiduViewController *open(basescreen::Stage &stage, const std::optional<Weidu> &weidu = std::nullopt)
    {
        auto *form = new RecordWeiduViewController;
        form->setTitle(weidu ? weidu->dateTextWithFormat("yyyy-MM-dd") : RecordWeiduViewController::kTitle);
        if (weidu)
            form->setWeidu(*weidu);
        form->setDelegateReload(qobject_cast<bodyscreen::Opener *>(stage.nav->topViewController()));
        stage.nav->pushViewControllerAnimated(form, false);
        return form;
    }

private slots:
    // The fixed day is what a new record is dated with. The PUT answer set here is the plain
    // success; calling json again for the same route replaces it.
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        sys::Clock::setNow(QDateTime(QDate(2015, 7, 1), QTime(9, 0)));
        m_server = zt::FakeServices::serve();
        m_server->json("PUT", kPath, basescreen::ok(QJsonValue::Null));
    }
    void cleanup()
    {
        bodyscreen::closeAlerts();
        m_server.reset();
        zt::FakeServices::reset();
        sys::Clock::reset();
    }

    // Fields are checked in order and a single message comes back: with all six empty only 胸围 is
    // named, and 腰围 is named once the bust is filled. Empty text and text that is no number above
    // 0 get different messages.
    void checksEveryFieldBeforeSending_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message"); // empty: sent
        QTest::addColumn<QString>("bust");    // what the bust was sent as
        const QStringList rest = {"68", "92", "52", "34", "26"};
        QTest::newRow("all empty") << QStringList(6, QString()) << "胸围不能为空。"
                                   << "";
        QTest::newRow("waist empty") << QStringList{"85", "", "92", "52", "34", "26"} << "腰围不能为空。"
                                     << "";
        QTest::newRow("decimal") << (QStringList{"85.5"} + rest) << ""
                                 << "85.5";
        QTest::newRow("whole") << (QStringList{"86"} + rest) << ""
                               << "86";
        QTest::newRow("comma decimal") << (QStringList{"8,5"} + rest) << ""
                                       << "8.5";
        // setText puts in text that typing would not let through, such as "abc", so the check at
        // saving is tested apart from the key filter. "0" is a number but is refused too, since a
        // girth has to be above 0.
        for (const char *bad : {"-", ",", "abc", "0", "-3"})
            QTest::addRow("refused %s", bad) << (QStringList{bad} + rest) << "胸围请输入大于0的数字。"
                                             << "";
    }
    void checksEveryFieldBeforeSending()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        QFETCH(QString, bust);
        basescreen::Stage stage(new bodyscreen::Opener);
        auto *form = open(stage);
        fill(form, texts);
        form->handleSaveButtonClickEvent();
        if (!message.isEmpty()) {
            QTRY_COMPARE(bodyscreen::alertMessages(), QStringList{message});
            // Lets queued events run first, so that a request sent just after the alert would
            // still be counted. The count without a path covers every route.
            QTest::qWait(0);
            QCOMPARE(m_server->requestCount(), 0);
            return;
        }
        QTRY_COMPARE(m_server->requestCount(kPath), 1);
        // Compared as numbers, so the way the value is written, 86 or 86.0, does not matter.
        QCOMPARE(m_server->lastRequest().formValue("Xiongwei").toDouble(), bust.toDouble());
    }

    // What counts is the length after the edit: the old length, minus the selection, plus the
    // replacement. "85" with "1234" inserted gives 2 - 0 + 4 = 6 and is refused, while "88.5" over
    // all of "12345" gives 5 - 5 + 4 = 4 and goes in.
    void editsAreHeldToFiveCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("fifth character") << "1234" << 4 << 0 << "5" << true;
        QTest::newRow("sixth character") << "12345" << 5 << 0 << "6" << false;
        QTest::newRow("deleting") << "12345" << 4 << 1 << "" << true;
        QTest::newRow("long paste") << "" << 0 << 0 << "123456" << false;
        QTest::newRow("paste over a selection") << "12345" << 0 << 5 << "88.5" << true;
        QTest::newRow("paste into the middle") << "85" << 1 << 0 << "1234" << false;
        QTest::newRow("paste that fits") << "12" << 2 << 0 << "3.5" << true;
        QTest::newRow("paste at the front of a full field") << "12345" << 0 << 0 << "9" << false;
    }
    void editsAreHeldToFiveCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        QFETCH(bool, accepted);
        basescreen::Stage stage(new bodyscreen::Opener);
        auto *form = open(stage);
        ui::TextField *field = form->field(Weidu::Tunwei);
        field->setText(text);
        // Asks only for the decision, as a field does before it applies an edit; the text is not
        // compared afterwards.
        QCOMPARE(form->textFieldShouldChangeCharactersInRangeReplacementString(field, {location, length}, replacement),
                 accepted);
    }

    // Letters typed into any girth field are refused, as the body
    // assessment form refuses them; digits and the decimal point go in.
    void typedLettersAreRefused()
    {
        basescreen::Stage stage(new bodyscreen::Opener);
        auto *form = open(stage);
        for (int i = 0; i < Weidu::kGirthCount; ++i) {
            ui::TextField *field = form->field(Weidu::Girth(i));
            field->setText(QString());
            // Real key events, one at a time, so each character meets the filter alone. Five
            // letters drop out of the nine keys, and the 85.5 left is four characters long, below
            // the limit of five.
            QTest::keyClicks(field, "8a5.bc5cm");
            QCOMPARE(field->text(), QStringLiteral("85.5"));
        }
    }

    // A new record makes the Opener reload its data, whereas a correction makes it reload the
    // page. The two lists are checked apart so that one report cannot pass for the other.
    void aNewRecordIsTodaysAndReloadsTheList()
    {
        auto *opener = new bodyscreen::Opener;
        basescreen::Stage stage(opener);
        auto *form = open(stage);
        fill(form, {"86", "68.5", "92", "52", "34", "26"});
        zt::shoot(&stage.window, "girth_form");
        form->handleSaveButtonClickEvent();
        // The form leaves the stack once the save has gone through, so waiting for the Opener also
        // ensures that the request has been recorded.
        QTRY_COMPARE(stage.nav->topViewController(), opener);
        const zt::RecordedRequest put = m_server->lastRequest();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.rawQuery, QByteArray("Datetime=2015-07-01"));
        Pairs body = put.formItems;
        // Sorted by name so that the test does not depend on the order in which the form writes
        // its items.
        std::sort(body.begin(), body.end());
        QCOMPARE(body, (Pairs{{"Datuiwei", "52"},
                              {"Shoubiwei", "26"},
                              {"Tunwei", "92"},
                              {"Xiaotuiwei", "34"},
                              {"Xiongwei", "86"},
                              {"Yaowei", "68.5"}}));
        QCOMPARE(opener->dataReloads, QList<bool>{true});
        QVERIFY(opener->pageReloads.isEmpty());
    }

    // Only the waist is edited. The record written back has to carry the new 67 along with the
    // untouched 85 and the full Datetime, although the request names just the day, 2015-03-08.
    void aCorrectionWritesBackAndRedrawsTheList()
    {
        auto *opener = new bodyscreen::Opener;
        basescreen::Stage stage(opener);
        auto *form = open(stage, march8());
        QCOMPARE(form->title(), QStringLiteral("2015-03-08"));
        QCOMPARE(form->field(Weidu::Xiongwei)->text(), QStringLiteral("85.0"));
        QCOMPARE(form->field(Weidu::Yaowei)->text(), QStringLiteral("68.5"));
        std::optional<Weidu> written;
        // Set before saving, since the save calls it. It fills a local by reference, and the
        // optional stays empty if no record is handed back.
        form->setWriteBack([&written](const Weidu &w) { written = w; });
        form->field(Weidu::Yaowei)->setText("67");
        form->handleSaveButtonClickEvent();
        QTRY_COMPARE(stage.nav->topViewController(), opener);
        QCOMPARE(m_server->lastRequest().rawQuery, QByteArray("Datetime=2015-03-08"));
        QVERIFY(written);
        QCOMPARE(written->yaowei(), 67.0f);
        QCOMPARE(written->xiongwei(), 85.0f);
        QCOMPARE(written->datetime(), QStringLiteral("2015-03-08T00:00:00"));
        QCOMPARE(opener->pageReloads, QList<bool>{true});
    }

    // A refusal shows the server's own message and leaves everything as it was: the form stays on
    // top, its record keeps 85, and the Opener is not told to redraw.
    void aRefusedSaveKeepsTheForm()
    {
        m_server->json("PUT", kPath, basescreen::refused({{"ErrorMessage", "保存失败"}, {"ErrorType", 0}}));
        auto *opener = new bodyscreen::Opener;
        basescreen::Stage stage(opener);
        auto *form = open(stage, march8());
        form->handleSaveButtonClickEvent();
        QTRY_COMPARE(bodyscreen::alertMessages(), QStringList{QStringLiteral("保存失败")});
        QCOMPARE(stage.nav->topViewController(), form);
        QCOMPARE(form->weidu()->xiongwei(), 85.0f);
        QVERIFY(opener->pageReloads.isEmpty());
    }
};
ZELVARA_TEST(GirthFormTest)

#include "tst_GirthForm.moc"
