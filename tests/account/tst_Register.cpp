/*
 * Drives the sign-up form in a simulated window and checks what it accepts, what its date and area
 * sheets do, and what it passes on. Each test starts from a reset stage, pushes the form over a
 * root screen, fills entries, then reads the frames, the alerts, the requests a fake server
 * recorded or the record given to the next step. The stage must be set up before the form is made,
 * since its version and device kind decide which sort of sheet opens. The form tests also pin the
 * clock, because the date picker depends on today; the check tests share a server member renewed
 * for each test.
 */
#include "TestRegistry.h"
#include "tst_SignUpHelpers.h"

#include "account/RegisterViewController.h"
#include "account/SelectSexViewController.h"
#include "app/util/Function.h"
#include "app/widgets/TSLocateView.h"

#include "platform/sys/Clock.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using signuptest::Stage;

namespace {

// The registration step pushed over a first screen, as the login screen
// pushes it.
struct Opened
{
    // The stage is the first member, so its nav is ready when the body runs. The push has no
    // animation: the form is meant to be the top screen as soon as the constructor returns.
    Opened() : stage(new RootViewController)
    {
        screen = new RegisterViewController;
        screen->setTitle(QStringLiteral("注册"));
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewController(screen, false);
    }
    Stage stage;
    // Clears itself when the form is deleted together with its stack, so a test can take the form
    // away and no dangling pointer is left here.
    QPointer<RegisterViewController> screen;
};

// Gives the last of the visible sheets, or null when none is up. The null makes the call usable as
// a condition: QTRY_VERIFY(shownSheet()) keeps asking until a sheet appears.
ui::AlertController *shownSheet()
{
    const QList<ui::AlertController *> shown = ui::AlertController::visibleAlertControllers();
    return shown.isEmpty() ? nullptr : shown.last();
}

// Picks an area through the area sheet: the province at `province` (0 is
// the first) and its first city.
void pickArea(RegisterViewController *screen, int province = 0)
{
    // Focus on the area entry is what opens the sheet. If the wait below times out, QTRY_VERIFY
    // returns from this helper only: the test is marked as failed, but the calling slot runs on.
    screen->area()->becomeFirstResponder();
    QTRY_VERIFY(shownSheet());
    // The picker already stands at the first province when the sheet opens, so 0 needs no
    // selection.
    if (province > 0)
        screen->locateView()->pickerViewDidSelectRowInComponent(screen->locateView(), province, 0);
    // Action 0 is "确定", the button that writes the pick into the entry.
    shownSheet()->pressActionAtIndex(0);
}

void fillIn(RegisterViewController *screen, const QString &nickname = QStringLiteral("小美"),
            const QString &password = QStringLiteral("secret12"))
{
    screen->username()->setText(nickname);
    screen->password()->setText(password);
    screen->email()->setText(QStringLiteral("xiaomei@example.com"));
    // Set as text, without the date sheet. The form takes the date from the entry, so this same
    // string turns up in the request and in the record.
    screen->birthday()->setText(QStringLiteral("1990-05-20"));
    // The area does go through its sheet, so that a real pick stands behind the joined text; the
    // record later holds 北京市 and 东城区 apart.
    pickArea(screen);
    QCOMPARE(screen->area()->text(), QString("北京市-东城区"));
}

// Sorted, so that a comparison does not depend on the order of the query. Repeated keys are kept:
// a parameter sent twice gives a longer list and fails the comparison.
QStringList keysOf(const QList<QPair<QString, QString>> &items)
{
    QStringList keys;
    for (const auto &item : items)
        keys << item.first;
    keys.sort();
    return keys;
}

} // namespace

// The form: its rows, the input limits and the two picker sheets.
class RegisterFormTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        signuptest::resetStage();
        // The birthday sheet starts at today and allows nothing later, so the tests need a today
        // that does not move.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 8), QTime(9, 30)));
    }
    // QTest calls this after a failed test too, so the pinned time does not leak into tests that
    // run later.
    void cleanup() { sys::Clock::reset(); }

    void theFormHasFiveRowsAndTheButtonBelow()
    {
        Opened opened;
        RegisterViewController *screen = opened.screen;
        struct Row
        {
            ui::TextField *field;
            int tag;
            const char *label;
            const char *placeholder;
        };
        const QList<Row> rows = {
            {screen->username(), 100, "昵称：", "请输入昵称"}, {screen->password(), 200, "密码：", "请输入密码"},
            {screen->email(), 300, "邮箱：", "请输入邮箱"},    {screen->birthday(), 400, "生日：", "请选择出生日期"},
            {screen->area(), 500, "地区：", "请选择地区"},
        };
        const qreal line = ui::View::hairline();
        for (int i = 0; i < rows.size(); ++i) {
            const Row &row = rows.at(i);
            QVERIFY(row.field);
            QCOMPARE(row.field->tag(), row.tag);
            // Looking up the tag must lead to the same field, since the typing test finds its
            // entries by tag alone.
            QCOMPARE(screen->rootView()->viewWithTag(row.tag), row.field);
            QCOMPARE(row.field->placeholder(), QString::fromUtf8(row.placeholder));
            QCOMPARE(row.field->textAlignment(), ui::TextAlignment::Right);
            QCOMPARE(row.field->frame(), QRectF(10, 0, 300, 44));
            QCOMPARE(row.field->returnKeyType(), ui::ReturnKeyType::Done);
            // The white row under its hairline, each 44 points.
            ui::View *rowView = row.field->superview();
            // A row takes 44 points and the hairline above it. The birthday row, with i = 3,
            // therefore starts at 10 + 3 * 44 = 142 points and four hairlines.
            QCOMPARE(rowView->frame(), QRectF(0, 10 + line + i * (44 + line), 320, 44));
            QCOMPARE(rowView->backgroundColor(), QColor(Qt::white));
            auto *label = rowView->findChild<ui::Label *>();
            QCOMPARE(label->text(), QString::fromUtf8(row.label));
            QCOMPARE(label->textColor(), Function::getColorForContent2());
        }
        QVERIFY(screen->password()->isSecureTextEntry());
        QCOMPARE(screen->email()->keyboardType(), ui::KeyboardType::EmailAddress);
        // Five rows have six hairlines, one above each and one below the last, with 10 points free
        // at both ends: 240 points and six hairlines in all.
        QCOMPARE(screen->rootScrollView()->contentSize(), QSizeF(320, 10 + 6 * line + 5 * 44 + 10));
        QVERIFY(screen->rootScrollView()->alwaysBounceVertical());

        const float usable = Function::getScreenHeight(screen);
        QCOMPARE(usable, 568.0f - 20 - 44);
        // With 504 usable points the button starts at 450 and, being 44 high, ends 10 points above
        // the bottom edge.
        QCOMPARE(screen->continueButton()->frame(), QRectF(10, usable - 54, 300, 44));
        QCOMPARE(screen->continueButton()->currentTitle(), QString("继续"));

        screen->username()->setText(QStringLiteral("小美"));
        screen->password()->setText(QStringLiteral("secret12"));
        zt::shoot(&opened.stage.window, "register_form");
    }

    // The form checks its entries from top to bottom and names just the first empty one. With all
    // five empty it asks for the nickname alone; in the last row it asks for the password although
    // the three entries after it are filled.
    void everyEntryMustBeFilledIn_data()
    {
        QTest::addColumn<QStringList>("entries"); // nickname, password, e-mail, birthday, area
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty: only the first") << QStringList{"", "", "", "", ""} << "昵称不能为空。";
        QTest::newRow("password") << QStringList{"小美", "", "", "", ""} << "密码不能为空。";
        QTest::newRow("e-mail") << QStringList{"小美", "pw", "", "", ""} << "请输入邮箱。";
        QTest::newRow("birthday") << QStringList{"小美", "pw", "a@b.c", "", "北京市-东城区"} << "请选择生日。";
        QTest::newRow("area") << QStringList{"小美", "pw", "a@b.c", "1990-01-01", ""} << "请选择地区。";
        QTest::newRow("password missing though later ones are there")
            << QStringList{"小美", "", "a@b.c", "1990-01-01", "北京市-东城区"} << "密码不能为空。";
    }
    void everyEntryMustBeFilledIn()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        // Declared before the form, so it is destroyed after it and is there to record a request
        // that should not have been sent.
        zt::FakeServer server;
        zt::FakeServices::useServer(server);
        Opened opened;
        RegisterViewController *screen = opened.screen;
        const QList<ui::TextField *> fields
            = {screen->username(), screen->password(), screen->email(), screen->birthday(), screen->area()};
        // Setting the text directly also fills the birthday and the area without opening their
        // sheets, whose alert controllers play no part here.
        for (int i = 0; i < fields.size(); ++i)
            fields.at(i)->setText(entries.at(i));
        screen->continueButton()->sendActionsForTouchUpInside();
        QCOMPARE(signuptest::alertMessages(), QStringList{message});
        QCOMPARE(signuptest::lastAlert()->title(), QString("提示"));
        // Gives queued work a turn before counting, so that a request started just after the press
        // would still be noticed.
        QTest::qWait(0);
        QCOMPARE(server.requestCount(), 0);
    }

    // The birthday and the area have no row, because they are picked and carry no limit.
    void typingStopsAtEachEntrysLimit_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("limit");
        QTest::newRow("nickname: 21, not 20") << 100 << 21;
        QTest::newRow("password") << 200 << 31;
        QTest::newRow("e-mail") << 300 << 101;
    }
    void typingStopsAtEachEntrysLimit()
    {
        QFETCH(int, tag);
        QFETCH(int, limit);
        Opened opened;
        auto *field = static_cast<ui::TextField *>(opened.screen->rootView()->viewWithTag(tag));
        // Typing needs the focus, and the result tells whether the entry took it. The birthday
        // entry, for one, answers false.
        QVERIFY(field->becomeFirstResponder());
        accounttest::checkTypingStopsAt(field, limit);
    }

    void birthdayAndAreaTakeNoTyping()
    {
        Opened opened;
        RegisterViewController *screen = opened.screen;
        // No limit on the picked entries.
        QVERIFY(screen->textFieldShouldChangeCharactersInRangeReplacementString(screen->birthday(), {300, 0}, "x"));
        // The birthday entry never starts editing; the area entry lets go at once.
        QVERIFY(!screen->birthday()->becomeFirstResponder());
        // The refused focus has opened the date sheet all the same. It is closed here, before the
        // area entry is tried, so that the next shownSheet() means the area sheet.
        QVERIFY(shownSheet());
        shownSheet()->pressActionAtIndex(0);
        screen->area()->becomeFirstResponder();
        // The area entry does take the focus and gives it up a little later, hence the waiting;
        // the birthday entry needs none.
        QTRY_VERIFY(!screen->area()->isEditing());
        QTRY_VERIFY(!ui::Keyboard::instance()->isVisible());
        shownSheet()->pressActionAtIndex(0);
    }

    void theBirthdaySheetStartsAtTheEntrysDate()
    {
        Opened opened;
        RegisterViewController *screen = opened.screen;
        // Another entry gets the focus first, so that there is editing for the birthday sheet to
        // end.
        screen->username()->becomeFirstResponder();
        QVERIFY(screen->birthday()->becomeFirstResponder() == false);
        // Opening it put the keyboard away.
        QVERIFY(!screen->username()->isEditing());

        ui::AlertController *sheet = shownSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), QString("选择日期"));
        // The message is 11 line breaks and no text, while the picker sits straight on the sheet's
        // view.
        QCOMPARE(sheet->message(), QString(11, QLatin1Char('\n')));
        QCOMPARE(sheet->preferredStyle(), ui::AlertController::Style::ActionSheet);
        QCOMPARE(sheet->actions().size(), 1);
        QCOMPARE(sheet->actions().first()->title(), QString("确定"));
        QCOMPARE(sheet->actions().first()->style(), ui::AlertAction::Style::Cancel);
        ui::DatePicker *picker = screen->datePicker();
        QCOMPARE(picker->parentWidget(), sheet->view());
        QCOMPARE(picker->frame().height(), 216.0);
        QCOMPARE(picker->datePickerMode(), ui::DatePickerMode::Date);
        QCOMPARE(picker->date().date(), QDate(2015, 3, 8)); // today
        // An invalid minimum stands for no earliest date.
        QVERIFY(!picker->minimumDate().isValid());
        QCOMPARE(picker->maximumDate().date(), QDate(2015, 3, 8)); // no birthday after today
        zt::shoot(&opened.stage.window, "register_birthday_sheet");

        picker->setDate(QDateTime(QDate(1992, 12, 1), QTime(0, 0)));
        // Pressing the button writes the picker's date into the entry, as year, month and day with
        // leading zeros.
        sheet->pressActionAtIndex(0);
        QCOMPARE(screen->birthday()->text(), QString("1992-12-01"));

        // Opened again, it starts at the entry's date.
        screen->selectDate();
        QTRY_VERIFY(shownSheet());
        QCOMPARE(screen->datePicker()->date().date(), QDate(1992, 12, 1));
        shownSheet()->pressActionAtIndex(0);
    }

    void theAreaSheetAlwaysStartsAtTheFirstProvince()
    {
        Opened opened;
        RegisterViewController *screen = opened.screen;
        screen->area()->becomeFirstResponder();
        ui::AlertController *sheet = shownSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), QString("选择区域"));
        QCOMPARE(sheet->message(), QString(12, QLatin1Char('\n')));
        QCOMPARE(screen->locateView()->parentWidget(), sheet->view());
        // Row 1 of component 0 is the second province. Its first city comes along with it, which
        // is why no city is selected here.
        screen->locateView()->pickerViewDidSelectRowInComponent(screen->locateView(), 1, 0);
        sheet->pressActionAtIndex(0);
        QCOMPARE(screen->area()->text(), QString("天津市-和平区"));

        screen->selectAddress();
        QTRY_VERIFY(shownSheet());
        // Unlike the date sheet, this one does not go back to what the entry shows. The entry says
        // 天津市-和平区, yet the picker is at the first province again, and "确定" without a new choice
        // replaces the entry with 北京市-东城区.
        QCOMPARE(screen->locateView()->locate()->state(), QString("北京市"));
        QCOMPARE(screen->locateView()->locate()->city(), QString("东城区"));
        shownSheet()->pressActionAtIndex(0);
        QCOMPARE(screen->area()->text(), QString("北京市-东城区"));
    }

    void aTabletShowsTheSheetsAsAlerts()
    {
        // Replaces the phone stage from init(). This has to happen before Opened creates the form
        // on it.
        signuptest::resetStage(QStringLiteral("8.4"), sys::Idiom::Pad);
        Opened opened;
        opened.screen->selectDate();
        QVERIFY(shownSheet());
        // The same alert controller is used as on a phone, but in the alert style, with the picker
        // 270 points wide.
        QCOMPARE(shownSheet()->preferredStyle(), ui::AlertController::Style::Alert);
        QCOMPARE(opened.screen->datePicker()->frame().width(), 270.0);
        shownSheet()->pressActionAtIndex(0);
    }

    void beforeVersion8TheSheetsAreActionSheets()
    {
        signuptest::resetStage(QStringLiteral("7.1"));
        // Set again after the second reset, so that today is certain to be 2015-03-08 when the
        // sheet opens.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 8), QTime(9, 30)));
        Opened opened;
        RegisterViewController *screen = opened.screen;

        screen->selectDate();
        // Here a ui::ActionSheet takes the place of the alert controller, so shownSheet() is of no
        // use in this test.
        QCOMPARE(ui::ActionSheet::visibleActionSheets().size(), 1);
        ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().first();
        // The tags keep the two sheets apart: 700 for the date, 800 for the area.
        QCOMPARE(sheet->tag(), 700);
        QCOMPARE(sheet->title(), QString(12, QLatin1Char('\n')));
        QCOMPARE(sheet->buttonTitleAtIndex(0), QString("确定"));
        QCOMPARE(sheet->destructiveButtonIndex(), 0);
        // This sheet has a way out that the newer one lacks: "确定" is the destructive button at
        // index 0, and "取消" closes the sheet without a pick.
        QCOMPARE(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QString("取消"));
        QCOMPARE(screen->datePicker()->parentWidget(), sheet);
        sheet->pressButtonAtIndex(sheet->cancelButtonIndex());
        // Cancelling leaves the entry empty, although the picker already stood at today.
        // Confirming the untouched picker afterwards enters today's date.
        QCOMPARE(screen->birthday()->text(), QString());
        screen->selectDate();
        ui::ActionSheet::visibleActionSheets().first()->pressButtonAtIndex(0);
        QCOMPARE(screen->birthday()->text(), QString("2015-03-08"));

        screen->selectAddress();
        // Fetched anew, because the earlier pointer belongs to the date sheet, which has been
        // dismissed.
        sheet = ui::ActionSheet::visibleActionSheets().first();
        QCOMPARE(sheet->tag(), 800);
        screen->locateView()->pickerViewDidSelectRowInComponent(screen->locateView(), 1, 0);
        sheet->pressButtonAtIndex(0);
        QCOMPARE(screen->area()->text(), QString("天津市-和平区"));
    }

    void theKeyboardLeavesAFormThatFits()
    {
        Opened opened;
        RegisterViewController *screen = opened.screen;
        // Counting the signal proves that a keyboard was announced; otherwise an unmoved form
        // would say nothing.
        QSignalSpy shown(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillShow);
        QVERIFY(screen->email()->becomeFirstResponder());
        QCOMPARE(shown.count(), 1);
        QTest::qWait(0);
        QCOMPARE(screen->rootScrollView()->frame().y(), 0.0);

        // A keyboard tall enough to cover the entry lifts the form just so
        // far that the entry's bottom rests on it, and hiding brings it back.
        const qreal line = ui::View::hairline();
        const qreal entryBottom = 10 + 3 * line + 3 * 44; // the e-mail row's bottom
        const float usable = Function::getScreenHeight(screen);
        ui::KeyboardInfo tall;
        tall.frameEnd = QRectF(0, 568 - 400, 320, 400);
        emit ui::Keyboard::instance()->keyboardWillShow(tall);
        // A 400-point keyboard leaves 504 - 400 = 104 points free. The e-mail row ends at 142
        // points and three hairlines, so the form rises by 38 points and three hairlines. Only y
        // changes; the size stays as it was.
        QTRY_COMPARE(screen->rootScrollView()->frame(), QRectF(0, -(400 + entryBottom - usable), 320, usable));
        emit ui::Keyboard::instance()->keyboardWillHide(tall);
        QTRY_COMPARE(screen->rootScrollView()->frame(), QRectF(0, 0, 320, usable));

        // A tap on the form outside the entries puts the keyboard away.
        QTest::mouseClick(screen->rootScrollView(), Qt::LeftButton, {}, QPoint(160, 350));
        // The tap at y = 350 is below the rows, which end at 230 points and six hairlines, and
        // above the button at 450, so it meets neither.
        QTRY_VERIFY(!screen->email()->isEditing());
    }
};

// "继续": the server check, the confirmation and the hand-over to the sex step.
class RegisterCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        signuptest::resetStage();
        // A new server for each test, so the request counts start at zero and no prepared answer
        // is carried over.
        m_server = zt::FakeServices::serve();
    }
    void cleanup() { m_server.reset(); }

    void theCheckSendsTheEntriesAndTheConfirmationShowsWhatSheTyped()
    {
        m_server->json("GET", "/api/Mobile_CheckUsernameAndEmail", signuptest::ok());
        Opened opened;
        RegisterViewController *screen = opened.screen;
        // The nickname has blanks at both ends and inside, the password has one inside. The checks
        // below show which of them survive.
        fillIn(screen, QStringLiteral(" 小 美 "), QStringLiteral("se cret12"));
        screen->continueButton()->sendActionsForTouchUpInside();
        // The HUD is up as soon as the press returns and must be gone by the time the alert is
        // there.
        QVERIFY(screen->HUD()->isShowing());
        QTRY_VERIFY(signuptest::lastAlert());
        QVERIFY(!screen->HUD()->isShowing());

        QCOMPARE(m_server->requestCount(), 1);
        const zt::RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QString("/api/Mobile_CheckUsernameAndEmail"));
        // Four entries go to the server. The area is not among them; it travels only in the
        // record.
        QCOMPARE(keysOf(request.queryItems), (QStringList{"birthday", "email", "password", "username"}));
        // All three blanks are gone from the nickname, the inner one included, while the password
        // goes out exactly as typed. The confirmation shows the nickname in this stripped form
        // too.
        QCOMPARE(request.queryValue("username"), QString("小美"));
        QCOMPARE(request.queryValue("password"), QString("se cret12"));
        QCOMPARE(request.queryValue("email"), QString("xiaomei@example.com"));
        QCOMPARE(request.queryValue("birthday"), QString("1990-05-20"));

        ui::AlertView *alert = signuptest::lastAlert();
        QCOMPARE(alert->title(), QString("注册信息核对"));
        // The tag marks the confirmation, as opposed to a plain message; the refusal test waits
        // for this number.
        QCOMPARE(alert->tag(), 600);
        // The last look shows what she typed, the password in clear, on her
        // own screen only.
        QCOMPARE(alert->message(), QString::fromUtf8("昵称：小美\n密码：se cret12"));
        QCOMPARE(alert->buttonTitleAtIndex(0), QString("取消"));
        QCOMPARE(alert->buttonTitleAtIndex(1), QString("继续"));
        zt::shoot(&opened.stage.window, "register_confirmation");

        // "取消" keeps the form and sends nothing.
        alert->pressButtonAtIndex(0);
        QTest::qWait(0);
        QCOMPARE(opened.stage.top(), screen);
        QCOMPARE(m_server->requestCount(), 1);
        // Stripping does not touch the entry itself, which still shows the blanks.
        QCOMPARE(screen->username()->text(), QString(" 小 美 "));

        // Pressing again asks again; "继续" opens the sex step with the record.
        screen->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(signuptest::lastAlert());
        // The earlier answer is not reused: the server is asked a second time although no entry
        // has changed.
        QCOMPARE(m_server->requestCount(), 2);
        signuptest::lastAlert()->pressButtonAtIndex(1);
        QTRY_VERIFY(qobject_cast<SelectSexViewController *>(opened.stage.top()));
        // The qobject_cast just above has established the type, so a static_cast is enough.
        auto *sex = static_cast<SelectSexViewController *>(opened.stage.top());
        QCOMPARE(sex->title(), QString("性别"));
        QVERIFY(sex->hidesBottomBarWhenPushed());
        // This compares the pointers: both screens must hold the same record, not two with equal
        // contents.
        QCOMPARE(sex->registerData(), screen->registerData());
        const RegisterDataClass &data = *sex->registerData();
        QCOMPARE(data.username, QString("小美"));
        QCOMPARE(data.password, QString("se cret12"));
        QCOMPARE(data.email, QString("xiaomei@example.com"));
        QCOMPARE(data.birthday, QString("1990-05-20"));
        QCOMPARE(data.area1, QString("北京市"));
        QCOMPARE(data.area2, QString("东城区"));
        // This form does not ask for the sex, so the field is still empty when the next step
        // receives the record.
        QVERIFY(data.sex.isEmpty());
    }

    void aNicknameOfBlanksReachesTheServerEmpty()
    {
        // Three blanks count as filled in for the form's own check and are stripped afterwards, so
        // it is left to the server to refuse the nickname.
        m_server->json("GET", "/api/Mobile_CheckUsernameAndEmail", signuptest::refused("昵称不能为空。"));
        Opened opened;
        fillIn(opened.screen, QStringLiteral("   "));
        opened.screen->continueButton()->sendActionsForTouchUpInside();
        QTRY_COMPARE(m_server->requestCount(), 1);
        QCOMPARE(m_server->lastRequest().queryValue("username"), QString(""));
        // An empty value is not the same as a missing parameter; username must be in the query.
        QVERIFY(m_server->lastRequest().hasQueryItem("username"));
        // The wording equals the form's own message for an empty nickname. The request count above
        // is what shows that the server was asked.
        QTRY_COMPARE(signuptest::alertMessages(), QStringList{"昵称不能为空。"});
    }

    void aRefusalShowsTheServersMessageAndTheFormStays()
    {
        m_server->json("GET", "/api/Mobile_CheckUsernameAndEmail", signuptest::refused("该昵称已被注册，请换一个。"));
        Opened opened;
        RegisterViewController *screen = opened.screen;
        fillIn(screen);
        screen->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(signuptest::lastAlert());
        QCOMPARE(signuptest::lastAlert()->title(), QString("提示"));
        QCOMPARE(signuptest::lastAlert()->message(), QString("该昵称已被注册，请换一个。"));
        QVERIFY(!screen->HUD()->isShowing());
        signuptest::lastAlert()->pressButtonAtIndex(0);
        QCOMPARE(opened.stage.top(), screen);
        QCOMPARE(screen->username()->text(), QString("小美"));

        // From here on the same path answers with success, so the second press shows that a
        // refusal does not block the form.
        m_server->json("GET", "/api/Mobile_CheckUsernameAndEmail", signuptest::ok());
        screen->continueButton()->sendActionsForTouchUpInside();
        // No alert may be up while the request runs. The 0 then keeps the repeated expression from
        // reading through a null pointer, until the confirmation appears with its tag 600.
        QTRY_COMPARE(signuptest::lastAlert() ? signuptest::lastAlert()->tag() : 0, 600);
        QCOMPARE(m_server->requestCount(), 2);
    }

    // A completed sign-up makes the main tabs the window's root: the old
    // stack goes, its view tree before the form. The form must then let go
    // of its entries without touching them (under ASan this aborted).
    void theFormGoesCleanlyWhenItsStackIsReplaced()
    {
        Opened opened;
        QPointer<RegisterViewController> form = opened.screen;
        fillIn(form);
        // An entry is being edited when the stack goes, so the form has to let go of a focused
        // field as well.
        form->username()->becomeFirstResponder();
        opened.stage.window.setRootViewController(new RootViewController);
        // Both waits are needed because the old stack and its form may be deleted only after
        // setRootViewController() has returned.
        QTRY_VERIFY(!opened.stage.nav);
        QTRY_VERIFY(form.isNull());
    }

    void aFailedReplyShowsTheServerFault()
    {
        // A reply with status 500 gets the title "错误" and a fixed text. The page's own words are
        // not shown, whereas a refusal comes under "提示" with the server's message.
        m_server->html("GET", "/api/Mobile_CheckUsernameAndEmail", "<h1>busy</h1>", 500);
        Opened opened;
        fillIn(opened.screen);
        opened.screen->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(signuptest::lastAlert());
        QCOMPARE(signuptest::lastAlert()->title(), QString("错误"));
        QCOMPARE(signuptest::lastAlert()->message(), QString("服务器暂时无法响应，请稍后再试。"));
        QVERIFY(!opened.screen->HUD()->isShowing());
    }

    void goingBackAndOnAgainMakesANewRecord()
    {
        m_server->json("GET", "/api/Mobile_CheckUsernameAndEmail", signuptest::ok());
        Opened opened;
        RegisterViewController *screen = opened.screen;
        fillIn(screen);
        screen->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(signuptest::lastAlert());
        signuptest::lastAlert()->pressButtonAtIndex(1);
        QTRY_VERIFY(qobject_cast<SelectSexViewController *>(opened.stage.top()));
        // Holding this pointer keeps the first record alive. Were it freed, a new record could be
        // given the same address, and the comparison with first below would prove nothing.
        const RegisterDataPtr first = screen->registerData();

        opened.stage.nav->popViewController(false);
        QTRY_COMPARE(opened.stage.top(), screen);
        QCOMPARE(screen->email()->text(), QString("xiaomei@example.com"));
        screen->email()->setText(QStringLiteral("mei@example.com"));
        screen->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(signuptest::lastAlert());
        QCOMPARE(m_server->requestCount(), 2);
        signuptest::lastAlert()->pressButtonAtIndex(1);
        QTRY_VERIFY(qobject_cast<SelectSexViewController *>(opened.stage.top()));
        auto *sex = static_cast<SelectSexViewController *>(opened.stage.top());
        QVERIFY(sex->registerData() != first);
        QCOMPARE(sex->registerData()->email, QString("mei@example.com"));
        // The changed address must not reach back into the record of the first round.
        QCOMPARE(first->email, QString("xiaomei@example.com"));
    }

    void aCancelledAreaSheetKeepsThePickTheEntryShows()
    {
        // Before version 8 the sheet can be cancelled after a new picker was
        // made: the record must still carry the area the entry shows.
        signuptest::resetStage(QStringLiteral("7.1"));
        // init() put this server to use before the stage was reset for 7.1, so it is put to use
        // again after the reset.
        zt::FakeServices::useServer(*m_server);
        m_server->json("GET", "/api/Mobile_CheckUsernameAndEmail", signuptest::ok());
        Opened opened;
        RegisterViewController *screen = opened.screen;
        screen->username()->setText(QStringLiteral("小美"));
        screen->password()->setText(QStringLiteral("secret12"));
        screen->email()->setText(QStringLiteral("xiaomei@example.com"));
        screen->birthday()->setText(QStringLiteral("1990-05-20"));
        screen->selectAddress();
        screen->locateView()->pickerViewDidSelectRowInComponent(screen->locateView(), 1, 0);
        ui::ActionSheet::visibleActionSheets().first()->pressButtonAtIndex(0);
        QCOMPARE(screen->area()->text(), QString("天津市-和平区"));
        screen->selectAddress();
        // This second picker starts at the first province. A record filled from it would say 北京市
        // and 东城区, while the entry still shows 天津市-和平区.
        ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().first();
        sheet->pressButtonAtIndex(sheet->cancelButtonIndex());
        QCOMPARE(screen->area()->text(), QString("天津市-和平区"));

        screen->continueButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(signuptest::lastAlert());
        QCOMPARE(screen->registerData()->area1, QString("天津市"));
        QCOMPARE(screen->registerData()->area2, QString("和平区"));
    }

private:
    // Owned by the test object, made in init() and released in cleanup(), so it outlasts the form,
    // which is a local of the test.
    std::unique_ptr<zt::FakeServer> m_server;
};

// The test classes are declared in this source file, so the moc output included below supplies
// their meta-objects. Without it QTest could not find the slots.
ZELVARA_TEST(RegisterFormTest)
ZELVARA_TEST(RegisterCheckTest)

#include "tst_Register.moc"
